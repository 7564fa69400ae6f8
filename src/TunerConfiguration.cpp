// The configuration controller of the main window: what the dialog shows, how
// its OK applies the settings through the analysis set-up, the transports'
// controls, and the labels that follow the note names and the reference.

#include "CustomInstrumentTunerForm.h"

#include "AboutBox.h"
#include "CaptureThreadImpl.h"
#include "CaptureThreadImplPulse.h"
#include "DialView.h"
#include "GLGraph.h"
#include "MicrotonalView.h"
#include "View.h"
#include <QAudioDeviceInfo>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStatusBar>
#include <cmath>
#include <iostream>

namespace {

void SetTip(QWidget* widget, const QString& text)
{
    widget->setToolTip(text);
    widget->setWhatsThis(text);
}

} // namespace

QString CustomInstrumentTunerForm::noteName(int ht, int transposition)
{
    return QString::fromStdString(Music::GetNoteName(ht, Music::s_notes_name, transposition, true));
}

void CustomInstrumentTunerForm::stageTransports()
{
    CustomConfigForm& c = m_config_form;
    for (CaptureThreadImpl* transport : m_capture_thread.getTransports())
        c.ui_cbTransports->addItem(transport->getName());
    if (m_capture_thread.getTransports().empty())
        QMessageBox::critical(this, tr("Error"), tr("Please compile me with a capture system ..."),
                              QMessageBox::Ok);
    if (m_capture_thread.getTransports().size() == 1) {
        c.ui_lblSelectedCaptureSystem->hide();
        c.ui_btnAutoDetect->hide();
        c.ui_chkAutoDetect->hide();
        c.ui_cbTransports->hide();
    }

    // What the dialog shows of each transport and how OK applies it. A rate is the
    // transport's own (each keeps the one it was given when another one is chosen),
    // and one it has not found yet leaves the box as the user set it.
    auto rate = [this](bool max, QSpinBox* spin) {
        m_capture_thread.setSamplingRate(max ? CaptureThread::SAMPLING_RATE_MAX : spin->value());
    };
    auto show_rate = [](CaptureThreadImpl* transport, QSpinBox* spin) {
        if (transport->getSamplingRate() > 0) spin->setValue(transport->getSamplingRate());
    };
    m_transport_ui = {
        {QStringLiteral("PulseAudio"), c.ui_grpPulse, c.ui_lblPulseSamplingRate,
         [this](CaptureThreadImpl* pulse) {
             fillPulseSources(pulse->getSource());
             showServerRate(m_config_form.ui_lblPulseSamplingRate, pulse);
         },
         [this, &c] {
             m_capture_thread.setSource(c.ui_cbPulseSource->currentIndex() == 0 ? QStringLiteral("default")
                                                                                 : c.ui_cbPulseSource->currentText());
         }},
        {QStringLiteral("Qt"), c.ui_grpQt, nullptr,
         [this, show_rate](CaptureThreadImpl* qt) {
             show_rate(qt, m_config_form.ui_spinQtSamplingRate);
             fillAudioInputDevices(qt->getSource());
         },
         [this, &c, rate] {
             m_capture_thread.setSource(c.ui_cbQtDeviceName->currentText());
             rate(c.ui_chkQtSamplingRateMax->isChecked(), c.ui_spinQtSamplingRate);
         }},
        {QStringLiteral("JACK"), c.ui_grpJACK, c.ui_lblJACKSamplingRate,
         [this](CaptureThreadImpl* jack) { showServerRate(m_config_form.ui_lblJACKSamplingRate, jack); },
         [this, &c] {
             m_capture_thread.setSource(c.ui_chkJACKAutoConnect->isChecked() ? c.ui_txtJACKSourcePort->text()
                                                                             : QString());
             m_capture_thread.m_reference_to_playback = c.ui_chkJACKReferenceToPlayback->isChecked();
             showServerRate(c.ui_lblJACKSamplingRate, m_capture_thread.getTransport(QStringLiteral("JACK")));
         }},
        {QStringLiteral("OSS"), c.ui_grpOSS, nullptr,
         [this, show_rate](CaptureThreadImpl* oss) { show_rate(oss, m_config_form.ui_spinOSSSamplingRate); },
         [this, &c, rate] {
             m_capture_thread.setSource(c.ui_txtOSSPCMName->text());
             rate(c.ui_chkOSSSamplingRateMax->isChecked(), c.ui_spinOSSSamplingRate);
         }}};

    // The transport groups come back one at a time when a transport is selected;
    // the range filtering group stays hidden for good (still stored and applied);
    // the offset controls appear when the offset is enabled.
    selectTransport(QString());
    m_config_form.ui_grpRangeFiltering->hide();
    ui_lblA3Offset->hide();
    ui_spinA3Offset->hide();
}

