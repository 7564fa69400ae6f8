#include "CustomInstrumentTunerForm.h"

#include "ReferenceToneControl.h"
#include <QToolButton>

#include "AboutBox.h"
#include "CaptureThreadImpl.h"
#include "DialView.h"
#include "GLErrorHistory.h"
#include "GLFT.h"
#include "GLFreqStruct.h"
#include "GLGraph.h"
#include "GLSample.h"
#include "GLStatistics.h"
#include "GLStrobe.h"
#include "GLVolumeHistory.h"
#include "InstrumentChoice.h"
#include "MicrotonalView.h"
#include "PianoMode.h"
#include "Music/Music.h"
#include "View.h"
#include "VolumeMarks.h"
#include <QAction>
#include <QAudioDeviceInfo>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QResizeEvent>
#include <QLCDNumber>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// A sample this loud among the newest SATURATION_MS of sound means clipping.
const double SATURATION_LEVEL = 1.0;
const int SATURATION_MS = 100;
// The piano's treble dies within a second: the threshold lets its notes be
// held long enough to be read and measured.
const int PIANO_THRESHOLD_DB = -40;
// The views other than the dial are redrawn at most this often.
const qint64 VIEWS_REFRESH_MS = 50;
// The area of views redrawn at one views refresh, in logical pixels: about
// that of an 800 x 600 window, where all are redrawn together. In a larger
// window the views take turns (software OpenGL fills pixels one by one).
const long long REPAINT_AREA = 800LL * 500;
// The smallest useful sizes of the views in the window, logical pixels: a
// history (and the harmonics and spectrum) shows its title and some of its
// scale's numbers; the dial its fan with the middle numbers; the waveform its
// period's shape; the statistics their band of note names under a plot of a
// history's height.
const QSize HISTORY_MINIMUM(160, 80);
const QSize DIAL_MINIMUM(120, 80);
// How long a new reference of A4 stays shown over the dial.
const int REFERENCE_FLASH_MS = 1500;

// Fractions of the central widget's height and width the note name's font
// takes (the smaller wins), and its smallest and largest sizes, pixels: at
// 1920 x 1080 full screen it is about 150 pixels, its capitals about 110.
const double NOTE_OF_HEIGHT = 0.15;
const double NOTE_OF_WIDTH = 0.1;
const int NOTE_MIN_PX = 36;
const int NOTE_MAX_PX = 400;
// The cents figure beside it, relative to the note name.
const double CENTS_OF_NOTE = 0.7;

// The widest texts the reading shows in the chromatic scale, so that the
// column does not change width from one note to the next.
const char* const WIDEST_NOTE = "G#8";
const char* const WIDEST_CENTS = "\u2212" "50\u00a2";

// Whole cents, signed, with the cent sign: "+7¢", "−3¢", "0¢".
QString centsText(double semitones)
{
    const long cents = std::lround(100.0 * semitones);
    const QString sign = cents > 0 ? QStringLiteral("+") : cents < 0 ? QString(QChar(0x2212)) : QString();
    return sign + QString::number(std::labs(cents)) + QChar(0x00a2);
}
} // namespace

const double CustomInstrumentTunerForm::IN_TUNE_CENTS = 3.93015854;

const QColor CustomInstrumentTunerForm::STATUS_RED(180, 74, 74);
const QColor CustomInstrumentTunerForm::STATUS_GREY(128, 128, 128);
const QColor CustomInstrumentTunerForm::STATUS_ORANGE(208, 146, 0);
const QColor CustomInstrumentTunerForm::STATUS_GREEN(83, 165, 105);

CustomInstrumentTunerForm::CustomInstrumentTunerForm(
    const std::vector<CaptureThread::TransportFactory>& transports)
    : QMainWindow(nullptr), m_config_form(), m_capture_thread(QStringLiteral("orfe"), transports),
      m_detector(m_session.m_setup.m_detector), m_pipeline(m_session.m_pipeline), m_queue(m_pipeline.m_queue),
      m_freq(m_pipeline.m_freq), m_compared_freq(m_session.m_compared_freq),
      m_settings(QStringLiteral("orfe"), QStringLiteral("orfe"), QStringLiteral("009801")),
      m_timer_refresh(this), m_rect_range_filter(m_session.m_setup.m_rect_range_filter),
      m_dummy_range_filter(m_session.m_setup.m_dummy_range_filter),
      m_range_filter(m_session.m_setup.m_range_filter),
      m_latency_quantizer(m_session.m_setup.m_latency_quantizer),
      m_dummy_quantizer(m_session.m_setup.m_dummy_quantizer), m_quantizer(m_session.m_setup.m_quantizer)
{
    // Stage 1 is the member list above (dialog first, capture front, settings
    // store, filters, quantizers).
    m_session.setCaptureQueue(&m_capture_thread.m_capture_queue);
    setupUi(this);           // 2
    stageViewSettings();     // 3
    stageRegisterSettings(); // 4
    // 5: the detector is the session's, made with the other analysis pieces.
    stageTransports();         // 6
    stageCaptureConnections(); // 7
    stageCreateViews();        // 8
    stageDialogConnections();  // 9
    loadSettings();            // 10
    stageApplyConfiguration(); // 11
    stageStartAnalysis();      // 12
}

