// Settings persistence of the main window: loading at start, saving on request
// and at exit, the restoration of factory settings.

#include "CustomInstrumentTunerForm.h"

#include "InstrumentChoice.h"
#include "ReferenceToneControl.h"
#include "View.h"
#include <QAudioDeviceInfo>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>
#include <iostream>

namespace {

const char* const AUTO_GROUP = "Auto/";
const int DEFAULT_WIDTH = 800;
const int DEFAULT_HEIGHT = 600;

// A stored window dimension; anything but a positive whole number gives the
// default, so a damaged store cannot shrink the window to nothing.
int ReadDimension(const QSettings& settings, const QString& key, int fallback)
{
    const QVariant v = settings.value(key, fallback);
    bool ok = false;
    const int d = v.toString().trimmed().toInt(&ok);
    if (ok && d > 0) return d;
    std::cout << "AutoQSettings: WARNING: ignoring the stored value \""
              << v.toString().toLocal8Bit().constData() << "\" of " << key.toLocal8Bit().constData()
              << ", which is not a positive whole number; using " << fallback << std::endl;
    return fallback;
}

// The part of the screen a window may take (without panels and docks), or an
// empty rectangle when there is no screen.
QRect AvailableScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Writes the store now; a failure is said in the status bar and on standard
// output, since the user believes the settings are kept.
void CommitSettings(AutoQSettings& settings, QStatusBar* status_bar)
{
    if (settings.commit()) return;
    const QString message =
        CustomInstrumentTunerForm::tr("the settings could not be saved: %1 or its folder cannot be written")
            .arg(QDir::toNativeSeparators(settings.fileName()));
    std::cout << "AutoQSettings: ERROR: " << message.toLocal8Bit().constData() << std::endl;
    status_bar->showMessage(QStringLiteral("ERROR: ") + message);
}

} // namespace

void CustomInstrumentTunerForm::stageRegisterSettings()
{
    CustomConfigForm& c = m_config_form;
    m_settings.add(c.ui_chkFullScreen);
    m_settings.add(c.ui_chkAutoSaveOnExit);
    m_settings.add(c.ui_chkShowA4Offset);
    m_settings.add(c.ui_cbTuning);
    m_settings.add(c.ui_cbTemperamentKey);
    m_settings.add(c.ui_spinTransposition);
    m_settings.add(c.ui_cbNotesName);
    m_settings.add(ui_spinAFreq);
    m_settings.add(ui_spinA3Offset);
    m_settings.add(c.ui_chkAutoDetect);
    m_settings.add(c.ui_chkJACKAutoConnect);
    m_settings.add(c.ui_txtJACKSourcePort);
    m_settings.add(c.ui_chkOSSSamplingRateMax);
    m_settings.add(c.ui_spinOSSSamplingRate);
    m_settings.add(c.ui_chkOSSMixMultipleChannels);
    m_settings.add(c.ui_txtOSSPCMName);
    m_settings.add(c.ui_chkQtSamplingRateMax);
    m_settings.add(c.ui_spinQtSamplingRate);
    m_settings.add(c.ui_chkQtMixMultipleChannels);
    m_settings.add(c.ui_spinRefreshTime);
    m_settings.add(c.ui_spinMinHT);
    m_settings.add(c.ui_spinMaxHT);
    m_settings.add(c.ui_grpRangeFiltering);
    m_settings.add(c.ui_rdRangeFilteringRectangular);
    m_settings.add(c.ui_rdRangeFilteringFIR);
    m_settings.add(c.ui_spinVolumeTreshold);
    m_settings.add(c.ui_chkAutoThreshold);
    m_settings.add(c.ui_spinWindowSizeFactor);
    m_settings.add(c.ui_cbDetector);
    m_settings.add(c.ui_chkAlgoUseSubHarmTresh);
    m_settings.add(c.ui_spinCombedFFTAudibilityRatio);
    m_settings.add(c.up_grpFreqRefinement);
    m_settings.add(c.ui_rdUseFreqRefinement);
    m_settings.add(c.ui_spinFreqRefinMaxHarm);
    m_settings.add(c.ui_rdUseTimeRefinement);
    m_settings.add(c.ui_spinTimeRefinMaxPeriod);
    m_settings.add(c.ui_grpQuantizer);
    m_settings.add(c.ui_spinErrorLatency);
}