void CustomInstrumentTunerForm::fillAudioInputDevices(const QString& selected)
{
    QComboBox* list = m_config_form.ui_cbQtDeviceName;
    list->clear();
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioInput))
        list->addItem(device.deviceName());
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i) == selected) list->setCurrentIndex(i);
}

void CustomInstrumentTunerForm::fillPulseSources(const QString& selected)
{
    QComboBox* list = m_config_form.ui_cbPulseSource;
    while (list->count() > 1)
        list->removeItem(1);
    QStringList sources = CaptureThreadImplPulse::Sources(m_capture_thread.clientName());
    if (!selected.isEmpty() && selected != QLatin1String("default") && !sources.contains(selected))
        sources.prepend(selected);
    list->addItems(sources);
    const int index = list->findText(selected);
    list->setCurrentIndex(index > 0 ? index : 0);
}

void CustomInstrumentTunerForm::showServerRate(QLabel* label, const CaptureThreadImpl* transport)
{
    const int rate = transport ? transport->getSamplingRate() : -1;
    label->setText(rate > 0 ? QString::number(rate) : tr("no server yet"));
}

// ---------------------------------------------------------------------------
// Configuration

void CustomInstrumentTunerForm::configure()
{
    CustomConfigForm& c = m_config_form;
    m_capture_thread.stopCapture();

    noteRangeChanged();
    transpositionChanged();

    const int index = m_capture_thread.getCurrentTransportIndex();
    if (index < c.ui_cbTransports->count()) c.ui_cbTransports->setCurrentIndex(index);

    for (const TransportUi& t : m_transport_ui)
        if (CaptureThreadImpl* transport = m_capture_thread.getTransport(t.name)) {
            t.group->setTitle(transport->getDescription());
            t.show(transport);
        }
    if (!m_capture_thread.getTransport(QStringLiteral("Qt"))) fillAudioInputDevices(QString());

    c.ui_spinReference->setValue(referenceHz());
    m_reference_shown = c.ui_spinReference->value();

    // What Cancel puts back.
    m_dialog_values.clear();
    for (QWidget* w : c.findChildren<QWidget*>()) {
        const auto* box = qobject_cast<QAbstractButton*>(w);
        const auto* group = qobject_cast<QGroupBox*>(w);
        const char* property = qobject_cast<QSpinBox*>(w)    ? "value"
                               : qobject_cast<QComboBox*>(w) ? "currentIndex"
                               : qobject_cast<QLineEdit*>(w) ? "text"
                               : (box && box->isCheckable()) || (group && group->isCheckable()) ? "checked"
                                                                                                : nullptr;
        if (property) m_dialog_values.push_back({w, property, w->property(property)});
    }

    c.adjustSize();
    c.show();
}