CustomInstrumentTunerForm::~CustomInstrumentTunerForm()
{
    saveSettingsOnExit();
    // No cycle may run while the members go, nor a paced paint.
    m_timer_refresh.stop();
    m_destroying = true;
    m_paint_timer.stop();
    // The members then go in reverse order: quantizers, filters, timer, the
    // settings store (which writes what is pending), the analysis state, the
    // capture front (which stops the capture and deletes its transports), then
    // the dialog; QMainWindow deletes the views with the other child widgets.
}

void CustomInstrumentTunerForm::stageViewSettings()
{
    View::s_settings = &m_settings;
}

void CustomInstrumentTunerForm::stageCaptureConnections()
{
    connect(&m_capture_thread, SIGNAL(samplingRateChanged(int)), this, SLOT(samplingRateChanged(int)));
    connect(&m_capture_thread, SIGNAL(errorRaised(const QString&)), this, SLOT(errorRaised(const QString&)));
    connect(&m_capture_thread, SIGNAL(captureStarted()), this, SLOT(captureStarted()));
    connect(&m_capture_thread, SIGNAL(transportChanged(const QString&)), this,
            SLOT(transportChanged(const QString&)));

    m_instrument = new InstrumentChoice(this, ui_tbInstrument, ui_stringsLayout, vboxLayout);
    connect(m_instrument, &InstrumentChoice::chosen, this, &CustomInstrumentTunerForm::instrumentChosen);
    m_pipeline.addSampleSink(&m_instrument->piano());
    connect(&m_instrument->piano(), &PianoMode::measured, this, [this](int key, double B, const QString& fault) {
        const QString note = QString::fromStdString(Music::PianoKeyName(key));
        if (!fault.isEmpty())
            statusBar()->showMessage(QStringLiteral("ERROR: ") + fault);
        else if (B > 0.0)
            statusBar()->showMessage(tr("%1 measured: B = %2").arg(note, QString::number(B, 'g', 3)), 5000);
        else
            statusBar()->showMessage(tr("%1 not measured: too few partials stand clear of the noise").arg(note), 5000);
    });

    // The reference tone, before Pause in the toolbar: it plays the note shown (or A4).
    m_reference_tone = new ReferenceToneControl(
        this, m_capture_thread,
        [this] { return toneTarget(); },
        [this] { return referenceHz(); });
    ui_tbButtons->insertAction(pauseAction, m_reference_tone->action());
    if (auto* button = qobject_cast<QToolButton*>(ui_tbButtons->widgetForAction(m_reference_tone->action())))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_reference_tone, &ReferenceToneControl::message, this, [this](const QString& text) {
        if (!text.isEmpty())
            statusBar()->showMessage(text);
        else if (!statusBar()->currentMessage().startsWith(QLatin1String("ERROR: ")))
            statusBar()->clearMessage();
    });
}

template <class V>
V* CustomInstrumentTunerForm::placeView(V* view, QLayout* layout, bool history, const QSize& minimum)
{
    if (minimum.isValid()) view->setMinimumSize(minimum);
    connect(view->m_show_action, SIGNAL(toggled(bool)), this, SLOT(update_views()));
    ui_tbViews->addAction(view->m_show_action);
    layout->addWidget(view);
    m_repainted_views.emplace_back(view, view);
    if (history) m_history_views.push_back(view);
    if constexpr (std::is_base_of<CycleView, V>::value) m_cycle_views.push_back(view);
    if constexpr (std::is_base_of<Music::AnalysisSampleSink, V>::value) m_pipeline.addSampleSink(view);
    return view;
}