void CustomInstrumentTunerForm::loadSettings()
{
    m_settings.load();
    View::loadAll();

    // The instrument: a tuning since removed, or a store edited by hand, falls
    // back to Chromatic. Custom tunings that cannot be read are said once, here.
    const QString instrument = m_settings.value(QStringLiteral("instrument"), QString()).toString();
    const bool found = m_instrument->reload(instrument);
    QStringList notices = m_instrument->faults();
    if (!found) notices.prepend(tr("the instrument \"%1\" is not found: the tuner is chromatic").arg(instrument));
    if (!notices.isEmpty()) {
        std::cout << notices.join('\n').toLocal8Bit().constData() << std::endl;
        statusBar()->showMessage(notices.join(QStringLiteral("; ")));
    }

    const QSize stored(ReadDimension(m_settings, QStringLiteral("width"), DEFAULT_WIDTH),
                       ReadDimension(m_settings, QStringLiteral("height"), DEFAULT_HEIGHT));
    const QRect screen = AvailableScreen();
    if (screen.isEmpty() || (stored.width() <= screen.width() && stored.height() <= screen.height())) {
        resize(stored);
    } else {
        // A size stored on a larger screen, or damaged: a window larger than the
        // screen cannot be seen whole, and a huge one can exhaust the memory.
        resize(stored.boundedTo(screen.size()));
        move(screen.topLeft());
    }
    if (m_settings.damaged())
        statusBar()->showMessage(tr("WARNING: some lines of the settings file cannot be read; it is not "
                                    "written at exit: Ctrl+S saves the current settings over it"));

    const QString transport = m_settings.value(QStringLiteral("ui_cbTransports"), QString()).toString();
    if (!transport.isEmpty())
        for (int i = 0; i < m_config_form.ui_cbTransports->count(); ++i)
            if (m_config_form.ui_cbTransports->itemText(i) == transport)
                m_config_form.ui_cbTransports->setCurrentIndex(i);

    fillAudioInputDevices(
        m_settings.value(QStringLiteral("ui_cbQtDeviceName"), QStringLiteral("default")).toString());
    fillPulseSources(m_settings.value(QStringLiteral("ui_cbPulseSource"), QStringLiteral("default")).toString());
    m_reference_tone->load(m_settings);
    m_config_form.ui_chkJACKReferenceToPlayback->setChecked(
        m_settings.value(QStringLiteral("jackReferenceToPlayback"), false).toBool());

    // The reference's tenths of a hertz (the Shift+Up and Shift+Down keys), or
    // its hundredths (set from a played note).
    const int tenths = m_settings.value(QStringLiteral("aFreqTenths"), 0).toInt();
    const int hundredths = m_settings.value(QStringLiteral("aFreqHundredths"), 0).toInt();
    const int fraction = hundredths > 0 && hundredths < 100 ? hundredths
                         : tenths > 0 && tenths < 10        ? 10 * tenths
                                                            : 0;
    if (fraction > 0) setReferenceHundredths(ui_spinAFreq->value() * 100 + fraction);
}