void CustomInstrumentTunerForm::configure_ok()
{
    CustomConfigForm& c = m_config_form;
    stopMeasuringReference();
    // The reference to the hundredth the dialog shows, when it was changed there (the
    // start applies the dialog without opening it: its field then holds nothing).
    if (m_reference_shown > 0.0 &&
        std::lround(100.0 * c.ui_spinReference->value()) != std::lround(100.0 * m_reference_shown))
        setReferenceHundredths(int(std::lround(100.0 * c.ui_spinReference->value())));
    m_reference_shown = 0.0;

    const Music::AnalysisSettings settings = analysisSettings();
    m_session.apply(settings);

    // The microtonal view names its roots in the new names and follows the reference.
    m_microtonalView->notesNameChanged();
    m_microtonalView->setAFreq(float(Music::GetAFreq()));
    updateTargetPolicy();

    update_localized_note_names();

    ui_spinA3Offset->setVisible(c.ui_chkShowA4Offset->isChecked());
    ui_lblA3Offset->setVisible(c.ui_chkShowA4Offset->isChecked());

    // Transport. The names are those of the capture front's own registry, so
    // selectTransport cannot fail on them; an unknown name is reported anyway
    // rather than ending the program.
    const QString transport = c.ui_cbTransports->currentText();
    try {
        if (const TransportUi* t = transportUi(transport)) {
            m_capture_thread.selectTransport(transport);
            t->apply();
        }
    } catch (const CaptureError& error) {
        errorRaised(error.message());
    }

    m_timer_refresh.setInterval(c.ui_spinRefreshTime->value());
    m_cycles_seen = m_cycles_starved = 0;
    warnDeafSettings();

    m_glGraph->setVolumeTreshold(c.ui_spinVolumeTreshold->value());
    m_glGraph->clear();

    if (!pauseAction->isChecked() && !m_capture_thread.m_is_capturing.load()) m_capture_thread.startCapture();
}

void CustomInstrumentTunerForm::warnDeafSettings()
{
    const CustomConfigForm& c = m_config_form;
    QString warning;
    if (c.ui_spinMinHT->value() > c.ui_spinMaxHT->value())
        warning = tr("WARNING: the note range is empty, its lowest note is above its highest: change \"%1\" in "
                     "the configuration dialog")
                      .arg(c.textLabel7->text());
    // Most cycles of the last hundred found no new sound although the capture runs,
    // with a refresh shorter than the factory one: they come faster than the sound
    // does. (At the factory refresh a starved cycle is the capture's doing.)
    else if (c.ui_spinRefreshTime->value() < 20 && m_cycles_seen >= 100 && m_cycles_starved * 2 > m_cycles_seen)
        warning = tr("WARNING: the analysis runs every %1 ms, more often than sound arrives, so most cycles find none: "
                     "set \"%2\" to 20 ms or more in the configuration dialog")
                      .arg(c.ui_spinRefreshTime->value())
                      .arg(c.textLabel1_4->text());
    m_cycles_seen = m_cycles_starved = 0;
    if (warning.isEmpty() || statusBar()->currentMessage() == warning) return;
    std::cout << warning.toLocal8Bit().constData() << std::endl;
    statusBar()->showMessage(warning);
}

void CustomInstrumentTunerForm::configure_cancel()
{
    stopMeasuringReference();
    m_reference_shown = 0.0;
    // Every control back to the value in force, so that a later OK does not
    // apply what was cancelled.
    for (const ControlValue& v : m_dialog_values)
        if (v.control) v.control->setProperty(v.property, v.value);
    m_dialog_values.clear();
    if (!pauseAction->isChecked() && !m_capture_thread.m_is_capturing.load()) m_capture_thread.startCapture();
}

void CustomInstrumentTunerForm::noteRangeChanged()
{
    auto label = [](int ht) {
        return noteName(ht, Music::s_transposition) + " = " +
               QString::number(Music::SemitoneToFreq(ht), 'g', 6) + " hz";
    };
    m_config_form.ui_txtMinHT->setText(label(m_config_form.ui_spinMinHT->value()));
    m_config_form.ui_txtMaxHT->setText(label(m_config_form.ui_spinMaxHT->value()));
}

void CustomInstrumentTunerForm::transpositionChanged()
{
    m_config_form.ui_lblTransposition->setText(noteName(-9, 0) + QString::fromUtf8(" \u2192 ") +
                                               noteName(-9, m_config_form.ui_spinTransposition->value()));
}