void CustomInstrumentTunerForm::stageCreateViews()
{
    m_dialTune = new DialView(centralwidget);
    // The window cannot shrink the dial away.
    m_dialTune->setMinimumSize(DIAL_MINIMUM);
    ui_dialTuneLayout->addWidget(m_dialTune);
    m_cycle_views.push_back(m_dialTune);

    m_glGraph = placeView(new GLGraph(centralwidget), ui_graphLayout, true, QSize(160, 30));
    connect(m_glGraph->spinMaxHeight, SIGNAL(valueChanged(int)), this, SLOT(update_views()));

    m_glErrorHistory = placeView(new GLErrorHistory(centralwidget), ui_errorLayout, true, HISTORY_MINIMUM);
    // The dial and the error history share their scale range and unit.
    connect(m_dialTune->spinScale, SIGNAL(valueChanged(int)), m_glErrorHistory->spinScale,
            SLOT(setValue(int)));
    connect(m_glErrorHistory->spinScale, SIGNAL(valueChanged(int)), m_dialTune->spinScale,
            SLOT(setValue(int)));
    connect(m_dialTune->useCents, SIGNAL(toggled(bool)), m_glErrorHistory->useCents, SLOT(setChecked(bool)));
    connect(m_glErrorHistory->useCents, SIGNAL(toggled(bool)), m_dialTune->useCents, SLOT(setChecked(bool)));

    m_glVolumeHistory = new GLVolumeHistory(centralwidget);
    connect(m_config_form.ui_spinVolumeTreshold, SIGNAL(valueChanged(int)), m_glVolumeHistory,
            SLOT(setVolumeTreshold(int)));
    // The threshold line is drawn at the factory settings too.
    m_glVolumeHistory->setVolumeTreshold(m_config_form.ui_spinVolumeTreshold->value());

    // The volume bar's marks; its Auto box and the dialog's move together and
    // take effect at once.
    m_volume_marks = new VolumeMarks(ui_pgbVolume);
    QCheckBox* autos[2] = {m_volume_marks->m_auto, m_config_form.ui_chkAutoThreshold};
    for (int i = 0; i < 2; ++i)
        connect(autos[i], &QCheckBox::toggled, autos[1 - i], &QCheckBox::setChecked);
    connect(m_volume_marks->m_auto, &QCheckBox::toggled, this,
            [this](bool on) { m_session.setAutoThreshold(on); });
    placeView(m_glVolumeHistory, ui_volumeLayout, true, HISTORY_MINIMUM);
    // The keep button and both histories' keep actions move together.
    connect(ui_btnKeepErrorHistory, SIGNAL(toggled(bool)), m_glErrorHistory->keep, SLOT(setChecked(bool)));
    connect(m_glErrorHistory->keep, SIGNAL(toggled(bool)), m_glVolumeHistory->keep, SLOT(setChecked(bool)));
    connect(m_glErrorHistory->keep, SIGNAL(toggled(bool)), ui_btnKeepErrorHistory, SLOT(setChecked(bool)));

    m_glSample = placeView(new GLSample(centralwidget), ui_sampleLayout, true, QSize(160, 60));
    m_glFreqStruct = placeView(new GLFreqStruct(centralwidget), ui_formantsLayout, true, HISTORY_MINIMUM);
    m_glFT = placeView(new GLFT(centralwidget), ui_FT, true, HISTORY_MINIMUM);

    m_microtonalView = placeView(new MicrotonalView(centralwidget), ui_microtonalLayout, false, QSize());
    connect(m_microtonalView, SIGNAL(tuningFreqChanged(float)), this, SLOT(tuningFreqChanged(float)));
    connect(m_microtonalView->m_show_action, SIGNAL(toggled(bool)), this, SLOT(updateTargetPolicy()));

    // Below the microtonal view, in the same column.
    m_glStatistics = placeView(new GLStatistics(centralwidget), ui_microtonalLayout, false, QSize(160, 120));
    // The row above stretches; without a stretch of its own this row would get
    // only its views' size hints, none for an OpenGL widget. Empty, it takes nothing.
    vboxLayout->setStretchFactor(ui_microtonalLayout, 1);
    // The dial and the statistics share their scale range, unit and tolerance.
    connect(m_dialTune->spinScale, SIGNAL(valueChanged(int)), m_glStatistics->spinScale, SLOT(setValue(int)));
    connect(m_glStatistics->spinScale, SIGNAL(valueChanged(int)), m_dialTune->spinScale, SLOT(setValue(int)));
    connect(m_dialTune->useCents, SIGNAL(toggled(bool)), m_glStatistics->useCents, SLOT(setChecked(bool)));
    connect(m_glStatistics->useCents, SIGNAL(toggled(bool)), m_dialTune->useCents, SLOT(setChecked(bool)));
    connect(m_dialTune->showTolerance, SIGNAL(toggled(bool)), m_glStatistics->showTolerance,
            SLOT(setChecked(bool)));
    connect(m_glStatistics->showTolerance, SIGNAL(toggled(bool)), m_dialTune->showTolerance,
            SLOT(setChecked(bool)));

    // A new reference of A4 shows over the dial for a moment (stepReference).
    m_reference_flash = new QLabel(centralwidget);
    m_reference_flash->setObjectName(QStringLiteral("referenceFlash"));
    m_reference_flash->setAutoFillBackground(true);
    m_reference_flash->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_reference_flash->setMargin(6);
    m_reference_flash->hide();
    m_paint_timer.setSingleShot(true);
    connect(&m_paint_timer, &QTimer::timeout, this, [this] {
        m_last_paint.invalidate();
        paintWhenDue();
    });
    m_reference_flash_timer.setSingleShot(true);
    m_reference_flash_timer.setInterval(REFERENCE_FLASH_MS);
    connect(&m_reference_flash_timer, &QTimer::timeout, m_reference_flash, &QWidget::hide);
    fitReading();
    showReading(Reading::NoNote);
    // Under the captured sound, at the top of the left column. The strobe
    // measures only while its view is shown.
    m_glStrobe = placeView(new GLStrobe(centralwidget), ui_graphLayout, true, QSize(160, 60));
    connect(m_glStrobe->m_show_action, &QAction::toggled, this, [this](bool on) { m_session.setStrobe(on); });
}

