// Layouts of the main window and the configuration dialog: factory values,
// ranges, texts, and the connections the layouts make themselves.

#include "CustomConfigForm.h"
#include "CustomInstrumentTunerForm.h"
#include "GLErrorHistory.h"
#include "GLGraph.h"
#include "GLStrobe.h"
#include "GLVolumeHistory.h"
#include "Music/SettingsSchema.h"
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <memory>

// Builds the configuration dialog (CustomConfigForm) and the main window
// (CustomInstrumentTunerForm) afresh in each test and checks what their layouts set up without
// help from the rest of the program. Most checks are data driven: a _data function fills a table
// through row(), and the test function builds a form and hands it to checkRow(), which finds each
// named object and compares one property. Other tests drive the widgets themselves: slider and
// spin pairs, check boxes that enable other controls, checkable groups, and the dialog's buttons.
// They also check that controls match the settings table and that the views' layouts sit in place.
// initTestCase must run first, because it registers the resources and redirects the user settings
// that later tests rely on.
class TestLayout : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config_dir;

    // A row of the factory table: the control, one of its properties, the value.
    static void row(const char* name, const char* property, const QVariant& value)
    {
        // Names the row "control.property", for example "buttonOk.text". The three values must
        // follow the column order name, property, expected that each _data function declares. The
        // name is copied into a QString at once, so a pointer into a temporary QByteArray only has
        // to live for the call.
        QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(QLatin1String(name), QLatin1String(property))))
            << QString::fromLatin1(name) << QByteArray(property) << value;
    }
    // QFETCH reads the current test's data row, so this must be called from a data-driven test
    // whose table has the columns name, property and expected.
    static void checkRow(QObject* root)
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, expected);
        // findChild searches only descendants, so a row that names the root itself, such as
        // "ConfigForm.windowTitle", has to match the root's own objectName first.
        QObject* object = root->objectName() == name ? root : root->findChild<QObject*>(name);
        QVERIFY2(object, qPrintable(name));
        const QVariant actual = object->property(property.constData());
        // QObject::property returns an invalid QVariant for a property the object lacks. A
        // misspelt property then fails here under its own name, not as a puzzling mismatch in
        // QCOMPARE.
        QVERIFY2(actual.isValid(), property.constData());
        QCOMPARE(actual, expected);
    }