void CustomInstrumentTunerForm::update_localized_note_names()
{
    CustomConfigForm& c = m_config_form;
    auto n = [](int ht) { return noteName(ht, 0); };

    const QString t =
        tr("Transposition in number of semitones relative to %1.\nUseful to convert note names to "
           "a corresponding transposing instrument (e.g. %2 for saxophone, %3 for trumpet).")
            .arg(n(-9), n(-18), n(-11));
    SetTip(c.textLabel1_7, t);
    SetTip(c.ui_spinTransposition, t);
    SetTip(c.ui_lblTransposition, t);

    // The keys in the names chosen.
    for (int key = 0; key < c.ui_cbTemperamentKey->count(); ++key)
        c.ui_cbTemperamentKey->setItemText(
            key, QString::fromStdString(Music::GetNoteName(key - 9, Music::s_notes_name, 0, false)));

    const QString a = n(0);
    const QString base = tr("The base tuning frequency (the %1 frequency)").arg(a);
    SetTip(textLabel8, base);
    SetTip(ui_spinAFreq, base);
    c.ui_chkShowA4Offset->setText(tr("Allows adding an offset to the reference %1").arg(a));
    SetTip(c.textLabel7, tr("Range of possible notes from the lowest to the highest around the %1 reference "
                            "note.\nSmaller the range, smaller the CPU usage.")
                             .arg(a));
    const QString lowest =
        tr("Lowest semitone from the %1 reference note.\nIt can useful to put it higher than "
           "-35 to avoid disturbance from the sector alimentation (~50hz).")
            .arg(a);
    SetTip(c.ui_spinMinHT, lowest);
    SetTip(c.ui_txtMinHT, lowest);
    const QString highest = tr("Highest semitone from the %1 reference note.").arg(a);
    SetTip(c.ui_spinMaxHT, highest);
    SetTip(c.ui_txtMaxHT, highest);
}

void CustomInstrumentTunerForm::transportChanged(const QString& name)
{
    selectTransport(name);
    const int index = m_capture_thread.getCurrentTransportIndex();
    if (index != m_config_form.ui_cbTransports->currentIndex())
        m_config_form.ui_cbTransports->setCurrentIndex(index);
}

void CustomInstrumentTunerForm::selectTransport(const QString& name)
{
    // Groups of transports this program does not have stay hidden too.
    for (QGroupBox* group : {m_config_form.ui_grpALSA, m_config_form.ui_grpPortAudio})
        group->hide();
    for (const TransportUi& t : m_transport_ui)
        t.group->setVisible(t.name == name);
}

const CustomInstrumentTunerForm::TransportUi*
CustomInstrumentTunerForm::transportUi(const QString& name) const
{
    for (const TransportUi& t : m_transport_ui)
        if (t.name == name) return &t;
    return nullptr;
}

void CustomInstrumentTunerForm::autoDetectTransport()
{
    m_capture_thread.autoDetectTransport();
}

void CustomInstrumentTunerForm::ui_spinAFreq_valueChanged(int)
{
    Music::SetAFreq(analysisSettings().referenceFreq());
}

void CustomInstrumentTunerForm::ui_spinAOffset_valueChanged(int)
{
    Music::SetAFreq(analysisSettings().referenceFreq());
}