void CustomInstrumentTunerForm::stageDialogConnections()
{
    CustomConfigForm& c = m_config_form;
    connect(&c, SIGNAL(accepted()), this, SLOT(configure_ok()));
    connect(&c, SIGNAL(rejected()), this, SLOT(configure_cancel()));
    connect(c.ui_btnRestoreFactorySettings, SIGNAL(clicked()), this, SLOT(restoreFactorySettings()));
    connect(c.ui_btnAFromNote, &QPushButton::toggled, this, &CustomInstrumentTunerForm::measureReference);
    connect(c.ui_spinMinHT, SIGNAL(valueChanged(int)), this, SLOT(noteRangeChanged()));
    connect(c.ui_spinMaxHT, SIGNAL(valueChanged(int)), this, SLOT(noteRangeChanged()));
    connect(c.ui_cbTuning, SIGNAL(highlighted(int)), this, SLOT(noteRangeChanged()));
    connect(c.ui_spinTransposition, SIGNAL(valueChanged(int)), this, SLOT(transpositionChanged()));
    connect(c.ui_cbNotesName, SIGNAL(highlighted(int)), this, SLOT(noteRangeChanged()));
    connect(c.ui_btnAutoDetect, SIGNAL(clicked()), this, SLOT(autoDetectTransport()));
    connect(c.ui_cbTransports, SIGNAL(activated(const QString&)), this,
            SLOT(selectTransport(const QString&)));
    // The Qt group's mix box drives nothing: the transports read the one flag
    // these three set (the OSS box is the one persisted).
    connect(c.ui_chkALSAMixMultipleChannels, SIGNAL(toggled(bool)), &m_capture_thread,
            SLOT(setMixMultipleChannels(bool)));
    connect(c.ui_chkOSSMixMultipleChannels, SIGNAL(toggled(bool)), &m_capture_thread,
            SLOT(setMixMultipleChannels(bool)));
    connect(c.ui_chkPortAudioMixMultipleChannels, SIGNAL(toggled(bool)), &m_capture_thread,
            SLOT(setMixMultipleChannels(bool)));
}

void CustomInstrumentTunerForm::stageApplyConfiguration()
{
    // The transport found is announced by transportChanged, which moves
    // ui_cbTransports to it, so configure_ok applies it.
    if (m_config_form.ui_chkAutoDetect->isChecked()) m_capture_thread.autoDetectTransport();
    configure_ok();
    if (m_config_form.ui_chkFullScreen->isChecked()) toggleFullScreen();
    m_config_form.adjustSize();
}

void CustomInstrumentTunerForm::stageStartAnalysis()
{
    m_time_refresh_views.start();
    m_time_refresh.start();
    m_time.start();
    connect(&m_timer_refresh, SIGNAL(timeout()), this, SLOT(refresh()));
    m_timer_refresh.start(m_config_form.ui_spinRefreshTime->value());
}

// ---------------------------------------------------------------------------
// Analysis pipeline

void CustomInstrumentTunerForm::pause(bool on)
{
    m_capture_thread.togglePause(on);
    if (on) {
        m_timer_refresh.stop();
        // Nothing is analysed while paused: say so rather than keep the last reading.
        setStatusColour(STATUS_GREY);
        m_dialTune->setNoteHeld(false);
        statusBar()->showMessage(tr("Paused"));
    } else {
        if (statusBar()->currentMessage() == tr("Paused")) statusBar()->clearMessage();
        m_timer_refresh.start(m_config_form.ui_spinRefreshTime->value());
        // The dialog's OK or Cancel does not start the capture while paused; with the
        // dialog open, its OK or Cancel will.
        if (!m_config_form.isVisible() && !m_capture_thread.isCapturing()) m_capture_thread.startCapture();
    }
}

void CustomInstrumentTunerForm::samplingRateChanged(int sampling_rate)
{
    m_session.setSamplingRate(sampling_rate);

    m_glFT->spinWinLengthChanged(m_glFT->setting_winlen->value());
    m_glFT->updateMaxFrequency(sampling_rate);

    // Only JACK shows the rate it runs at; the others show the rate asked for.
    const TransportUi* t = transportUi(m_config_form.ui_cbTransports->currentText());
    if (t && t->rate_label) t->rate_label->setText(QString::number(sampling_rate));
}

void CustomInstrumentTunerForm::errorRaised(const QString& error)
{
    statusBar()->showMessage(QStringLiteral("ERROR: ") + error);
    setStatusColour(STATUS_RED);
    m_capture_error = true;
}

void CustomInstrumentTunerForm::captureStarted()
{
    m_capture_error = false;
    if (statusBar()->currentMessage().startsWith(QLatin1String("ERROR: "))) statusBar()->clearMessage();
}

void CustomInstrumentTunerForm::showNoNote()
{
    m_session.endNote();
    showReading(Reading::NoNote);
    if (ui_txtNote->text().isEmpty() && ui_txtFreq->value() == 0.0 && ui_txtNoteFreq->value() == 0.0) return;
    ui_txtNote->clear();
    ui_txtCents->clear();
    ui_txtFreq->display(0.0);
    ui_txtNoteFreq->display(0.0);
}