void CustomInstrumentTunerForm::saveSettings()
{
    // The file we could not read is kept, whatever the save does to it.
    const bool unreadable = !m_settings.readable() && QFileInfo(m_settings.fileName()).isFile();
    const QString backup = m_settings.backUpUnreadable();
    if (unreadable) {
        const QString message =
            backup.isEmpty()
                ? tr("the settings file %1 could not be read and no copy of it could be made; it is not replaced")
                      .arg(QDir::toNativeSeparators(m_settings.fileName()))
                : tr("the settings file that could not be read is kept as %1")
                      .arg(QDir::toNativeSeparators(backup));
        std::cout << "AutoQSettings: " << (backup.isEmpty() ? "ERROR: " : "INFO: ")
                  << message.toLocal8Bit().constData() << std::endl;
        statusBar()->showMessage(backup.isEmpty() ? QStringLiteral("ERROR: ") + message : message);
        if (backup.isEmpty()) return;
    }
    m_settings.save();
    View::saveAll();
    m_settings.setValue(QStringLiteral("width"), width());
    m_settings.setValue(QStringLiteral("height"), height());
    m_settings.setValue(QStringLiteral("ui_cbTransports"), m_config_form.ui_cbTransports->currentText());
    m_settings.setValue(QStringLiteral("ui_cbQtDeviceName"), m_config_form.ui_cbQtDeviceName->currentText());
    m_reference_tone->save(m_settings);
    m_settings.setValue(QStringLiteral("jackReferenceToPlayback"),
                        m_config_form.ui_chkJACKReferenceToPlayback->isChecked());
    m_settings.setValue(QStringLiteral("ui_cbPulseSource"), m_config_form.ui_cbPulseSource->currentIndex() == 0
                                                                 ? QStringLiteral("default")
                                                                 : m_config_form.ui_cbPulseSource->currentText());
    // Chromatic, the factory choice, leaves no key.
    if (!m_instrument->currentId().isEmpty())
        m_settings.setValue(QStringLiteral("instrument"), m_instrument->currentId());
    else
        m_settings.remove(QStringLiteral("instrument"));
    // Whole tenths keep the key they always had.
    m_settings.remove(QStringLiteral("aFreqTenths"));
    m_settings.remove(QStringLiteral("aFreqHundredths"));
    if (m_a_hundredths % 10 == 0 && m_a_hundredths != 0)
        m_settings.setValue(QStringLiteral("aFreqTenths"), m_a_hundredths / 10);
    else if (m_a_hundredths != 0)
        m_settings.setValue(QStringLiteral("aFreqHundredths"), m_a_hundredths);
    CommitSettings(m_settings, statusBar());
}

void CustomInstrumentTunerForm::saveSettingsOnExit()
{
    if (!m_settings.readable()) {
        // We could not see what the store holds; writing now could replace it.
        std::cout << "AutoQSettings: WARNING: the settings file "
                  << QDir::toNativeSeparators(m_settings.fileName()).toLocal8Bit().constData()
                  << " could not be read entirely at start; to keep it as it is, the "
                  << (m_config_form.ui_chkAutoSaveOnExit->isChecked() ? "current settings are"
                                                                      : "auto-save choice is")
                  << " not saved to it" << std::endl;
        return;
    }
    if (m_config_form.ui_chkAutoSaveOnExit->isChecked()) {
        saveSettings();
    } else {
        // Keep only the choice not to save, and only when the store still says to
        // save (it was unticked in this session): otherwise the file is not touched at
        // all, as the user who turned auto-save off expects.
        m_settings.beginGroup(AUTO_GROUP);
        const QString key = m_config_form.ui_chkAutoSaveOnExit->objectName();
        const bool stored_on = m_settings.value(key, false).toBool();
        if (stored_on) m_settings.save(m_config_form.ui_chkAutoSaveOnExit);
        m_settings.endGroup();
        if (stored_on) CommitSettings(m_settings, statusBar());
    }
}

void CustomInstrumentTunerForm::restoreFactorySettings()
{
    if (QMessageBox::question(this, tr("Restore Factory Settings"),
                              tr("This operation is NOT reversible.\nAre you sure you want to lose all your "
                                 "current settings ?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;

    m_settings.clear();
    View::clearAllSettings();
    m_settings.remove(QStringLiteral("width"));
    m_settings.remove(QStringLiteral("height"));
    m_settings.remove(QStringLiteral("ui_cbTransports"));
    m_settings.remove(QStringLiteral("ui_cbQtDeviceName"));
    m_settings.remove(QStringLiteral("ui_cbPulseSource"));
    ReferenceToneControl::clear(m_settings);
    m_settings.remove(QStringLiteral("jackReferenceToPlayback"));
    m_settings.remove(QStringLiteral("aFreqTenths"));
    m_settings.remove(QStringLiteral("instrument"));
    m_settings.remove(QStringLiteral("aFreqHundredths"));

    QMessageBox::information(this, tr("Restore Factory Settings"),
                             tr("You can now restart ORFE to get back factory settings"), QMessageBox::Ok);
}