Music::AnalysisSettings CustomInstrumentTunerForm::analysisSettings() const
{
    // Every row of the settings table from the control that bears its key: a
    // spin box's value, a list's index, a box's or a group's check. A value
    // the table refuses (a list with nothing chosen) leaves the factory one.
    Music::AnalysisSettings s;
    s.a_freq = referenceHz();
    for (const Music::SettingRow& setting : Music::AnalysisSchema()) {
        // The reference has tenths the spin box does not show in its value.
        if (setting.id == Music::Setting::AFreq) continue;
        const QString key = QString::fromLatin1(setting.key);
        const QObject* control = m_config_form.findChild<QObject*>(key);
        if (!control) control = findChild<QObject*>(key);
        if (const auto* spin = qobject_cast<const QSpinBox*>(control))
            s.set(setting.id, spin->value());
        else if (const auto* list = qobject_cast<const QComboBox*>(control))
            s.set(setting.id, list->currentIndex());
        else if (const auto* group = qobject_cast<const QGroupBox*>(control);
                 group && setting.kind != setting.Choice)
            s.set(setting.id, group->isChecked());
        else if (const auto* box = qobject_cast<const QAbstractButton*>(control))
            s.set(setting.id, box->isChecked());
    }
    // A group and its radio buttons show the range filter.
    const CustomConfigForm& c = m_config_form;
    if (!c.ui_grpRangeFiltering->isChecked())
        s.range_filter = Music::AnalysisSettings::NoRangeFilter;
    else if (c.ui_rdRangeFilteringFIR->isChecked())
        s.range_filter = Music::AnalysisSettings::FIRRangeFilter;
    else if (c.ui_rdRangeFilteringRectangular->isChecked())
        s.range_filter = Music::AnalysisSettings::RectangularRangeFilter;
    else // neither radio: the filter in use stays
        s.range_filter = m_session.settings().range_filter;
    // The names of notes stay as they are while no style is chosen.
    if (c.ui_cbNotesName->currentIndex() < 0) s.notes_name = Music::s_notes_name;
    s.cycle = cycleSettings();
    return s;
}

Music::AnalysisPipeline::Settings CustomInstrumentTunerForm::cycleSettings() const
{
    const CustomConfigForm& c = m_config_form;
    Music::AnalysisPipeline::Settings s;
    s.refresh_ms = c.ui_spinRefreshTime->value();
    s.refinement = c.up_grpFreqRefinement->isChecked();
    // With neither radio checked, no refinement is made.
    if (c.ui_rdUseFreqRefinement->isChecked())
        s.refinement_method = Music::AnalysisPipeline::FrequencyRefinement;
    else if (c.ui_rdUseTimeRefinement->isChecked())
        s.refinement_method = Music::AnalysisPipeline::TimeRefinement;
    else
        s.refinement = false;
    s.max_harmonics = c.ui_spinFreqRefinMaxHarm->value();
    s.max_periods = c.ui_spinTimeRefinMaxPeriod->value();
    // The captured sound view shows the buffer, and sets its span.
    s.buffer_duration_ms = m_glGraph->spinDuration->value();
    return s;
}

// ---------------------------------------------------------------------------
// Window

void CustomInstrumentTunerForm::helpAbout()
{
    AboutBox box(this);
    box.exec();
}

void CustomInstrumentTunerForm::closeEvent(QCloseEvent* event)
{
    m_config_form.close();
    QMainWindow::closeEvent(event);
}

void CustomInstrumentTunerForm::keyPressEvent(QKeyEvent* event)
{
    // F, Up and Down are ours; other keys go nowhere (the shortcuts never get here).
    const int step = (event->modifiers() & Qt::ShiftModifier) ? 1 : 10;
    if (event->key() == Qt::Key_F)
        toggleFullScreen();
    else if (event->key() == Qt::Key_Up)
        stepReference(step);
    else if (event->key() == Qt::Key_Down)
        stepReference(-step);
}

double CustomInstrumentTunerForm::referenceHz() const
{
    return std::min(double(ui_spinAFreq->maximum()), ui_spinAFreq->value() + m_a_hundredths / 100.0);
}

void CustomInstrumentTunerForm::setReferenceHundredths(int hundredths)
{
    // In whole hundredths, so that ten steps of 0.1 Hz make exactly 1 Hz.
    const int next =
        std::max(ui_spinAFreq->minimum() * 100, std::min(ui_spinAFreq->maximum() * 100, hundredths));
    m_a_hundredths = next % 100;
    showReferenceFraction();
    if (next / 100 != ui_spinAFreq->value())
        ui_spinAFreq->setValue(next / 100); // which applies the reference
    else
        ui_spinAFreq_valueChanged(ui_spinAFreq->value());
}