void CustomInstrumentTunerForm::setStatusColour(const QColor& colour)
{
    QPalette palette;
    const QBrush brush(colour, Qt::SolidPattern);
    palette.setBrush(QPalette::Active, ui_lblSoundStability->backgroundRole(), brush);
    palette.setBrush(QPalette::Inactive, ui_lblSoundStability->backgroundRole(), brush);
    palette.setBrush(QPalette::Disabled, ui_lblSoundStability->backgroundRole(), brush);
    ui_lblSoundStability->setPalette(palette);
}

// ---------------------------------------------------------------------------
// Analysis cycle

void CustomInstrumentTunerForm::refresh()
{
    QElapsedTimer spent;
    spent.start();
    const double elapsed = double(m_time_refresh.restart());

    // A transport announces its rate only when its own rate changes, so coming
    // back to a transport after another one ran at a different rate would leave
    // the pitch model (and the detector) at the other rate: keep them in step.
    const int capture_rate = m_capture_thread.getSamplingRate();
    if (capture_rate > 0 && capture_rate != Music::GetSamplingRate()) samplingRateChanged(capture_rate);

    // The cycle's settings are read afresh each cycle, as the dialog's controls
    // left them.
    const Music::AnalysisPipeline::Settings settings = cycleSettings();
    m_session.setCycleSettings(settings);

    // Not capturing since an error (a device or server gone, a start refused), and
    // not because the dialog is open: the capture has failed. What a dying
    // transport still hands over is stale sound: it must not bring a note back.
    // A capture stopped without an error keeps the read-outs.
    const bool failed = m_capture_error && !m_capture_thread.isCapturing() && !m_config_form.isVisible();
    if (failed) m_capture_thread.m_capture_queue.clear();

    runCycle(elapsed, capture_rate, failed);

    // Beats the timer lost while the interface thread was busy (a paint of the
    // window takes tens of milliseconds with software OpenGL) are analysed now,
    // each on its own beat's share of the sound that waited, as they would have
    // been on time: the histories, the statistics and the note's timing keep one
    // cycle per beat. Only while that sound is there, and while the cycles are
    // cheap: a machine too slow for the beat is not made slower. A gap longer
    // than the cycle accepts (8 periods) is a stall, not beats to make up.
    const double R = settings.refresh_ms;
    m_beat_debt_ms = (failed || elapsed > 8.0 * R) ? 0.0 : std::max(0.0, m_beat_debt_ms + elapsed - R);
    const long long beat_samples = Music::AnalysisPipeline::MinimumDrain(capture_rate, settings.refresh_ms);
    for (int extra = 0; extra < MAX_BEATS_MADE_UP && m_beat_debt_ms >= R && double(spent.elapsed()) < R / 2 &&
                        beat_samples > 0 &&
                        (long long)m_capture_thread.m_capture_queue.size() >= beat_samples;
         ++extra) {
        m_beat_debt_ms -= R;
        runCycle(R, capture_rate, false);
    }

    if (m_time_refresh_views.elapsed() > VIEWS_REFRESH_MS) refresh_views();
    paintWhenDue();
}

void CustomInstrumentTunerForm::runCycle(double elapsed, int capture_rate, bool failed)
{
    const Music::TuningReport report = m_session.cycle(elapsed, capture_rate);
    ++m_cycles_run;
    showReport(report, failed);
    if (m_reference_measure) measureReferenceCycle(report, elapsed);
}