private slots:
    void initTestCase()
    {
        // Registers the compiled-in resources. mainWindowDetails reads its icons from
        // ":/orfe/ui/images/", which exists only after this runs.
        Q_INIT_RESOURCE(orfe);
        QVERIFY(m_config_dir.isValid());
        // Points native-format user settings at the empty temporary directory, so settings stored
        // on the machine cannot replace the factory values the tables expect. The directory goes
        // away with the test object.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config_dir.path());
    }

    // The column names here must match the QFETCH names in checkRow.
    void configFactoryValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("expected");
        row("ConfigForm", "windowTitle", QStringLiteral("Configuration"));
        row("ConfigForm", "sizeGripEnabled", true);
        row("tabWidget", "currentIndex", 0);
        // Three tabs; configTexts checks their titles at indices 0 to 2.
        row("tabWidget", "count", 3);
        row("ui_chkFullScreen", "checked", false);
        row("ui_chkFullScreen", "text", QStringLiteral("Start in full-screen"));
        row("ui_chkAutoSaveOnExit", "checked", false);
        // Five tunings and, further down, five note namings. configTexts compares the item texts
        // of both lists against these counts.
        row("ui_cbTuning", "count", 5);
        row("ui_cbTuning", "currentIndex", 0);
        row("ui_cbTuning", "currentText", QStringLiteral("Chromatic"));
        row("ui_cbNotesName", "count", 5);
        row("ui_cbNotesName", "currentText", QStringLiteral("Anglo-Saxon"));
        row("ui_chkAutoDetect", "checked", true);
        // A freshly built dialog lists no transports at all.
        row("ui_cbTransports", "count", 0);
        row("lineEdit7", "text", QStringLiteral("orfe"));
        row("lineEdit7", "enabled", false);
        row("ui_chkJACKAutoConnect", "checked", false);
        row("ui_chkJACKAutoConnect", "text", QString::fromUtf8("automatically connect to\u2026"));
        row("ui_txtJACKSourcePort", "text", QString());
        row("ui_txtJACKSourcePort", "enabled", false);
        row("ui_txtALSAPCMName", "text", QStringLiteral("default"));
        row("ui_txtOSSPCMName", "text", QStringLiteral("/dev/dsp"));
        row("ui_cbPortAudioDeviceName", "count", 1);
        row("ui_cbPortAudioDeviceName", "currentText", QStringLiteral("default"));
        row("ui_cbQtDeviceName", "count", 1);
        row("ui_cbQtDeviceName", "currentText", QStringLiteral("default"));
        // Adds seven rows for each of the four capture systems, 28 rows in all, all with the same
        // expected values.
        for (const char* group : {"ALSA", "OSS", "PortAudio", "Qt"}) {
            // The names are assembled from parts, for example "ui_spin" + "Qt" + "SamplingRate"
            // gives "ui_spinQtSamplingRate". row() copies the name before the QByteArray goes out
            // of scope.
            const QByteArray rate = QByteArray("ui_spin") + group + "SamplingRate";
            const QByteArray max = QByteArray("ui_chk") + group + "SamplingRateMax";
            const QByteArray mix = QByteArray("ui_chk") + group + "MixMultipleChannels";
            row(rate.constData(), "minimum", 8000);
            row(rate.constData(), "maximum", 96000);
            row(rate.constData(), "value", 22050);
            row(rate.constData(), "enabled", true);
            row(max.constData(), "checked", false);
            row(max.constData(), "text", QStringLiteral("set to max"));
            row(mix.constData(), "checked", false);
        }
        row("ui_spinRefreshTime", "suffix", QStringLiteral(" ms"));
        row("ui_grpRangeFiltering", "checkable", true);
        row("ui_rdRangeFilteringRectangular", "checked", true);
        row("ui_rdRangeFilteringFIR", "checked", false);
        // The FIR radio button starts disabled; checkableGroups checks that it stays disabled
        // whatever its group does.
        row("ui_rdRangeFilteringFIR", "enabled", false);
        row("ui_spinVolumeTreshold", "suffix", QStringLiteral(" dB"));
        row("ui_sldVolumeTreshold", "minimum", -100);
        row("ui_sldVolumeTreshold", "maximum", 0);
        // The factory threshold of -28 lies inside the slider's range of -100 to 0.
        row("ui_sldVolumeTreshold", "value", -28);
        row("ui_sldVolumeTreshold", "tickInterval", 6);
        row("ui_sldWindowSizeFactor", "value", 4);
        row("ui_sldWindowSizeFactor", "pageStep", 10);
        row("ui_sldWindowSizeFactor", "tickInterval", 1);
        row("ui_spinCombedFFTAudibilityRatio", "enabled", false);
        row("ui_sldCombedFFTAudibilityRatio", "value", 15);
        row("ui_sldCombedFFTAudibilityRatio", "enabled", false);
        row("up_grpFreqRefinement", "checkable", true);
        row("ui_rdUseFreqRefinement", "checked", false);
        row("ui_sldFreqRefinMaxHarm", "value", 8);
        row("ui_sldFreqRefinMaxHarm", "tickInterval", 8);
        row("ui_rdUseTimeRefinement", "checked", true);
        row("ui_sldTimeRefinMaxPeriod", "value", 4);
        row("ui_sldTimeRefinMaxPeriod", "pageStep", 10);
        row("ui_grpQuantizer", "checkable", true);
        row("ui_spinErrorLatency", "suffix", QStringLiteral(" ms"));
        row("ui_btnRestoreFactorySettings", "text", QStringLiteral("Restore &factory settings"));
        row("buttonOk", "text", QStringLiteral("&OK"));
        row("buttonOk", "default", true);
        row("buttonOk", "autoDefault", true);
        row("buttonCancel", "text", QStringLiteral("&Cancel"));
        row("buttonCancel", "autoDefault", true);
        // The label's tool tip and the spin box's "What's This" text are expected to be word for
        // word the same.
        row("textLabel1_4", "toolTip",
            QStringLiteral(
                "Time between each sound analysis.\nCan be increased to get less CPU usage (but less "
                "temporal precision)."));
        row("ui_spinRefreshTime", "whatsThis",
            QStringLiteral(
                "Time between each sound analysis.\nCan be increased to get less CPU usage (but less "
                "temporal precision)."));
        row("ui_spinFreqRefinMaxHarm", "toolTip",
            QStringLiteral(
                "Frequency domain fundamental refinement:\nmean of the fundamental relative frequencies "
                "of the harmonics.\nChoose the number of harmonics to use."));
        row("ui_txtOSSPCMName", "toolTip", QStringLiteral("The name of the OSS device to connect to"));
        row("ui_cbQtDeviceName", "toolTip", QStringLiteral("The name of the PortAudio device to connect to"));
    }
    // Runs once for each row of configFactoryValues_data, each time on a newly built dialog.
    void configFactoryValues()
    {
        CustomConfigForm form;
        checkRow(&form);
    }

    void configTexts()
    {
        CustomConfigForm form;
        // Tab titles are checked by index, so the tab order is part of what is tested.
        QCOMPARE(form.tabWidget->tabText(0), QStringLiteral("General"));
        QCOMPARE(form.tabWidget->tabText(1), QStringLiteral("Capture System"));
        QCOMPARE(form.tabWidget->tabText(2), QStringLiteral("Sound Analysis"));
        const QStringList tunings{"Chromatic", "Werckmeister III", "Kirnberger III", "Diatonic",
                                  "Meantone (1/4)"};
        const QStringList names{"Anglo-Saxon", "Latin", "German", "Hindustani", "Byzantine"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(form.ui_cbTuning->itemText(i), tunings[i]);
            QCOMPARE(form.ui_cbNotesName->itemText(i), names[i]);
        }
        // The dialog's size is pinned exactly, so a change to the layout's geometry shows up here.
        QCOMPARE(form.size(), QSize(672, 946));
        QVERIFY(form.textLabel1_5->text().contains(QStringLiteral(
            "<b>To get more options, right-click every view to show up their properties!</b>")));
        // The icon path names a file the resources do not hold.
        QVERIFY(form.windowIcon().pixmap(16, 16).isNull());
    }

    // A slider and its spin box follow each other both ways.
    void sliderSpinPairs_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("spin");
        QTest::addColumn<int>("value");
        // Each value is set on one widget of a pair and must then appear on the other. -61 lies
        // inside the volume range of -100 to 0 pinned by the factory table.
        QTest::newRow("volume") << "ui_sldVolumeTreshold"
                                << "ui_spinVolumeTreshold" << -61;
        QTest::newRow("audibility") << "ui_sldCombedFFTAudibilityRatio"
                                    << "ui_spinCombedFFTAudibilityRatio" << 42;
        QTest::newRow("window") << "ui_sldWindowSizeFactor"
                                << "ui_spinWindowSizeFactor" << 7;
        QTest::newRow("harmonics") << "ui_sldFreqRefinMaxHarm"
                                   << "ui_spinFreqRefinMaxHarm" << 33;
        QTest::newRow("periods") << "ui_sldTimeRefinMaxPeriod"
                                 << "ui_spinTimeRefinMaxPeriod" << 17;
    }
    // Sets the spin box, then the slider to value - 1. The second check therefore sees a real
    // change and not the value that is already there.
    void sliderSpinPairs()
    {
        QFETCH(QString, slider);
        QFETCH(QString, spin);
        QFETCH(int, value);
        CustomConfigForm form;
        auto* sld = form.findChild<QSlider*>(slider);
        auto* spn = form.findChild<QSpinBox*>(spin);
        QVERIFY(sld && spn);
        // Ranges are compared first. If the slider's range were narrower, setValue would clamp the
        // value, and the later QCOMPARE would fail for a less obvious reason.
        QCOMPARE(sld->minimum(), spn->minimum());
        QCOMPARE(sld->maximum(), spn->maximum());
        spn->setValue(value);
        QCOMPARE(sld->value(), value);
        sld->setValue(value - 1);
        QCOMPARE(spn->value(), value - 1);
    }

    // Check boxes that enable or disable another control.
    void dependentControls_data()
    {
        QTest::addColumn<QString>("checkbox");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("enabledWhenChecked");
        QTest::addColumn<bool>("enabledWhenUnchecked");
        // For ALSA, OSS and PortAudio, "set to max" disables the rate spin box while checked. The
        // JACK and threshold rows work the other way round: the target is enabled only while
        // checked.
        QTest::newRow("ALSA max") << "ui_chkALSASamplingRateMax"
                                  << "ui_spinALSASamplingRate" << false << true;
        QTest::newRow("OSS max") << "ui_chkOSSSamplingRateMax"
                                 << "ui_spinOSSSamplingRate" << false << true;
        QTest::newRow("PortAudio max") << "ui_chkPortAudioSamplingRateMax"
                                       << "ui_spinPortAudioSamplingRate" << false << true;
        // The Qt rate stays editable: the device may not offer its maximum.
        QTest::newRow("Qt max") << "ui_chkQtSamplingRateMax"
                                << "ui_spinQtSamplingRate" << true << true;
        QTest::newRow("JACK port") << "ui_chkJACKAutoConnect"
                                   << "ui_txtJACKSourcePort" << true << false;
        QTest::newRow("ratio spin") << "ui_chkAlgoUseSubHarmTresh"
                                    << "ui_spinCombedFFTAudibilityRatio" << true << false;
        QTest::newRow("ratio slider") << "ui_chkAlgoUseSubHarmTresh"
                                      << "ui_sldCombedFFTAudibilityRatio" << true << false;
    }
    void dependentControls()
    {
        QFETCH(QString, checkbox);
        QFETCH(QString, target);
        QFETCH(bool, enabledWhenChecked);
        QFETCH(bool, enabledWhenUnchecked);
        CustomConfigForm form;
        auto* box = form.findChild<QCheckBox*>(checkbox);
        auto* widget = form.findChild<QWidget*>(target);
        QVERIFY(box && widget);
        // Checks first and unchecks second, so the second step always changes the state and any
        // link that reacts to toggling must act. The first step can leave the state as it was if
        // the box starts checked.
        box->setChecked(true);
        QCOMPARE(widget->isEnabled(), enabledWhenChecked);
        box->setChecked(false);
        QCOMPARE(widget->isEnabled(), enabledWhenUnchecked);
    }

    // Unchecking a checkable group disables its contents and keeps their values.
    void checkableGroups_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("spin");
        QTest::newRow("refinement") << "up_grpFreqRefinement"
                                    << "ui_spinTimeRefinMaxPeriod";
        QTest::newRow("quantizer") << "ui_grpQuantizer"
                                   << "ui_spinErrorLatency";
        // Range filtering has no spin box to keep, so its row gives an empty name. The re-enable
        // check further down then uses the rectangular radio button instead.
        QTest::newRow("range filtering") << "ui_grpRangeFiltering"
                                         << "";
    }
    void checkableGroups()
    {
        QFETCH(QString, group);
        QFETCH(QString, spin);
        CustomConfigForm form;
        auto* box = form.findChild<QGroupBox*>(group);
        QVERIFY(box);
        // Moves the spin box off its minimum, so the later comparison shows that unchecking the
        // group kept a value the user set.
        QSpinBox* s = spin.isEmpty() ? nullptr : form.findChild<QSpinBox*>(spin);
        if (s) s->setValue(s->minimum() + 3);
        // Children are collected while the group is still on; findChildren also includes nested
        // widgets. The emptiness check keeps the loop that follows from passing without testing
        // anything.
        const QList<QWidget*> children = box->findChildren<QWidget*>();
        QVERIFY(!children.isEmpty());
        // An unchecked checkable QGroupBox disables its children. The loop confirms this holds for
        // every widget inside the group.
        box->setChecked(false);
        for (QWidget* child : children)
            QVERIFY2(!child->isEnabled(), qPrintable(child->objectName()));
        if (s) QCOMPARE(s->value(), s->minimum() + 3);
        box->setChecked(true);
        // Checking the group again must re-enable its contents; the spin box stands in for them,
        // or the rectangular radio button when there is none.
        QVERIFY(
            form.findChild<QWidget*>(spin.isEmpty() ? QStringLiteral("ui_rdRangeFilteringRectangular") : spin)
                ->isEnabled());
        // The FIR radio button stays disabled whatever its group does.
        QVERIFY(!form.ui_rdRangeFilteringFIR->isEnabled());
    }

    // click() emits its signals at once, so no event loop is needed. Accepting or rejecting hides
    // the dialog, so it is shown again before Cancel is pressed.
    void dialogButtons()
    {
        CustomConfigForm form;
        form.show();
        QSignalSpy accepted(&form, &QDialog::accepted);
        QSignalSpy rejected(&form, &QDialog::rejected);
        form.buttonOk->click();
        QCOMPARE(accepted.count(), 1);
        form.show();
        form.buttonCancel->click();
        QCOMPARE(rejected.count(), 1);
        // The accepted count still being 1 shows that Cancel did not also accept.
        QCOMPARE(accepted.count(), 1);
    }

    // Uses the same three columns as configFactoryValues_data, because both tables feed checkRow.
    void mainWindowFactoryValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("expected");
        row("InstrumentTunerForm", "windowTitle", QStringLiteral("Orfeon"));
        row("ui_spinAFreq", "singleStep", 1);
        row("ui_spinAFreq", "suffix", QStringLiteral(" Hz"));
        row("ui_spinAFreq", "maximumWidth", 100);
        row("ui_spinA3Offset", "suffix", QStringLiteral(" cents"));
        row("ui_lblA3Offset", "text", QStringLiteral("Offset"));
        row("ui_btnKeepErrorHistory", "checkable", true);
        row("ui_btnKeepErrorHistory", "checked", false);
        row("ui_btnKeepErrorHistory", "maximumWidth", 20);
        // One letter per line, so the word runs down the 20-pixel-wide button.
        row("ui_btnKeepErrorHistory", "text", QStringLiteral("K\ne\ne\np"));
        row("ui_btnKeepErrorHistory", "toolTip",
            QStringLiteral("Keep the data in the error and volume views (shortcut \"k\")."));
        row("ui_pgbVolume", "minimum", 0);
        row("ui_pgbVolume", "maximum", 100);
        row("ui_pgbVolume", "textVisible", false);
        row("ui_pgbVolume", "maximumHeight", 14);
        row("ui_lblSoundStability", "text", QStringLiteral("Note Stability"));
        row("ui_lblSoundStability", "minimumWidth", 300);
        row("ui_lblSoundStability", "autoFillBackground", true);
        row("ui_lblSoundStability", "wordWrap", true);
        row("textLabel8", "text", QStringLiteral("Tuning Frequency"));
        row("ui_txtFreq", "minimumHeight", 25);
        row("ui_txtFreq", "toolTip", QStringLiteral("The frequency of the current note in Hertz."));
        row("ui_txtNote", "toolTip", QStringLiteral("The recognized note"));
        row("ui_txtNoteFreq", "maximumHeight", 25);
        row("ui_txtNoteFreq", "toolTip",
            QStringLiteral("The target frequency of the current note in Hertz."));
        row("pauseAction", "checkable", true);
        row("pauseAction", "checked", false);
        row("pauseAction", "text", QStringLiteral("Pause"));
        row("pauseAction", "statusTip",
            QStringLiteral("Pause: the capture, the sound analysis and all views."));
        row("configAction", "text", QStringLiteral("Configure"));
        row("saveSettingsAction", "text", QStringLiteral("Save settings"));
        row("helpAboutAction", "text", QStringLiteral("About"));
        row("helpAboutAction", "statusTip", QStringLiteral("Invoke the about box."));
        row("ui_tbViews", "windowTitle", QStringLiteral("Views"));
        row("ui_tbButtons", "windowTitle", QStringLiteral("Settings"));
    }
    void mainWindowFactoryValues()
    {
        // The same table check as for the dialog, run against the main window.
        CustomInstrumentTunerForm window(CaptureThread::transportsOpeningNoClient());
        checkRow(&window);
    }

    // Every analysis setting's control shows the settings table's factory value
    // and range: the dialog, the window and the captured sound view build
    // them from it.
    void controlsFollowTheSchema_data()
    {
        // One row per analysis setting, named by its key. The same key is the objectName of the
        // control looked up below.
        QTest::addColumn<int>("id");
        for (const Music::SettingRow& setting : Music::AnalysisSchema())
            QTest::newRow(setting.key) << int(setting.id);
    }
    void controlsFollowTheSchema()
    {
        QFETCH(int, id);
        // The id travels through the table as an int and is turned back into a Setting to fetch
        // its row.
        const Music::SettingRow& setting = Music::Row(Music::Setting(id));
        CustomInstrumentTunerForm window(CaptureThread::transportsOpeningNoClient());
        const QString key = QString::fromLatin1(setting.key);
        // Searches the window's own children first, then the configuration form it holds. The
        // captured sound view's duration spin box is compared by name directly when both searches
        // miss.
        QObject* control = window.findChild<QObject*>(key);
        if (!control) control = window.m_config_form.findChild<QObject*>(key);
        if (!control && window.m_glGraph->spinDuration->objectName() == key)
            control = window.m_glGraph->spinDuration;
        QVERIFY2(control, setting.key);

        // QCOMPARE needs both sides of one type, so the spin box's ints are widened to double to
        // meet the table's values.
        if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            QCOMPARE(double(spin->value()), setting.factory);
            QCOMPARE(double(spin->minimum()), setting.min);
            QCOMPARE(double(spin->maximum()), setting.max);
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // For a combo box the factory value is an index into the setting's choices, and the
            // combo box must list exactly that many items.
            QCOMPARE(combo->currentIndex(), int(setting.factory));
            QCOMPARE(size_t(combo->count()), setting.choices.size());
        } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
            QVERIFY(group->isCheckable());
            // A group is on, or (a choice) on unless its choice is "none".
            const bool on = setting.kind == Music::SettingRow::Switch
                                ? setting.factory != 0
                                : setting.choices[size_t(setting.factory)] != "none";
            QCOMPARE(group->isChecked(), on);
        } else if (auto* box = qobject_cast<QAbstractButton*>(control)) {
            QCOMPARE(box->isChecked(), setting.factory != 0);
        } else {
            // A control of any other type fails under its key, so a new widget type cannot pass
            // without a check.
            QFAIL(setting.key);
        }
    }

    void mainWindowDetails()
    {
        CustomInstrumentTunerForm window(CaptureThread::transportsOpeningNoClient());
        // Neither spin box takes the keyboard focus: typing never edits them.
        QCOMPARE(window.ui_spinAFreq->focusPolicy(), Qt::NoFocus);
        QCOMPARE(window.ui_spinA3Offset->focusPolicy(), Qt::NoFocus);
        QCOMPARE(window.ui_btnKeepErrorHistory->focusPolicy(), Qt::NoFocus);
        QCOMPARE(window.pauseAction->shortcut(), QKeySequence(QStringLiteral("Space")));
        QCOMPARE(window.saveSettingsAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        QCOMPARE(window.ui_btnKeepErrorHistory->shortcut(), QKeySequence(QStringLiteral("K")));
        QCOMPARE(window.ui_spinAFreq->font().pointSize(), 14);
        QVERIFY(window.ui_spinAFreq->font().bold());
        // The note name grows with the window, the cents figure beside it.
        const auto fonts = CustomInstrumentTunerForm::readingFonts(window.centralwidget->size());
        QCOMPARE(window.ui_txtNote->font().pixelSize(), fonts.note_px);
        QCOMPARE(window.ui_txtCents->font().pixelSize(), fonts.cents_px);
        QCOMPARE(window.ui_lblSoundStability->font().pointSize(), 11);
        QCOMPARE(window.ui_lblSoundStability->alignment(), Qt::AlignCenter);
        QCOMPARE(window.textLabel8->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(window.ui_txtFreq->segmentStyle(), QLCDNumber::Flat);
        QCOMPARE(window.ui_txtFreq->frameShape(), QFrame::NoFrame);
        // The reference tone first (key T, off at start), then Pause, Configure, Save and About.
        QAction* tone = window.findChild<QAction*>("referenceToneAction");
        QVERIFY(tone && tone->isCheckable() && !tone->isChecked());
        QCOMPARE(tone->shortcut(), QKeySequence(Qt::Key_T));
        // Compares whole lists, so both the set of actions and their order in the toolbar count.
        QCOMPARE(window.ui_tbButtons->actions(),
                 (QList<QAction*>{tone, window.pauseAction, window.configAction, window.saveSettingsAction,
                                  window.helpAboutAction}));
        // (The show actions in ui_tbViews are checked with the views' placement.)
        QCOMPARE(window.ui_tbViews->contextMenuPolicy(), Qt::PreventContextMenu);
        QCOMPARE(window.toolBarArea(window.ui_tbViews), Qt::TopToolBarArea);
        QCOMPARE(window.toolBarArea(window.ui_tbButtons), Qt::TopToolBarArea);
        QCOMPARE(window.centralWidget(), window.centralwidget);
        // Pins the outer layout's margins and spacing as the layout sets them.
        QCOMPARE(window.vboxLayout->contentsMargins(), QMargins(11, 11, 11, 11));
        QCOMPARE(window.vboxLayout->spacing(), 6);
        QVERIFY(!window.windowIcon().isNull());
        for (const char* icon :
             {"orfe.svg", "orfe.png", "pause.svg", "settings.svg", "save.svg", "about.svg",
              "module_capturedsound.svg", "module_errorhistory.svg", "module_volumehistory.svg",
              "module_waveformperiod.svg", "module_harmonics.svg", "module_fourier.svg",
              "module_microtonal.svg", "module_statistics.svg", "module_strobe.svg"}) {
            // For example ":/orfe/ui/images/pause.svg"; these paths resolve only because
            // initTestCase registered the resources.
            const QString path = QStringLiteral(":/orfe/ui/images/") + QLatin1String(icon);
            QVERIFY2(QFile::exists(path), qPrintable(path));
            // Every image must render, at toolbar size too.
            QVERIFY2(!QIcon(path).pixmap(22, 22).isNull(), qPrintable(path));
        }
        // Hidden by the window until the offset is enabled.
        QVERIFY(window.ui_lblA3Offset->isHidden());
        QVERIFY(window.ui_spinA3Offset->isHidden());
        QVERIFY(window.m_config_form.ui_grpRangeFiltering->isHidden());
        QVERIFY(window.m_config_form.ui_grpOSS->isHidden());
    }

    // The layout's empty layouts, filled later by the window with the views,
    // sit where the window expects them.
    void viewLayouts()
    {
        CustomInstrumentTunerForm window(CaptureThread::transportsOpeningNoClient());
        // The layout members have their own layout types, so each is cast to QLayout* to compare
        // with what itemAt returns.
        QCOMPARE(window.vboxLayout->itemAt(0)->layout(), static_cast<QLayout*>(window.hboxLayout));
        QCOMPARE(window.vboxLayout->itemAt(1)->layout(), static_cast<QLayout*>(window.ui_microtonalLayout));
        QCOMPARE(window.hboxLayout->itemAt(0)->layout(), static_cast<QLayout*>(window.vboxLayout1));
        QCOMPARE(window.hboxLayout->itemAt(1)->layout(), static_cast<QLayout*>(window.ui_rightLayout));
        // Top to bottom in the left column: the graph, the button row, then the sample, formant
        // and Fourier layouts.
        const QList<QLayout*> left{window.ui_graphLayout, window.hboxLayout1, window.ui_sampleLayout,
                                   window.ui_formantsLayout, window.ui_FT};
        for (int i = 0; i < left.size(); ++i)
            QCOMPARE(window.vboxLayout1->itemAt(i)->layout(), left[i]);
        QCOMPARE(window.hboxLayout1->itemAt(0)->widget(),
                 static_cast<QWidget*>(window.ui_btnKeepErrorHistory));
        QCOMPARE(window.vboxLayout2->itemAt(0)->layout(), static_cast<QLayout*>(window.ui_errorLayout));
        QCOMPARE(window.vboxLayout2->itemAt(1)->layout(), static_cast<QLayout*>(window.ui_volumeLayout));
        QCOMPARE(window.ui_rightLayout->itemAt(0)->widget(), static_cast<QWidget*>(window.ui_pgbVolume));
        // Index 3 of the right column must hold the dial's layout, after the volume bar at index
        // 0.
        QCOMPARE(window.ui_rightLayout->itemAt(3)->layout(), static_cast<QLayout*>(window.ui_dialTuneLayout));
        QCOMPARE(window.hboxLayout4->itemAt(0)->widget(), static_cast<QWidget*>(window.ui_txtNote));
        // The captured sound, then the strobe under it.
        QCOMPARE(window.ui_graphLayout->count(), 2);
        QCOMPARE(window.ui_graphLayout->itemAt(0)->widget(), static_cast<QWidget*>(window.m_glGraph));
        QCOMPARE(window.ui_graphLayout->itemAt(1)->widget(), static_cast<QWidget*>(window.m_glStrobe));
    }

    // The French catalogue is built and translates the window's texts.
    void frenchCatalogue()
    {
        QTranslator translator;
        QVERIFY(
            translator.load(QStringLiteral("orfe_fr"), QStringLiteral(ORFE_QM_DIR), QString(), QString()));
        // "Pause" reads the same in French, so this check alone cannot tell a translation from a
        // missing one; the next two texts differ from their sources.
        QCOMPARE(translator.translate("InstrumentTunerForm", "Pause"), QStringLiteral("Pause"));
        QCOMPARE(translator.translate("InstrumentTunerForm", "Save settings"),
                 QString::fromUtf8("Enregistrer les réglages"));
        QCOMPARE(translator.translate("ConfigForm", "General"), QString::fromUtf8("Général"));
        // Installed before the form is built, so the form's texts are translated as it is
        // constructed. Removed afterwards, because the translator is a local and later tests
        // expect English.
        QVERIFY(QCoreApplication::installTranslator(&translator));
        CustomConfigForm form;
        QCOMPARE(form.tabWidget->tabText(2), QString::fromUtf8("Analyse du son"));
        QCoreApplication::removeTranslator(&translator);
    }

    // Each view's texts live in the view class's own context; one text per view
    // is enough to know that context made it into the catalogue. The window built
    // under the translator then offers the view in the views toolbar by that name.
    void frenchViewNames_data()
    {
        QTest::addColumn<QByteArray>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("french");
        QTest::newRow("captured sound")
            << QByteArray("GLGraph") << "Captured Sound" << QString::fromUtf8("Son capturé");
        QTest::newRow("spectrum") << QByteArray("GLFT") << "Fourier Transform"
                                  << QString::fromUtf8("Transformée de Fourier");
        QTest::newRow("statistics") << QByteArray("GLStatistics") << "Statistics"
                                    << QString::fromUtf8("Statistiques");
        QTest::newRow("strobe") << QByteArray("GLStrobe") << "Strobe" << QString::fromUtf8("Stroboscope");
        QTest::newRow("waveform period")
            << QByteArray("GLSample") << "Waveform" << QString::fromUtf8("Forme d’onde");
        QTest::newRow("harmonics") << QByteArray("GLFreqStruct") << "Harmonics"
                                   << QString::fromUtf8("Harmoniques");
    }
    void frenchViewNames()
    {
        QFETCH(QByteArray, context);
        QFETCH(QString, source);
        QFETCH(QString, french);
        QTranslator translator;
        QVERIFY(
            translator.load(QStringLiteral("orfe_fr"), QStringLiteral(ORFE_QM_DIR), QString(), QString()));
        // A direct lookup in the view's own context, made before any window is built.
        QCOMPARE(translator.translate(context.constData(), source.toUtf8().constData()), french);
        QVERIFY(QCoreApplication::installTranslator(&translator));
        QStringList offered;
        {
            // The block destroys the window before the translator is removed; the action texts are
            // copied out first.
            CustomInstrumentTunerForm window(CaptureThread::transportsOpeningNoClient());
            for (QAction* action : window.ui_tbViews->actions())
                offered << action->text();
        }
        QCoreApplication::removeTranslator(&translator);
        // The French name must be offered and the English one must not, so the toolbar cannot pass
        // by showing both.
        QVERIFY2(offered.contains(french), qPrintable(offered.join(QStringLiteral(", "))));
        QVERIFY(!offered.contains(source));
    }
};

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