void CustomInstrumentTunerForm::stepReference(int tenths)
{
    setReferenceHundredths(ui_spinAFreq->value() * 100 + m_a_hundredths + 10 * tenths);
    m_reference_flash->setText(
        tr("%1 = %2 Hz")
            .arg(noteName(0, 0), QLocale().toString(referenceHz(), 'f', m_a_hundredths % 10 ? 2 : 1)));
    m_reference_flash->adjustSize();
    const QRect dial = m_dialTune->geometry();
    m_reference_flash->move(dial.center() - m_reference_flash->rect().center());
    m_reference_flash->raise();
    m_reference_flash->show();
    m_reference_flash_timer.start();
}

void CustomInstrumentTunerForm::showReferenceFraction()
{
    const QString hz = QCoreApplication::translate("InstrumentTunerForm", " Hz");
    const QString fraction = m_a_hundredths % 10
                                 ? QStringLiteral("%1").arg(m_a_hundredths, 2, 10, QLatin1Char('0'))
                                 : QString::number(m_a_hundredths / 10);
    ui_spinAFreq->setSuffix(m_a_hundredths == 0 ? hz : QLocale().decimalPoint() + fraction + hz);
}

void CustomInstrumentTunerForm::measureReference(bool on)
{
    CustomConfigForm& c = m_config_form;
    if (!on) {
        stopMeasuringReference();
        return;
    }
    // The note is put in tune in the temperament and key the dialog shows, with
    // the offset from the reference it shows.
    const double offset = analysisSettings().referenceFreq() / referenceHz();
    m_reference_measure = std::make_unique<Music::ReferenceFromNote>(
        c.ui_spinReference->value() * offset, Music::Tuning(std::max(0, c.ui_cbTuning->currentIndex())),
        c.ui_cbTemperamentKey->currentIndex());
    c.ui_btnAFromNote->setText(tr("Listening: %1 %").arg(0));
    // The open dialog stopped the capture: the note has to be heard.
    if (!m_capture_thread.m_is_capturing.load()) m_capture_thread.startCapture();
}

void CustomInstrumentTunerForm::measureReferenceCycle(const Music::TuningReport& report, double elapsed_ms)
{
    const Music::AnalysisPipeline::CycleResult& r = report.cycle;
    m_reference_measure->feed(!r.capture_failed && r.note_held ? r.freq : 0.0, elapsed_ms);
    CustomConfigForm& c = m_config_form;
    if (!m_reference_measure->done()) {
        c.ui_btnAFromNote->setText(
            tr("Listening: %1 %").arg(std::lround(100.0 * m_reference_measure->progress())));
        return;
    }
    const double offset = analysisSettings().referenceFreq() / referenceHz();
    c.ui_spinReference->setValue(m_reference_measure->referenceFreq() / offset);
    stopMeasuringReference();
}

void CustomInstrumentTunerForm::stopMeasuringReference()
{
    if (!m_reference_measure) return;
    m_reference_measure.reset();
    CustomConfigForm& c = m_config_form;
    const QSignalBlocker quiet(c.ui_btnAFromNote);
    c.ui_btnAFromNote->setChecked(false);
    c.ui_btnAFromNote->setText(QCoreApplication::translate("ConfigForm", "Set A from note"));
    // Back as the open dialog wants it; OK and Cancel start the capture again.
    m_capture_thread.stopCapture();
}

void CustomInstrumentTunerForm::toggleFullScreen()
{
    if (m_fullscreen_toggle) {
        m_config_form.ui_chkFullScreen->setChecked(true);
        showFullScreen();
    } else {
        m_config_form.ui_chkFullScreen->setChecked(false);
        showNormal();
    }
    m_fullscreen_toggle = !m_fullscreen_toggle;
}