void CustomInstrumentTunerForm::showReport(const Music::TuningReport& r, bool failed)
{
    if (r.note_started ||
        (r.cycle.note_held && r.target.freq > 0.0 && (r.target.freq != m_target_freq || r.target.name != m_target_name)))
        showTarget(r.target);
    m_instrument->showFound(!r.cycle.capture_failed && r.cycle.note_held ? r.target.string : 0);
    // A cycle that found no new sound says nothing of the note: it may well last.
    if (m_instrument->pianoChosen() && !r.cycle.capture_failed)
        m_instrument->piano().cycle(r.note_started, r.cycle.note_held, m_freq);
    m_volume_marks->setThreshold(r.threshold_db);
    if (m_session.settings().auto_threshold)
        m_glVolumeHistory->setVolumeTreshold(int(std::lround(r.threshold_db)));
    ++m_cycles_seen;
    if (r.cycle.capture_failed && !failed && m_capture_thread.isCapturing()) ++m_cycles_starved;
    if (m_cycles_seen == 100) warnDeafSettings();
    if (r.cycle.capture_failed || !r.cycle.note_held)
        for (CycleView* view : m_cycle_views)
            view->noNote();
    if (r.cycle.capture_failed) {
        setStatusColour(STATUS_RED);
        m_dialTune->setNoteHeld(false);
        showReading(Reading::NoNote);
        if (failed) showNoNote();
        return;
    }
    if (r.cycle.has_volume) ui_pgbVolume->setValue(r.cycle.volume_bar); // outside 0..100 the bar ignores it
    // Why a sound gives no note, for a second, unless an error is shown.
    const bool below = r.cycle.evidence == Music::PitchEvidence::BelowRange;
    if ((below || r.cycle.evidence == Music::PitchEvidence::SeveralNotes) &&
        !statusBar()->currentMessage().startsWith(QLatin1String("ERROR: ")))
        statusBar()->showMessage(below ? tr("below the note range") : tr("several notes"), 1000);
    const bool clipping = saturated();
    m_volume_marks->setClipping(clipping);
    if (!r.cycle.note_held) {
        setStatusColour(STATUS_GREY);
        m_dialTune->setNoteHeld(false);
        showReading(Reading::NoNote);
        return;
    }
    setStatusColour(clipping ? STATUS_ORANGE : STATUS_GREEN);
    // A target of 0 (a note whose start was not announced) gives no error.
    const bool has_error = std::isfinite(r.error);
    if (has_error) m_error = r.error;
    // In tune: near enough, and measured in good conditions (the status green).
    const bool in_tune = has_error && !clipping && std::fabs(100.0 * m_error) <= IN_TUNE_CENTS;
    if (has_error) ui_txtCents->setText(centsText(m_error));
    showReading(in_tune ? Reading::InTune : Reading::Held);
    ui_txtFreq->display(m_freq);
    const CycleData data{m_pipeline,
                         m_capture_thread.getSamplingRate(),
                         m_freq,
                         m_compared_freq,
                         m_error,
                         has_error,
                         r.cycle.has_volume,
                         r.cycle.volume_db,
                         m_time.elapsed(),
                         m_session.strobeOn() ? &m_session.strobe() : nullptr,
                         r.target.freq > 0.0 ? r.target.semitone : Music::NO_SEMITONE};
    for (CycleView* view : m_cycle_views)
        view->feedCycle(data);
}

void CustomInstrumentTunerForm::showTarget(const Music::Target& target)
{
    // A degree's frequency shows two decimals, cut; a note's, every one.
    ui_txtNoteFreq->display(target.is_degree ? std::trunc(100.0 * target.freq) / 100.0 : target.freq);
    ui_txtNote->setText(QString::fromStdString(target.name));
    m_target_name = target.name;
    m_target_freq = target.freq;
    for (CycleView* view : m_cycle_views)
        view->startNote(target);
}

bool CustomInstrumentTunerForm::saturated() const
{
    const long long window = (long long)m_capture_thread.getSamplingRate() * SATURATION_MS / 1000;
    const std::size_t n = std::size_t(std::max(0LL, std::min<long long>(window, (long long)m_queue.size())));
    for (std::size_t k = 0; k < n; ++k)
        if (std::fabs(m_queue[k]) >= SATURATION_LEVEL) return true;
    return false;
}

void CustomInstrumentTunerForm::refresh_views()
{
    m_dialTune->update();
    long long area = 0;
    const std::size_t n = m_repainted_views.size();
    for (std::size_t k = 0; k < n && area < REPAINT_AREA; ++k) {
        const auto& view = m_repainted_views[(m_next_repainted + k) % n];
        if (!view.second->m_show_action->isChecked()) continue;
        view.first->update();
        area += (long long)view.first->width() * view.first->height();
        if (area >= REPAINT_AREA) m_next_repainted = (m_next_repainted + k + 1) % n;
    }
    m_time_refresh_views.restart();
}

ReferenceToneControl::Target CustomInstrumentTunerForm::toneTarget() const
{
    // The note shown; between notes what the musician chose to tune to: the
    // microtonal view's degree, or the locked string. Nothing: A4 (the control's).
    if (!ui_txtNote->text().isEmpty()) return {ui_txtNoteFreq->value(), ui_txtNote->text()};
    const MicrotonalView* view = m_microtonalView;
    if (view && view->m_tuning_degree && view->m_show_action->isChecked() && view->m_tuning_freq > 0.0f)
        return {double(view->m_tuning_freq), view->tuningNoteText()};
    const Music::StringPolicy& strings = m_instrument->strings();
    if (m_instrument->policy() && strings.locked() > 0) {
        Music::Target t;
        strings.stringTarget(strings.locked(), t);
        return {t.freq, QString::fromStdString(t.name)};
    }
    return {0.0, QString()};
}

void CustomInstrumentTunerForm::updateTargetPolicy()
{
    // A degree without a usable frequency (0/1, huge cents) is no target.
    const MicrotonalView* view = m_microtonalView;
    const Scales::ScaleDegree* degree = view ? view->m_tuning_degree : nullptr;
    if (!degree || !view->m_show_action->isChecked() || !(view->m_tuning_freq > 0.0f)) {
        m_session.setTargetPolicy(m_instrument->policy());
        return;
    }
    Music::Target t;
    t.freq = double(view->m_tuning_freq);
    t.name = view->tuningNoteText().toStdString();
    t.is_degree = true;
    t.root = view->m_root;
    t.is_ratio = degree->is_ratio;
    t.numerator = degree->numerator;
    t.denominator = degree->denominator;
    t.cents = degree->cents;
    m_degree_policy.setDegree(t);
    m_degree_policy.setAnyOctave(view->m_any_octave_action->isChecked(),
                                 view->m_root + 12 * view->m_octave_spin->value() - 60,
                                 degree->text().toStdString());
    m_session.setTargetPolicy(&m_degree_policy);
}

void CustomInstrumentTunerForm::instrumentChosen()
{
    CustomConfigForm& c = m_config_form;
    const Music::Instrument* in = m_instrument->current();
    if (in || m_instrument->pianoChosen()) {
        // As the dialog's OK would set them, so that the dialog shows them.
        c.ui_spinMinHT->setValue(in ? in->min_ht : InstrumentChoice::PIANO_MIN_HT);
        c.ui_spinMaxHT->setValue(in ? in->max_ht : InstrumentChoice::PIANO_MAX_HT);
        c.ui_spinVolumeTreshold->setValue(in ? int(std::lround(in->threshold_db)) : PIANO_THRESHOLD_DB);
        m_session.apply(analysisSettings());
        m_glGraph->setVolumeTreshold(c.ui_spinVolumeTreshold->value());
        noteRangeChanged();
        warnDeafSettings();
    }
    updateTargetPolicy();
    m_session.endNote();
}

void CustomInstrumentTunerForm::tuningFreqChanged(float freq)
{
    if (freq != 0.0f) {
        m_compared_freq = freq;
        ui_txtNoteFreq->display(double(std::trunc(freq * 100.0f) / 100.0f));
        ui_txtNote->setText(m_microtonalView->tuningNoteText());
    } else if (m_compared_freq != 0.0) {
        ui_txtNoteFreq->display(m_compared_freq);
        // The temperament's note of the target in force.
        Music::Target note;
        Music::NearestNotePolicy().noteTarget(m_compared_freq, note);
        ui_txtNote->setText(QString::fromStdString(note.name));
    }
    updateTargetPolicy();
    m_quantizer->reset();
}

// ---------------------------------------------------------------------------
// Views

void CustomInstrumentTunerForm::update_views()
{
    fitReading();
    const bool any_shown = std::any_of(m_history_views.begin(), m_history_views.end(),
                                       [](View* view) { return view->m_show_action->isChecked(); });
    const bool error_shown = m_glErrorHistory && m_glErrorHistory->m_show_action->isChecked();
    const bool volume_shown = m_glVolumeHistory && m_glVolumeHistory->m_show_action->isChecked();
    // The captured sound view alone takes the window's height.
    const bool graph_alone = m_glGraph->m_show_action->isChecked() &&
                             std::none_of(m_history_views.begin(), m_history_views.end(), [this](View* view) {
                                 return view != m_glGraph && view->m_show_action->isChecked();
                             });
    m_glGraph->setMaximumHeight(graph_alone ? height() : m_glGraph->spinMaxHeight->value());

    if (m_dialTune) m_dialTune->setMaximumWidth(any_shown ? ui_rightLayout->minimumSize().width() : width());
    // The left column is stretched to take what the right one leaves; empty, it
    // must not keep that space from the dial.
    hboxLayout->setStretchFactor(vboxLayout1, any_shown ? 1 : 0);
    ui_btnKeepErrorHistory->setVisible(error_shown || volume_shown);
}

bool CustomInstrumentTunerForm::event(QEvent* e)
{
    if (e->type() != QEvent::UpdateRequest || m_destroying) return QMainWindow::event(e);
    // A paint of the window redraws what changed and then composes the whole
    // window (its OpenGL views make it an OpenGL window), which costs tens of
    // milliseconds at full screen with software OpenGL. Every label change
    // asks for one; painting each would hold up the analysis cycle's beat. So
    // a paint waits for its turn, at most one every PAINT_INTERVAL_MS, right
    // after a cycle (refresh calls paintWhenDue), so that it delays the next
    // beat the least; with no cycle running (paused), m_paint_timer brings it.
    // A beat is lost only when a paint and a cycle together outlast two beats,
    // which the slowest paints do: fewer paints, fewer beats lost.
    if (m_last_paint.isValid() && m_last_paint.elapsed() < paintInterval()) {
        m_paint_waiting = true;
        if (!m_paint_timer.isActive())
            m_paint_timer.start(int(paintInterval() - m_last_paint.elapsed() + PAINT_INTERVAL_MS));
        return true;
    }
    m_paint_waiting = false;
    m_paint_timer.stop();
    m_last_paint.restart();
    QElapsedTimer clock;
    clock.start();
    const bool done = QMainWindow::event(e);
    const qint64 ns = clock.nsecsElapsed();
    ++m_paint_cost.paints;
    m_paint_cost.total_ns += ns;
    m_paint_cost.longest_ns = std::max(m_paint_cost.longest_ns, ns);
    m_paint_mean_ms += 0.1 * (double(ns) / 1e6 - m_paint_mean_ms);
    return done;
}

qint64 CustomInstrumentTunerForm::paintInterval() const
{
    return std::max(PAINT_INTERVAL_MS, std::min(PAINT_INTERVAL_MAX_MS, qint64(3.0 * m_paint_mean_ms)));
}

void CustomInstrumentTunerForm::paintWhenDue()
{
    if (!m_paint_waiting || (m_last_paint.isValid() && m_last_paint.elapsed() < paintInterval())) return;
    m_paint_waiting = false;
    QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void CustomInstrumentTunerForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    update_views();
}

std::vector<CustomInstrumentTunerForm::WindowText> CustomInstrumentTunerForm::texts() const
{
    std::vector<WindowText> out;
    auto shown = [this](const QWidget* w) { return w->isVisibleTo(this) && !w->size().isEmpty(); };
    auto frame = [this](const QWidget* w) { return QRect(w->mapTo(this, QPoint(0, 0)), w->size()); };
    // What the views drew.
    std::vector<std::pair<QWidget*, View*>> views = m_repainted_views;
    views.emplace_back(m_dialTune, m_dialTune);
    for (const auto& view : views) {
        if (!shown(view.first)) continue;
        for (const orfe::PlacedText& t : view.second->m_texts.texts())
            out.push_back({view.second->m_name, t.text, t.font, t.rect.translated(view.first->mapTo(this, QPoint(0, 0))),
                           frame(view.first)});
    }
    // The labels' ink inside them, where their alignment puts it; the numbers
    // and spin boxes take their whole frame.
    for (const QLabel* label : centralwidget->findChildren<QLabel*>()) {
        if (!shown(label) || label->text().isEmpty()) continue;
        const QFontMetrics fm(label->font());
        const QRect box = label->style()->itemTextRect(fm, label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin()), int(label->alignment()), true, label->text());
        QRect ink = box;
        if (!label->wordWrap() && !label->text().contains('\n'))
            ink = fm.tightBoundingRect(label->text()).translated(box.left(), box.top() + fm.ascent());
        out.push_back({label->objectName(), label->text(), label->font(), ink.translated(label->mapTo(this, QPoint(0, 0))),
                       frame(label)});
    }
    for (const QLCDNumber* number : centralwidget->findChildren<QLCDNumber*>())
        if (shown(number)) out.push_back({number->objectName(), QString::number(number->value()), number->font(), frame(number), frame(number)});
    for (const QSpinBox* spin : centralwidget->findChildren<QSpinBox*>())
        if (shown(spin)) out.push_back({spin->objectName(), spin->text(), spin->font(), frame(spin), frame(spin)});
    return out;
}

CustomInstrumentTunerForm::ReadingFonts CustomInstrumentTunerForm::readingFonts(const QSize& central)
{
    const double fit = std::min(NOTE_OF_HEIGHT * central.height(), NOTE_OF_WIDTH * central.width());
    const int note = std::max(NOTE_MIN_PX, std::min(NOTE_MAX_PX, int(fit)));
    return {note, int(std::lround(CENTS_OF_NOTE * note))};
}

void CustomInstrumentTunerForm::fitReading()
{
    const ReadingFonts fonts = readingFonts(centralwidget->size());
    if (ui_txtNote->font().pixelSize() == fonts.note_px) return;
    QFont note = ui_txtNote->font();
    note.setPixelSize(fonts.note_px);
    ui_txtNote->setFont(note);
    QFont cents = ui_txtCents->font();
    cents.setPixelSize(fonts.cents_px);
    ui_txtCents->setFont(cents);
    QFont flash = m_reference_flash->font();
    flash.setPixelSize(std::max(16, fonts.cents_px / 2));
    m_reference_flash->setFont(flash);
    // Room for the widest texts, and for the plate's margin around the note.
    const int margin = fonts.note_px / 8;
    ui_txtNote->setMargin(margin);
    ui_txtNote->setMinimumWidth(QFontMetrics(note).horizontalAdvance(QLatin1String(WIDEST_NOTE)) + 2 * margin);
    ui_txtCents->setMinimumWidth(QFontMetrics(cents).horizontalAdvance(QString::fromUtf8(WIDEST_CENTS)) +
                                 fonts.cents_px / 4);
    // The column's new width, which update_views gives the dial, counts now.
    hboxLayout4->invalidate();
    ui_rightLayout->invalidate();
}

void CustomInstrumentTunerForm::showReading(Reading reading)
{
    if (reading == m_reading && m_reading_styled) return;
    m_reading = reading;
    m_reading_styled = true;
    // In tune: the note name stands in white on a plate of the status green,
    // to be seen without being read. No note held: both in the status grey.
    const bool in_tune = reading == Reading::InTune;
    QPalette note = palette();
    note.setColor(QPalette::Window, STATUS_GREEN);
    note.setColor(QPalette::WindowText,
                  in_tune ? QColor(Qt::white) : reading == Reading::NoNote ? STATUS_GREY : palette().color(QPalette::WindowText));
    ui_txtNote->setAutoFillBackground(in_tune);
    ui_txtNote->setPalette(note);
    QPalette cents = palette();
    if (reading == Reading::NoNote) cents.setColor(QPalette::WindowText, STATUS_GREY);
    ui_txtCents->setPalette(cents);
}
