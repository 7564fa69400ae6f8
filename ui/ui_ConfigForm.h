/*
 * Builds the configuration dialog in code. setupUi creates three tab pages (General, Capture
 * System, Sound Analysis) and a row of buttons below them, wires the signals between controls, and
 * then calls retranslateUi, which sets every visible text and tip. The ranges and starting values
 * of most analysis controls come from each setting's Music::Row or Music::Factory entry, while the
 * sampling-rate boxes use fixed numbers. Widgets are made through the private helpers, which set
 * their object names. setupUi must run once before retranslateUi, and connectSlotsByName runs last
 * so that all names exist when the dialog's slots are matched.
 */
#ifndef UI_CONFIGFORM_H
#define UI_CONFIGFORM_H

// Static layout of the configuration dialog. The initial state of every control
// set here is the program's factory setting: a control with no stored value
// keeps it. The object names double as settings keys, so they never change.

#include <QtCore/QCoreApplication>
#include <QtCore/QVariant>
#include <QtGui/QIcon>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QWidget>

#include "Music/DetectorRegistry.h"
#include "Music/Music.h"
#include "Music/SettingsSchema.h"

class Ui_ConfigForm
{
public:
    // The dialog's top-level layout: the tab widget above, the button row below.
    QVBoxLayout* vboxLayout;
    QTabWidget* tabWidget;
    QWidget* tabPageGeneral;
    QVBoxLayout* vboxLayout1;
    QCheckBox* ui_chkFullScreen;
    QCheckBox* ui_chkAutoSaveOnExit;
    QHBoxLayout* hboxLayout;
    QLabel* textLabel1_7_1;
    // Five entries, and the current index is the tuning. Index 0 keeps the temperament-key combo
    // disabled.
    QComboBox* ui_cbTuning;
    QLabel* textLabelTemperamentKey;
    // Twelve keys, enabled only while ui_cbTuning's index is above 0.
    QComboBox* ui_cbTemperamentKey;
    QHBoxLayout* hboxLayoutReference;
    QLabel* textLabelReference;
    // The reference of A4 to the hundredth of a hertz; filled when the dialog
    // opens and applied by OK (not a stored control: the window's field is).
    QDoubleSpinBox* ui_spinReference;
    // Checkable, so it stays down while active. Per its tip, a second click stops it.
    QPushButton* ui_btnAFromNote;
    QHBoxLayout* hboxLayout1;
    QLabel* textLabel1_7;
    QVBoxLayout* vboxLayout2;
    // Object name comes from the setting's key, not from this field's name.
    QSpinBox* ui_spinTransposition;
    QLabel* ui_lblTransposition;
    QHBoxLayout* hboxLayout2;
    QLabel* textLabel3_3;
    QComboBox* ui_cbNotesName;
    QCheckBox* ui_chkShowA4Offset;
    QSpacerItem* spacerGeneralTop;
    QLabel* textLabel1_5;
    QSpacerItem* spacerGeneralBottom;
    QWidget* tabPageCaptureSystem;
    QVBoxLayout* verticalLayout;
    QHBoxLayout* hboxLayout3;
    QLabel* ui_lblSelectedCaptureSystem;
    // Created empty; setupUi adds no items to it.
    QComboBox* ui_cbTransports;
    QHBoxLayout* hboxLayout4;
    QCheckBox* ui_chkAutoDetect;
    QPushButton* ui_btnAutoDetect;
    QGroupBox* ui_grpJACK;
    QVBoxLayout* vboxLayout3;
    QHBoxLayout* hboxLayout5;
    QLabel* textLabel1;
    // Disabled and only shows the client-name text set in retranslateUi.
    QLineEdit* lineEdit7;
    QHBoxLayout* hboxLayout6;
    QCheckBox* ui_chkJACKAutoConnect;
    // Enabled and disabled by ui_chkJACKAutoConnect's toggled signal.
    QLineEdit* ui_txtJACKSourcePort;
    QHBoxLayout* hboxLayout7;
    QLabel* textLabel3;
    // A label with no text set in this class.
    QLabel* ui_lblJACKSamplingRate;
    QCheckBox* ui_chkJACKReferenceToPlayback;
    // Its two row layouts are locals in setupUi, not members, so they are reached only through
    // this group box.
    QGroupBox* ui_grpPulse;
    QLabel* textLabelPulseSource;
    QComboBox* ui_cbPulseSource;
    QLabel* textLabelPulseRate;
    QLabel* ui_lblPulseSamplingRate;
    QGroupBox* ui_grpALSA;
    QVBoxLayout* vboxLayout4;
    QHBoxLayout* hboxLayout8;
    QLabel* textLabel1_2;
    QLineEdit* ui_txtALSAPCMName;
    QHBoxLayout* hboxLayout9;
    QLabel* textLabel4;
    QHBoxLayout* _2;
    QSpinBox* ui_spinALSASamplingRate;
    // Checking it disables ui_spinALSASamplingRate through the connection in setupUi.
    QCheckBox* ui_chkALSASamplingRateMax;
    QLabel* textLabel1_5_2_2;
    QCheckBox* ui_chkALSAMixMultipleChannels;
    QGroupBox* ui_grpOSS;
    QVBoxLayout* vboxLayout5;
    QHBoxLayout* hboxLayout10;
    QLabel* textLabel1_2_2;
    QLineEdit* ui_txtOSSPCMName;
    QHBoxLayout* hboxLayout11;
    QLabel* textLabel4_3;
    QHBoxLayout* horizontalLayout;
    QSpinBox* ui_spinOSSSamplingRate;
    QCheckBox* ui_chkOSSSamplingRateMax;
    QLabel* textLabel1_5_2;
    QCheckBox* ui_chkOSSMixMultipleChannels;
    QGroupBox* ui_grpPortAudio;
    QVBoxLayout* vboxLayout6;
    QHBoxLayout* hboxLayout12;
    QLabel* textLabel1_8;
    QComboBox* ui_cbPortAudioDeviceName;
    QHBoxLayout* hboxLayout13;
    QLabel* textLabel4_2;
    QHBoxLayout* horizontalLayout_2;
    QSpinBox* ui_spinPortAudioSamplingRate;
    QCheckBox* ui_chkPortAudioSamplingRateMax;
    QLabel* textLabel1_5_2_2_2;
    QCheckBox* ui_chkPortAudioMixMultipleChannels;
    QGroupBox* ui_grpQt;
    QVBoxLayout* _6;
    QHBoxLayout* _7;
    QLabel* textLabel1_10;
    QComboBox* ui_cbQtDeviceName;
    QHBoxLayout* _8;
    QLabel* textLabel4_5;
    QHBoxLayout* horizontalLayout_4;
    QSpinBox* ui_spinQtSamplingRate;
    QCheckBox* ui_chkQtSamplingRateMax;
    QLabel* textLabel1_5_2_2_4;
    QCheckBox* ui_chkQtMixMultipleChannels;
    QSpacerItem* spacerCapture;
    QWidget* tabPageSoundAnalysis;
    QVBoxLayout* vboxLayout7;
    QHBoxLayout* hboxLayout14;
    QLabel* textLabel1_4;
    QSpinBox* ui_spinRefreshTime;
    QHBoxLayout* hboxLayout15;
    QLabel* textLabel7;
    QVBoxLayout* vboxLayout8;
    // Object names of this spin box and ui_spinMaxHT come from the MinHT and MaxHT setting keys.
    QSpinBox* ui_spinMinHT;
    QLabel* ui_txtMinHT;
    QVBoxLayout* vboxLayout9;
    QSpinBox* ui_spinMaxHT;
    QLabel* ui_txtMaxHT;
    // Checkable: its check state stands for filtering on or off, and in Qt unchecking it also
    // disables the radio buttons inside.
    QGroupBox* ui_grpRangeFiltering;
    QVBoxLayout* vboxLayout10;
    QRadioButton* ui_rdRangeFilteringRectangular;
    QRadioButton* ui_rdRangeFilteringFIR;
    QGroupBox* groupBox7_2_3;
    QGridLayout* gridLayout;
    QHBoxLayout* hboxLayout16;
    // Kept in step with ui_spinVolumeTreshold by pair().
    QSlider* ui_sldVolumeTreshold;
    QSpinBox* ui_spinVolumeTreshold;
    QCheckBox* ui_chkAutoThreshold;
    QHBoxLayout* hboxLayout17;
    QSlider* ui_sldCombedFFTAudibilityRatio;
    QSpinBox* ui_spinCombedFFTAudibilityRatio;
    // Unchecked at start. Toggling it enables or disables both audibility controls, which start
    // disabled.
    QCheckBox* ui_chkAlgoUseSubHarmTresh;
    QHBoxLayout* hboxLayout18;
    QSlider* ui_sldWindowSizeFactor;
    QSpinBox* ui_spinWindowSizeFactor;
    QLabel* textLabel1_6;
    QLabel* ui_lblDetector;
    // One item per entry of Music::Detectors(), in that order.
    QComboBox* ui_cbDetector;
    QLabel* textLabel3_2;
    // Checkable like ui_grpRangeFiltering; the two radio buttons inside pick the method.
    QGroupBox* up_grpFreqRefinement;
    QGridLayout* gridLayout1;
    QRadioButton* ui_rdUseFreqRefinement;
    QRadioButton* ui_rdUseTimeRefinement;
    QHBoxLayout* hboxLayout19;
    QSlider* ui_sldTimeRefinMaxPeriod;
    QSpinBox* ui_spinTimeRefinMaxPeriod;
    QHBoxLayout* hboxLayout20;
    QSlider* ui_sldFreqRefinMaxHarm;
    QSpinBox* ui_spinFreqRefinMaxHarm;
    QGroupBox* ui_grpQuantizer;
    QVBoxLayout* vboxLayout11;
    QHBoxLayout* hboxLayout21;
    QLabel* textLabel1_3;
    QSpinBox* ui_spinErrorLatency;
    QSpacerItem* spacerAnalysis;
    QHBoxLayout* hboxLayout22;
    // Text and tip only here; no connection is made for it in this class.
    QPushButton* ui_btnRestoreFactorySettings;
    QSpacerItem* spacerButtons;
    QPushButton* buttonOk;
    QPushButton* buttonCancel;

    void setupUi(QDialog* d)
    {
        // Keeps a name the caller already gave the dialog; otherwise names it "ConfigForm".
        if (d->objectName().isEmpty()) d->setObjectName(QString::fromUtf8("ConfigForm"));
        // Initial size in pixels. The size grip lets the user resize from the corner.
        d->resize(672, 946);
        d->setSizeGripEnabled(true);
        // Not part of the resource collection: the platform's default icon shows.
        d->setWindowIcon(QIcon(QString::fromUtf8(":/orfe/ui/images/config.png")));

        // Owned by the dialog, so it is installed as the dialog's layout. Spacing 6 and margins 11
        // match the pageLayout helper.
        vboxLayout = new QVBoxLayout(d);
        vboxLayout->setObjectName(QString::fromUtf8("vboxLayout"));
        vboxLayout->setSpacing(6);
        vboxLayout->setContentsMargins(11, 11, 11, 11);
        // make gives each widget a Qt parent, so every widget built here is deleted with the
        // dialog and none needs its own delete.
        tabWidget = make<QTabWidget>(d, "tabWidget");

        // General
        tabPageGeneral = make<QWidget>(tabWidget, "tabPageGeneral");
        // pageLayout installs itself on the tab page it is given, so widgets added here appear on
        // that page.
        vboxLayout1 = pageLayout<QVBoxLayout>(tabPageGeneral, "vboxLayout1");
        ui_chkFullScreen = make<QCheckBox>(tabPageGeneral, "ui_chkFullScreen");
        vboxLayout1->addWidget(ui_chkFullScreen);
        ui_chkAutoSaveOnExit = make<QCheckBox>(tabPageGeneral, "ui_chkAutoSaveOnExit");
        vboxLayout1->addWidget(ui_chkAutoSaveOnExit);
        // layout() makes parentless layouts. Each one becomes owned when addLayout puts it into a
        // layout that has a parent.
        hboxLayout = layout<QHBoxLayout>("hboxLayout");
        textLabel1_7_1 = make<QLabel>(tabPageGeneral, "textLabel1_7_1");
        hboxLayout->addWidget(textLabel1_7_1);
        ui_cbTuning = make<QComboBox>(tabPageGeneral, "ui_cbTuning");
        // Five placeholders whose texts retranslateUi sets by index 0 to 4. The count must match
        // those setItemText calls.
        for (int i = 0; i < 5; ++i)
            ui_cbTuning->addItem(QString());
        hboxLayout->addWidget(ui_cbTuning);
        textLabelTemperamentKey = make<QLabel>(tabPageGeneral, "textLabelTemperamentKey");
        hboxLayout->addWidget(textLabelTemperamentKey);
        ui_cbTemperamentKey = make<QComboBox>(tabPageGeneral, "ui_cbTemperamentKey");
        // Named with Music::GetNoteName at offsets -9 through 2. The setting is the 0 to 11
        // position in this list, not the offset.
        for (int key = 0; key < 12; ++key)
            ui_cbTemperamentKey->addItem(
                QString::fromStdString(Music::GetNoteName(key - 9, Music::LOCAL_ANGLO, 0, false)));
        // The factory value is used directly as an index, so it must lie in 0..11.
        ui_cbTemperamentKey->setCurrentIndex(int(Music::Factory(Music::Setting::TemperamentKey)));
        // Equal temperament is the same in every key.
        ui_cbTemperamentKey->setEnabled(false);
        // Enables the key combo for any tuning index above 0. With ui_cbTemperamentKey as the
        // context object, the connection goes away when that combo is destroyed.
        QObject::connect(ui_cbTuning, QOverload<int>::of(&QComboBox::currentIndexChanged),
                         ui_cbTemperamentKey,
                         [key = ui_cbTemperamentKey](int tuning) { key->setEnabled(tuning > 0); });
        hboxLayout->addWidget(ui_cbTemperamentKey);
        vboxLayout1->addLayout(hboxLayout);
        hboxLayoutReference = layout<QHBoxLayout>("hboxLayoutReference");
        textLabelReference = make<QLabel>(tabPageGeneral, "textLabelReference");
        hboxLayoutReference->addWidget(textLabelReference);
        ui_spinReference = make<QDoubleSpinBox>(tabPageGeneral, "ui_spinReference");
        // Range and factory value come from the AFreq row. Two decimals with a 0.01 step: from
        // 440.00 one click up gives 440.01 Hz.
        const Music::SettingRow& reference = Music::Row(Music::Setting::AFreq);
        ui_spinReference->setDecimals(2);
        ui_spinReference->setRange(reference.min, reference.max);
        ui_spinReference->setSingleStep(0.01);
        ui_spinReference->setValue(reference.factory);
        hboxLayoutReference->addWidget(ui_spinReference);
        ui_btnAFromNote = make<QPushButton>(tabPageGeneral, "ui_btnAFromNote");
        // A checkable button reports its state through toggled and isChecked, not only through
        // clicked.
        ui_btnAFromNote->setCheckable(true);
        hboxLayoutReference->addWidget(ui_btnAFromNote);
        vboxLayout1->addLayout(hboxLayoutReference);
        hboxLayout1 = layout<QHBoxLayout>("hboxLayout1");
        textLabel1_7 = make<QLabel>(tabPageGeneral, "textLabel1_7");
        hboxLayout1->addWidget(textLabel1_7);
        vboxLayout2 = layout<QVBoxLayout>("vboxLayout2");
        // spin(parent, Setting) names the box with the setting's key, so a slot found by name must
        // use that key, not "ui_spinTransposition".
        ui_spinTransposition = spin(tabPageGeneral, Music::Setting::Transposition);
        vboxLayout2->addWidget(ui_spinTransposition);
        ui_lblTransposition = make<QLabel>(tabPageGeneral, "ui_lblTransposition");
        vboxLayout2->addWidget(ui_lblTransposition);
        hboxLayout1->addLayout(vboxLayout2);
        vboxLayout1->addLayout(hboxLayout1);
        hboxLayout2 = layout<QHBoxLayout>("hboxLayout2");
        textLabel3_3 = make<QLabel>(tabPageGeneral, "textLabel3_3");
        hboxLayout2->addWidget(textLabel3_3);
        ui_cbNotesName = make<QComboBox>(tabPageGeneral, "ui_cbNotesName");
        // Five placeholders for the name styles. retranslateUi fills them by index in the same
        // order the index is read.
        for (int i = 0; i < 5; ++i)
            ui_cbNotesName->addItem(QString());
        hboxLayout2->addWidget(ui_cbNotesName);
        vboxLayout1->addLayout(hboxLayout2);
        ui_chkShowA4Offset = make<QCheckBox>(tabPageGeneral, "ui_chkShowA4Offset");
        vboxLayout1->addWidget(ui_chkShowA4Offset);
        // Two expanding spacers around textLabel1_5 center it vertically in the page's spare
        // height.
        spacerGeneralTop = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        vboxLayout1->addItem(spacerGeneralTop);
        textLabel1_5 = make<QLabel>(tabPageGeneral, "textLabel1_5");
        textLabel1_5->setTextFormat(Qt::RichText);
        textLabel1_5->setWordWrap(true);
        vboxLayout1->addWidget(textLabel1_5);
        spacerGeneralBottom = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        vboxLayout1->addItem(spacerGeneralBottom);
        // Tab titles are empty here. retranslateUi finds each page with indexOf and sets its
        // title.
        tabWidget->addTab(tabPageGeneral, QString());

        // Capture System
        tabPageCaptureSystem = make<QWidget>(tabWidget, "tabPageCaptureSystem");
        verticalLayout = pageLayout<QVBoxLayout>(tabPageCaptureSystem, "verticalLayout");
        hboxLayout3 = layout<QHBoxLayout>("hboxLayout3");
        ui_lblSelectedCaptureSystem = make<QLabel>(tabPageCaptureSystem, "ui_lblSelectedCaptureSystem");
        hboxLayout3->addWidget(ui_lblSelectedCaptureSystem);
        ui_cbTransports = make<QComboBox>(tabPageCaptureSystem, "ui_cbTransports");
        // Stretch 1 gives the combo all the width the label does not use.
        hboxLayout3->addWidget(ui_cbTransports, 1);
        verticalLayout->addLayout(hboxLayout3);
        hboxLayout4 = layout<QHBoxLayout>("hboxLayout4");
        ui_chkAutoDetect = make<QCheckBox>(tabPageCaptureSystem, "ui_chkAutoDetect");
        // Checked at start by a fixed value; no settings row is consulted.
        ui_chkAutoDetect->setChecked(true);
        hboxLayout4->addWidget(ui_chkAutoDetect);
        ui_btnAutoDetect = make<QPushButton>(tabPageCaptureSystem, "ui_btnAutoDetect");
        hboxLayout4->addWidget(ui_btnAutoDetect);
        verticalLayout->addLayout(hboxLayout4);

        ui_grpJACK = make<QGroupBox>(tabPageCaptureSystem, "ui_grpJACK");
        vboxLayout3 = pageLayout<QVBoxLayout>(ui_grpJACK, "vboxLayout3");
        hboxLayout5 = layout<QHBoxLayout>("hboxLayout5");
        textLabel1 = make<QLabel>(ui_grpJACK, "textLabel1");
        hboxLayout5->addWidget(textLabel1);
        lineEdit7 = make<QLineEdit>(ui_grpJACK, "lineEdit7");
        lineEdit7->setEnabled(false); // display only: the client name is fixed
        hboxLayout5->addWidget(lineEdit7);
        vboxLayout3->addLayout(hboxLayout5);
        hboxLayout6 = layout<QHBoxLayout>("hboxLayout6");
        ui_chkJACKAutoConnect = make<QCheckBox>(ui_grpJACK, "ui_chkJACKAutoConnect");
        hboxLayout6->addWidget(ui_chkJACKAutoConnect);
        ui_txtJACKSourcePort = make<QLineEdit>(ui_grpJACK, "ui_txtJACKSourcePort");
        // Starts disabled to match ui_chkJACKAutoConnect, which starts unchecked and enables this
        // field when toggled on.
        ui_txtJACKSourcePort->setEnabled(false);
        hboxLayout6->addWidget(ui_txtJACKSourcePort);
        vboxLayout3->addLayout(hboxLayout6);
        hboxLayout7 = layout<QHBoxLayout>("hboxLayout7");
        textLabel3 = make<QLabel>(ui_grpJACK, "textLabel3");
        hboxLayout7->addWidget(textLabel3);
        ui_lblJACKSamplingRate = make<QLabel>(ui_grpJACK, "ui_lblJACKSamplingRate");
        hboxLayout7->addWidget(ui_lblJACKSamplingRate);
        vboxLayout3->addLayout(hboxLayout7);
        ui_chkJACKReferenceToPlayback = make<QCheckBox>(ui_grpJACK, "ui_chkJACKReferenceToPlayback");
        vboxLayout3->addWidget(ui_chkJACKReferenceToPlayback);
        verticalLayout->addWidget(ui_grpJACK);

        ui_grpPulse = make<QGroupBox>(tabPageCaptureSystem, "ui_grpPulse");
        // Built like the other groups, but without members for the layouts.
        auto* pulseLayout = pageLayout<QVBoxLayout>(ui_grpPulse, "pulseLayout");
        auto* pulseSourceRow = layout<QHBoxLayout>("pulseSourceRow");
        textLabelPulseSource = make<QLabel>(ui_grpPulse, "textLabelPulseSource");
        pulseSourceRow->addWidget(textLabelPulseSource);
        ui_cbPulseSource = make<QComboBox>(ui_grpPulse, "ui_cbPulseSource");
        // One empty item; retranslateUi names it "default".
        ui_cbPulseSource->addItem(QString());
        pulseSourceRow->addWidget(ui_cbPulseSource, 1);
        pulseLayout->addLayout(pulseSourceRow);
        auto* pulseRateRow = layout<QHBoxLayout>("pulseRateRow");
        textLabelPulseRate = make<QLabel>(ui_grpPulse, "textLabelPulseRate");
        pulseRateRow->addWidget(textLabelPulseRate);
        ui_lblPulseSamplingRate = make<QLabel>(ui_grpPulse, "ui_lblPulseSamplingRate");
        pulseRateRow->addWidget(ui_lblPulseSamplingRate);
        pulseLayout->addLayout(pulseRateRow);
        verticalLayout->addWidget(ui_grpPulse);

        ui_grpALSA = make<QGroupBox>(tabPageCaptureSystem, "ui_grpALSA");
        vboxLayout4 = pageLayout<QVBoxLayout>(ui_grpALSA, "vboxLayout4");
        hboxLayout8 = layout<QHBoxLayout>("hboxLayout8");
        textLabel1_2 = make<QLabel>(ui_grpALSA, "textLabel1_2");
        hboxLayout8->addWidget(textLabel1_2);
        ui_txtALSAPCMName = make<QLineEdit>(ui_grpALSA, "ui_txtALSAPCMName");
        hboxLayout8->addWidget(ui_txtALSAPCMName);
        vboxLayout4->addLayout(hboxLayout8);
        hboxLayout9 = layout<QHBoxLayout>("hboxLayout9");
        textLabel4 = make<QLabel>(ui_grpALSA, "textLabel4");
        hboxLayout9->addWidget(textLabel4);
        _2 = layout<QHBoxLayout>("_2");
        // Fixed range 8000 to 96000 Hz, starting at 22050, the same numbers used for the OSS,
        // PortAudio and Qt boxes.
        ui_spinALSASamplingRate = spin(ui_grpALSA, "ui_spinALSASamplingRate", 8000, 96000, 22050);
        _2->addWidget(ui_spinALSASamplingRate);
        ui_chkALSASamplingRateMax = make<QCheckBox>(ui_grpALSA, "ui_chkALSASamplingRateMax");
        _2->addWidget(ui_chkALSASamplingRateMax);
        hboxLayout9->addLayout(_2);
        vboxLayout4->addLayout(hboxLayout9);
        textLabel1_5_2_2 = make<QLabel>(ui_grpALSA, "textLabel1_5_2_2");
        textLabel1_5_2_2->setWordWrap(true);
        vboxLayout4->addWidget(textLabel1_5_2_2);
        ui_chkALSAMixMultipleChannels = make<QCheckBox>(ui_grpALSA, "ui_chkALSAMixMultipleChannels");
        vboxLayout4->addWidget(ui_chkALSAMixMultipleChannels);
        verticalLayout->addWidget(ui_grpALSA);

        ui_grpOSS = make<QGroupBox>(tabPageCaptureSystem, "ui_grpOSS");
        vboxLayout5 = pageLayout<QVBoxLayout>(ui_grpOSS, "vboxLayout5");
        hboxLayout10 = layout<QHBoxLayout>("hboxLayout10");
        textLabel1_2_2 = make<QLabel>(ui_grpOSS, "textLabel1_2_2");
        hboxLayout10->addWidget(textLabel1_2_2);
        ui_txtOSSPCMName = make<QLineEdit>(ui_grpOSS, "ui_txtOSSPCMName");
        hboxLayout10->addWidget(ui_txtOSSPCMName);
        vboxLayout5->addLayout(hboxLayout10);
        hboxLayout11 = layout<QHBoxLayout>("hboxLayout11");
        textLabel4_3 = make<QLabel>(ui_grpOSS, "textLabel4_3");
        hboxLayout11->addWidget(textLabel4_3);
        horizontalLayout = layout<QHBoxLayout>("horizontalLayout");
        ui_spinOSSSamplingRate = spin(ui_grpOSS, "ui_spinOSSSamplingRate", 8000, 96000, 22050);
        horizontalLayout->addWidget(ui_spinOSSSamplingRate);
        ui_chkOSSSamplingRateMax = make<QCheckBox>(ui_grpOSS, "ui_chkOSSSamplingRateMax");
        horizontalLayout->addWidget(ui_chkOSSSamplingRateMax);
        hboxLayout11->addLayout(horizontalLayout);
        vboxLayout5->addLayout(hboxLayout11);
        textLabel1_5_2 = make<QLabel>(ui_grpOSS, "textLabel1_5_2");
        textLabel1_5_2->setWordWrap(true);
        vboxLayout5->addWidget(textLabel1_5_2);
        ui_chkOSSMixMultipleChannels = make<QCheckBox>(ui_grpOSS, "ui_chkOSSMixMultipleChannels");
        vboxLayout5->addWidget(ui_chkOSSMixMultipleChannels);
        verticalLayout->addWidget(ui_grpOSS);

        ui_grpPortAudio = make<QGroupBox>(tabPageCaptureSystem, "ui_grpPortAudio");
        vboxLayout6 = pageLayout<QVBoxLayout>(ui_grpPortAudio, "vboxLayout6");
        hboxLayout12 = layout<QHBoxLayout>("hboxLayout12");
        textLabel1_8 = make<QLabel>(ui_grpPortAudio, "textLabel1_8");
        hboxLayout12->addWidget(textLabel1_8);
        ui_cbPortAudioDeviceName = make<QComboBox>(ui_grpPortAudio, "ui_cbPortAudioDeviceName");
        // One placeholder item, named "default" in retranslateUi.
        ui_cbPortAudioDeviceName->addItem(QString());
        hboxLayout12->addWidget(ui_cbPortAudioDeviceName, 1);
        vboxLayout6->addLayout(hboxLayout12);
        hboxLayout13 = layout<QHBoxLayout>("hboxLayout13");
        textLabel4_2 = make<QLabel>(ui_grpPortAudio, "textLabel4_2");
        hboxLayout13->addWidget(textLabel4_2);
        horizontalLayout_2 = layout<QHBoxLayout>("horizontalLayout_2");
        ui_spinPortAudioSamplingRate =
            spin(ui_grpPortAudio, "ui_spinPortAudioSamplingRate", 8000, 96000, 22050);
        horizontalLayout_2->addWidget(ui_spinPortAudioSamplingRate);
        ui_chkPortAudioSamplingRateMax = make<QCheckBox>(ui_grpPortAudio, "ui_chkPortAudioSamplingRateMax");
        horizontalLayout_2->addWidget(ui_chkPortAudioSamplingRateMax);
        hboxLayout13->addLayout(horizontalLayout_2);
        vboxLayout6->addLayout(hboxLayout13);
        textLabel1_5_2_2_2 = make<QLabel>(ui_grpPortAudio, "textLabel1_5_2_2_2");
        textLabel1_5_2_2_2->setWordWrap(true);
        vboxLayout6->addWidget(textLabel1_5_2_2_2);
        ui_chkPortAudioMixMultipleChannels =
            make<QCheckBox>(ui_grpPortAudio, "ui_chkPortAudioMixMultipleChannels");
        vboxLayout6->addWidget(ui_chkPortAudioMixMultipleChannels);
        verticalLayout->addWidget(ui_grpPortAudio);

        ui_grpQt = make<QGroupBox>(tabPageCaptureSystem, "ui_grpQt");
        _6 = pageLayout<QVBoxLayout>(ui_grpQt, "_6");
        _7 = layout<QHBoxLayout>("_7");
        textLabel1_10 = make<QLabel>(ui_grpQt, "textLabel1_10");
        _7->addWidget(textLabel1_10);
        ui_cbQtDeviceName = make<QComboBox>(ui_grpQt, "ui_cbQtDeviceName");
        ui_cbQtDeviceName->addItem(QString());
        _7->addWidget(ui_cbQtDeviceName, 1);
        _6->addLayout(_7);
        _8 = layout<QHBoxLayout>("_8");
        textLabel4_5 = make<QLabel>(ui_grpQt, "textLabel4_5");
        _8->addWidget(textLabel4_5);
        horizontalLayout_4 = layout<QHBoxLayout>("horizontalLayout_4");
        ui_spinQtSamplingRate = spin(ui_grpQt, "ui_spinQtSamplingRate", 8000, 96000, 22050);
        horizontalLayout_4->addWidget(ui_spinQtSamplingRate);
        ui_chkQtSamplingRateMax = make<QCheckBox>(ui_grpQt, "ui_chkQtSamplingRateMax");
        horizontalLayout_4->addWidget(ui_chkQtSamplingRateMax);
        _8->addLayout(horizontalLayout_4);
        _6->addLayout(_8);
        textLabel1_5_2_2_4 = make<QLabel>(ui_grpQt, "textLabel1_5_2_2_4");
        textLabel1_5_2_2_4->setWordWrap(true);
        _6->addWidget(textLabel1_5_2_2_4);
        ui_chkQtMixMultipleChannels = make<QCheckBox>(ui_grpQt, "ui_chkQtMixMultipleChannels");
        _6->addWidget(ui_chkQtMixMultipleChannels);
        verticalLayout->addWidget(ui_grpQt);
        // An expanding spacer under the last group keeps the backend groups packed at the top of
        // the page.
        spacerCapture = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        verticalLayout->addItem(spacerCapture);
        tabWidget->addTab(tabPageCaptureSystem, QString());

        // Sound Analysis
        tabPageSoundAnalysis = make<QWidget>(tabWidget, "tabPageSoundAnalysis");
        vboxLayout7 = pageLayout<QVBoxLayout>(tabPageSoundAnalysis, "vboxLayout7");
        hboxLayout14 = layout<QHBoxLayout>("hboxLayout14");
        textLabel1_4 = make<QLabel>(tabPageSoundAnalysis, "textLabel1_4");
        hboxLayout14->addWidget(textLabel1_4);
        // Range, factory value and object name all come from the RefreshTime setting row.
        ui_spinRefreshTime = spin(tabPageSoundAnalysis, Music::Setting::RefreshTime);
        hboxLayout14->addWidget(ui_spinRefreshTime);
        vboxLayout7->addLayout(hboxLayout14);
        hboxLayout15 = layout<QHBoxLayout>("hboxLayout15");
        textLabel7 = make<QLabel>(tabPageSoundAnalysis, "textLabel7");
        hboxLayout15->addWidget(textLabel7);
        vboxLayout8 = layout<QVBoxLayout>("vboxLayout8");
        ui_spinMinHT = spin(tabPageSoundAnalysis, Music::Setting::MinHT);
        vboxLayout8->addWidget(ui_spinMinHT);
        ui_txtMinHT = make<QLabel>(tabPageSoundAnalysis, "ui_txtMinHT");
        // The min and max labels are centered under their spin boxes; no text is set for them in
        // this class.
        ui_txtMinHT->setAlignment(Qt::AlignCenter);
        vboxLayout8->addWidget(ui_txtMinHT);
        hboxLayout15->addLayout(vboxLayout8);
        vboxLayout9 = layout<QVBoxLayout>("vboxLayout9");
        ui_spinMaxHT = spin(tabPageSoundAnalysis, Music::Setting::MaxHT);
        vboxLayout9->addWidget(ui_spinMaxHT);
        ui_txtMaxHT = make<QLabel>(tabPageSoundAnalysis, "ui_txtMaxHT");
        ui_txtMaxHT->setAlignment(Qt::AlignCenter);
        vboxLayout9->addWidget(ui_txtMaxHT);
        hboxLayout15->addLayout(vboxLayout9);
        vboxLayout7->addLayout(hboxLayout15);

        ui_grpRangeFiltering = make<QGroupBox>(tabPageSoundAnalysis, "ui_grpRangeFiltering");
        ui_grpRangeFiltering->setCheckable(true);
        // The group starts checked unless the factory choice word is "none".
        ui_grpRangeFiltering->setChecked(choice(Music::Setting::RangeFilter) != "none");
        vboxLayout10 = pageLayout<QVBoxLayout>(ui_grpRangeFiltering, "vboxLayout10");
        ui_rdRangeFilteringRectangular =
            make<QRadioButton>(ui_grpRangeFiltering, "ui_rdRangeFilteringRectangular");
        // Checked only when the factory word is "rectangular". The FIR button below is disabled,
        // so it cannot be picked here.
        ui_rdRangeFilteringRectangular->setChecked(choice(Music::Setting::RangeFilter) == "rectangular");
        vboxLayout10->addWidget(ui_rdRangeFilteringRectangular);
        ui_rdRangeFilteringFIR = make<QRadioButton>(ui_grpRangeFiltering, "ui_rdRangeFilteringFIR");
        ui_rdRangeFilteringFIR->setEnabled(false);
        vboxLayout10->addWidget(ui_rdRangeFilteringFIR);
        vboxLayout7->addWidget(ui_grpRangeFiltering);

        groupBox7_2_3 = make<QGroupBox>(tabPageSoundAnalysis, "groupBox7_2_3");
        // Rows: 0 detector, 1 volume threshold, 2 window factor, 3 sub-harmonic checkbox with
        // audibility. Column 0 holds labels, column 1 the controls.
        gridLayout = pageLayout<QGridLayout>(groupBox7_2_3, "gridLayout");
        hboxLayout16 = layout<QHBoxLayout>("hboxLayout16");
        // A tick every 6 units along the VolumeThreshold setting's range.
        ui_sldVolumeTreshold =
            slider(groupBox7_2_3, "ui_sldVolumeTreshold", Music::Setting::VolumeThreshold, 6);
        hboxLayout16->addWidget(ui_sldVolumeTreshold);
        ui_spinVolumeTreshold = spin(groupBox7_2_3, Music::Setting::VolumeThreshold);
        hboxLayout16->addWidget(ui_spinVolumeTreshold);
        ui_chkAutoThreshold = make<QCheckBox>(groupBox7_2_3, "ui_chkAutoThreshold");
        // Any nonzero factory value means checked.
        ui_chkAutoThreshold->setChecked(Music::Factory(Music::Setting::AutoThreshold) != 0);
        hboxLayout16->addWidget(ui_chkAutoThreshold);
        gridLayout->addLayout(hboxLayout16, 1, 1);
        hboxLayout17 = layout<QHBoxLayout>("hboxLayout17");
        ui_sldCombedFFTAudibilityRatio =
            slider(groupBox7_2_3, "ui_sldCombedFFTAudibilityRatio", Music::Setting::Audibility, 6);
        // Both audibility controls start disabled, matching the unchecked
        // ui_chkAlgoUseSubHarmTresh, whose toggled signal enables them.
        ui_sldCombedFFTAudibilityRatio->setEnabled(false);
        hboxLayout17->addWidget(ui_sldCombedFFTAudibilityRatio);
        ui_spinCombedFFTAudibilityRatio = spin(groupBox7_2_3, Music::Setting::Audibility);
        ui_spinCombedFFTAudibilityRatio->setEnabled(false);
        hboxLayout17->addWidget(ui_spinCombedFFTAudibilityRatio);
        gridLayout->addLayout(hboxLayout17, 3, 1);
        ui_chkAlgoUseSubHarmTresh = make<QCheckBox>(groupBox7_2_3, "ui_chkAlgoUseSubHarmTresh");
        gridLayout->addWidget(ui_chkAlgoUseSubHarmTresh, 3, 0);
        hboxLayout18 = layout<QHBoxLayout>("hboxLayout18");
        ui_sldWindowSizeFactor =
            slider(groupBox7_2_3, "ui_sldWindowSizeFactor", Music::Setting::WindowFactor, 1);
        // Page Up and Page Down move 10 units, as on the two refinement sliders.
        ui_sldWindowSizeFactor->setPageStep(10);
        hboxLayout18->addWidget(ui_sldWindowSizeFactor);
        ui_spinWindowSizeFactor = spin(groupBox7_2_3, Music::Setting::WindowFactor);
        hboxLayout18->addWidget(ui_spinWindowSizeFactor);
        gridLayout->addLayout(hboxLayout18, 2, 1);
        textLabel1_6 = make<QLabel>(groupBox7_2_3, "textLabel1_6");
        gridLayout->addWidget(textLabel1_6, 2, 0);
        textLabel3_2 = make<QLabel>(groupBox7_2_3, "textLabel3_2");
        gridLayout->addWidget(textLabel3_2, 1, 0);
        ui_lblDetector = make<QLabel>(groupBox7_2_3, "ui_lblDetector");
        gridLayout->addWidget(ui_lblDetector, 0, 0);
        ui_cbDetector = make<QComboBox>(groupBox7_2_3, "ui_cbDetector");
        // One empty item per registered detector. retranslateUi sets the labels in the same order,
        // so an index is a position in Music::Detectors().
        for (size_t i = 0; i < Music::Detectors().size(); ++i)
            ui_cbDetector->addItem(QString());
        // The factory value is the detector's position and must be below Detectors().size().
        ui_cbDetector->setCurrentIndex(int(Music::Factory(Music::Setting::Detector)));
        gridLayout->addWidget(ui_cbDetector, 0, 1);
        vboxLayout7->addWidget(groupBox7_2_3);

        up_grpFreqRefinement = make<QGroupBox>(tabPageSoundAnalysis, "up_grpFreqRefinement");
        up_grpFreqRefinement->setCheckable(true);
        // Checked unless the factory word is "none".
        up_grpFreqRefinement->setChecked(choice(Music::Setting::Refinement) != "none");
        gridLayout1 = pageLayout<QGridLayout>(up_grpFreqRefinement, "gridLayout1");
        ui_rdUseFreqRefinement = make<QRadioButton>(up_grpFreqRefinement, "ui_rdUseFreqRefinement");
        gridLayout1->addWidget(ui_rdUseFreqRefinement, 1, 0);
        ui_rdUseTimeRefinement = make<QRadioButton>(up_grpFreqRefinement, "ui_rdUseTimeRefinement");
        // The radios are exclusive. The time radio is checked for every factory word other than
        // "frequency", "none" included, so one of the two is always set even while the group is
        // unchecked.
        ui_rdUseTimeRefinement->setChecked(choice(Music::Setting::Refinement) != "frequency");
        ui_rdUseFreqRefinement->setChecked(choice(Music::Setting::Refinement) == "frequency");
        // Grid row 0 is the time method with its period controls, row 1 the frequency method with
        // its harmonic controls.
        gridLayout1->addWidget(ui_rdUseTimeRefinement, 0, 0);
        hboxLayout19 = layout<QHBoxLayout>("hboxLayout19");
        ui_sldTimeRefinMaxPeriod =
            slider(up_grpFreqRefinement, "ui_sldTimeRefinMaxPeriod", Music::Setting::Periods, 8);
        ui_sldTimeRefinMaxPeriod->setPageStep(10);
        hboxLayout19->addWidget(ui_sldTimeRefinMaxPeriod);
        ui_spinTimeRefinMaxPeriod = spin(up_grpFreqRefinement, Music::Setting::Periods);
        hboxLayout19->addWidget(ui_spinTimeRefinMaxPeriod);
        gridLayout1->addLayout(hboxLayout19, 0, 1);
        hboxLayout20 = layout<QHBoxLayout>("hboxLayout20");
        ui_sldFreqRefinMaxHarm =
            slider(up_grpFreqRefinement, "ui_sldFreqRefinMaxHarm", Music::Setting::Harmonics, 8);
        ui_sldFreqRefinMaxHarm->setPageStep(10);
        hboxLayout20->addWidget(ui_sldFreqRefinMaxHarm);
        ui_spinFreqRefinMaxHarm = spin(up_grpFreqRefinement, Music::Setting::Harmonics);
        hboxLayout20->addWidget(ui_spinFreqRefinMaxHarm);
        gridLayout1->addLayout(hboxLayout20, 1, 1);
        vboxLayout7->addWidget(up_grpFreqRefinement);

        ui_grpQuantizer = make<QGroupBox>(tabPageSoundAnalysis, "ui_grpQuantizer");
        ui_grpQuantizer->setCheckable(true);
        // Nonzero factory value means checked; the group holds only the latency spin box.
        ui_grpQuantizer->setChecked(Music::Factory(Music::Setting::Quantizer) != 0);
        vboxLayout11 = pageLayout<QVBoxLayout>(ui_grpQuantizer, "vboxLayout11");
        hboxLayout21 = layout<QHBoxLayout>("hboxLayout21");
        textLabel1_3 = make<QLabel>(ui_grpQuantizer, "textLabel1_3");
        hboxLayout21->addWidget(textLabel1_3);
        ui_spinErrorLatency = spin(ui_grpQuantizer, Music::Setting::Latency);
        hboxLayout21->addWidget(ui_spinErrorLatency);
        vboxLayout11->addLayout(hboxLayout21);
        vboxLayout7->addWidget(ui_grpQuantizer);
        spacerAnalysis = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
        vboxLayout7->addItem(spacerAnalysis);
        tabWidget->addTab(tabPageSoundAnalysis, QString());
        // Added to the top layout after its three pages, and before the button row.
        vboxLayout->addWidget(tabWidget);

        // Buttons
        hboxLayout22 = layout<QHBoxLayout>("hboxLayout22");
        ui_btnRestoreFactorySettings = make<QPushButton>(d, "ui_btnRestoreFactorySettings");
        hboxLayout22->addWidget(ui_btnRestoreFactorySettings);
        spacerButtons = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        hboxLayout22->addItem(spacerButtons);
        buttonOk = make<QPushButton>(d, "buttonOk");
        // With autoDefault, a button becomes the default while it has focus, so Enter presses the
        // focused OK or Cancel.
        buttonOk->setAutoDefault(true);
        hboxLayout22->addWidget(buttonOk);
        buttonCancel = make<QPushButton>(d, "buttonCancel");
        buttonCancel->setAutoDefault(true);
        hboxLayout22->addWidget(buttonCancel);
        vboxLayout->addLayout(hboxLayout22);

        // Sets all texts before the connections below. Its setItemText calls expect the
        // placeholder items added above.
        retranslateUi(d);

        // String-based SIGNAL and SLOT connections are checked only at run time: a mistyped
        // signature prints a warning and connects nothing.
        QObject::connect(buttonOk, SIGNAL(clicked()), d, SLOT(accept()));
        QObject::connect(buttonCancel, SIGNAL(clicked()), d, SLOT(reject()));
        // "set to max" checked means setDisabled(true) on the rate box. The same pattern follows
        // for PortAudio and OSS.
        QObject::connect(ui_chkALSASamplingRateMax, SIGNAL(toggled(bool)), ui_spinALSASamplingRate,
                         SLOT(setDisabled(bool)));
        QObject::connect(ui_chkJACKAutoConnect, SIGNAL(toggled(bool)), ui_txtJACKSourcePort,
                         SLOT(setEnabled(bool)));
        QObject::connect(ui_chkPortAudioSamplingRateMax, SIGNAL(toggled(bool)), ui_spinPortAudioSamplingRate,
                         SLOT(setDisabled(bool)));
        QObject::connect(ui_chkOSSSamplingRateMax, SIGNAL(toggled(bool)), ui_spinOSSSamplingRate,
                         SLOT(setDisabled(bool)));
        // pair() links both ways without looping: setValue emits valueChanged only when the value
        // changes, so each edit crosses once and stops.
        pair(ui_sldCombedFFTAudibilityRatio, ui_spinCombedFFTAudibilityRatio);
        pair(ui_sldVolumeTreshold, ui_spinVolumeTreshold);
        // Both audibility controls follow the checkbox's state directly.
        QObject::connect(ui_chkAlgoUseSubHarmTresh, SIGNAL(toggled(bool)), ui_spinCombedFFTAudibilityRatio,
                         SLOT(setEnabled(bool)));
        QObject::connect(ui_chkAlgoUseSubHarmTresh, SIGNAL(toggled(bool)), ui_sldCombedFFTAudibilityRatio,
                         SLOT(setEnabled(bool)));
        pair(ui_sldFreqRefinMaxHarm, ui_spinFreqRefinMaxHarm);
        pair(ui_sldWindowSizeFactor, ui_spinWindowSizeFactor);
        pair(ui_sldTimeRefinMaxPeriod, ui_spinTimeRefinMaxPeriod);

        // The dialog opens on the General tab whatever page was built last.
        tabWidget->setCurrentIndex(0);
        // Makes OK the button Enter activates when no autoDefault button has focus.
        buttonOk->setDefault(true);

        // Matches the dialog's slots to child signals by object name, so it has to run after every
        // name above is set.
        QMetaObject::connectSlotsByName(d);
    }

    // Sets the title, labels, item texts and tips. Every string goes through translate with the
    // "ConfigForm" context, so translations are looked up under that context and source text.
    void retranslateUi(QDialog* d)
    {
        d->setWindowTitle(QCoreApplication::translate("ConfigForm", "Configuration"));

        ui_chkFullScreen->setText(QCoreApplication::translate("ConfigForm", "Start in full-screen"));
        // tip() sets the same text as both tooltip and What's This help.
        tip(ui_chkFullScreen,
            QCoreApplication::translate("ConfigForm", "Raise the window to the whole screen when the program "
                                                      "is started\n(You can also use the shortcut 'f')."));
        ui_chkAutoSaveOnExit->setText(
            QCoreApplication::translate("ConfigForm", "Auto-save configuration and layout on exit"));
        textLabel1_7_1->setText(QCoreApplication::translate("ConfigForm", "Tuning scale"));
        const QString tuning_tip =
            QCoreApplication::translate("ConfigForm", "The used tuning scale to determine note frequency "
                                                      "values. Useful for tuning historic intruments.");
        tip(textLabel1_7_1, tuning_tip);
        tip(ui_cbTuning, tuning_tip);
        // Item order is the tuning index, and index 0 keeps the temperament-key combo disabled.
        ui_cbTuning->setItemText(0, QCoreApplication::translate("ConfigForm", "Chromatic"));
        ui_cbTuning->setItemText(1, QCoreApplication::translate("ConfigForm", "Werckmeister III"));
        ui_cbTuning->setItemText(2, QCoreApplication::translate("ConfigForm", "Kirnberger III"));
        ui_cbTuning->setItemText(3, QCoreApplication::translate("ConfigForm", "Diatonic"));
        ui_cbTuning->setItemText(4, QCoreApplication::translate("ConfigForm", "Meantone (1/4)"));
        textLabelTemperamentKey->setText(QCoreApplication::translate("ConfigForm", "in the key of"));
        const QString key_tip = QCoreApplication::translate(
            "ConfigForm", "The key the temperament is taken in: its intervals from C become those from this "
                          "note. A4 keeps the tuning frequency in every key.");
        tip(textLabelTemperamentKey, key_tip);
        tip(ui_cbTemperamentKey, key_tip);
        textLabelReference->setText(QCoreApplication::translate("ConfigForm", "Tuning frequency"));
        ui_spinReference->setSuffix(QCoreApplication::translate("ConfigForm", " Hz"));
        tip(ui_spinReference,
            QCoreApplication::translate("ConfigForm", "The frequency of A4, to the hundredth "
                                                      "of a hertz. Cancel keeps the one in force."));
        ui_btnAFromNote->setText(QCoreApplication::translate("ConfigForm", "Set A from note"));
        tip(ui_btnAFromNote, QCoreApplication::translate(
                                 "ConfigForm", "Play one note and hold it for about three seconds: the "
                                               "tuning frequency is set so that this note is in tune in "
                                               "the chosen temperament. Click again to stop."));
        textLabel1_7->setText(QCoreApplication::translate("ConfigForm", "Transposition"));
        textLabel3_3->setText(QCoreApplication::translate("ConfigForm", "Note names"));
        const QString names_tip = QCoreApplication::translate(
            "ConfigForm",
            "Use localized note names. e.g.:\nanglo-saxon: C D E F G A B\nlatin: Do Re Mi Fa Sol La Si");
        tip(textLabel3_3, names_tip);
        tip(ui_cbNotesName, names_tip);
        // Order is the stored index: 0 Anglo-Saxon through 4 Byzantine.
        ui_cbNotesName->setItemText(0, QCoreApplication::translate("ConfigForm", "Anglo-Saxon"));
        ui_cbNotesName->setItemText(1, QCoreApplication::translate("ConfigForm", "Latin"));
        ui_cbNotesName->setItemText(2, QCoreApplication::translate("ConfigForm", "German"));
        ui_cbNotesName->setItemText(3, QCoreApplication::translate("ConfigForm", "Hindustani"));
        ui_cbNotesName->setItemText(4, QCoreApplication::translate("ConfigForm", "Byzantine"));
        textLabel1_5->setText(QCoreApplication::translate(
            "ConfigForm",
            "<p><b>To get more options, right-click every view to show up their properties!</b></p>"));
        tabWidget->setTabText(tabWidget->indexOf(tabPageGeneral),
                              QCoreApplication::translate("ConfigForm", "General"));

        ui_lblSelectedCaptureSystem->setText(QCoreApplication::translate("ConfigForm", "The capture system"));
        tip(ui_lblSelectedCaptureSystem,
            QCoreApplication::translate("ConfigForm",
                                        "The capture system (e.g. JACK, ALSA, OSS, PortAudio)"));
        tip(ui_cbTransports,
            QCoreApplication::translate("ConfigForm",
                                        "Selected the capture system (e.g. JACK, ALSA, OSS, PortAudio)"));
        const QString detect_tip = QCoreApplication::translate(
            "ConfigForm", "Auto detect a working capture system at ORFE startup.");
        ui_chkAutoDetect->setText(
            QCoreApplication::translate("ConfigForm", "Auto-detect an available capture system at startup"));
        tip(ui_chkAutoDetect, detect_tip);
        ui_btnAutoDetect->setText(QCoreApplication::translate("ConfigForm", "Auto detect now"));
        tip(ui_btnAutoDetect, detect_tip);

        ui_grpJACK->setTitle(QCoreApplication::translate("ConfigForm", "JACK"));
        textLabel1->setText(QCoreApplication::translate("ConfigForm", "Client name"));
        const QString client_tip = QCoreApplication::translate(
            "ConfigForm", "The name of this ORFE instance in the JACK connections.");
        tip(textLabel1, client_tip);
        // A translatable string, so a translation could change the name shown in the disabled
        // field.
        lineEdit7->setText(QCoreApplication::translate("ConfigForm", "orfe"));
        tip(lineEdit7, client_tip);
        ui_chkJACKAutoConnect->setText(
            QCoreApplication::translate("ConfigForm", "automatically connect to\u2026"));
        const QString connect_tip = QCoreApplication::translate(
            "ConfigForm",
            "Automatically connect ORFE to the following source at startup (e.g. alsa_pcm:capture_1)");
        tip(ui_chkJACKAutoConnect, connect_tip);
        tip(ui_txtJACKSourcePort, connect_tip);
        textLabel3->setText(QCoreApplication::translate("ConfigForm", "JACK sampling rate"));
        const QString jack_rate_tip =
            QCoreApplication::translate("ConfigForm", "Sampling rate of the JACK server");
        tip(textLabel3, jack_rate_tip);
        tip(ui_lblJACKSamplingRate, jack_rate_tip);
        ui_chkJACKReferenceToPlayback->setText(
            QCoreApplication::translate("ConfigForm", "Play the reference tone on the system's speakers"));
        tip(ui_chkJACKReferenceToPlayback,
            QCoreApplication::translate("ConfigForm", "Connects orfe:reference to the first two playback ports "
                                                      "when the capture starts; otherwise connect it by hand."));

        ui_grpPulse->setTitle(QCoreApplication::translate("ConfigForm", "PulseAudio"));
        textLabelPulseSource->setText(QCoreApplication::translate("ConfigForm", "Source"));
        const QString pulse_source_tip = QCoreApplication::translate(
            "ConfigForm", "The sound server's source to record from; \"default\" follows the input chosen "
                          "on the desktop.");
        tip(textLabelPulseSource, pulse_source_tip);
        ui_cbPulseSource->setItemText(0, QCoreApplication::translate("ConfigForm", "default"));
        tip(ui_cbPulseSource, pulse_source_tip);
        textLabelPulseRate->setText(QCoreApplication::translate("ConfigForm", "Sampling rate"));
        const QString pulse_rate_tip =
            QCoreApplication::translate("ConfigForm", "Sampling rate of the sound server");
        tip(textLabelPulseRate, pulse_rate_tip);
        tip(ui_lblPulseSamplingRate, pulse_rate_tip);

        // Shared texts, translated once and reused by all four sampling-rate rows below.
        const QString rate_text = QCoreApplication::translate("ConfigForm", "Sampling rate");
        const QString rate_tip = QCoreApplication::translate(
            "ConfigForm", "The chosen sampling rate.\nDo not use a too big sampling rate. "
                          "22050Hz should be enough in most cases.");
        const QString max_text = QCoreApplication::translate("ConfigForm", "set to max");
        const QString max_tip =
            QCoreApplication::translate("ConfigForm", "Set the sampling rate to the maximum possible value.");
        const QString rate_note = QCoreApplication::translate(
            "ConfigForm",
            "Do not use a too big sampling rate. 22050Hz should be largely enough in most cases.");
        const QString mix_text = QCoreApplication::translate(
            "ConfigForm",
            "Mix channels if there are multiple (if unchecked, the first channel will be used)");
        const QString device_text = QCoreApplication::translate("ConfigForm", "Device name");

        ui_grpALSA->setTitle(QCoreApplication::translate("ConfigForm", "ALSA"));
        textLabel1_2->setText(device_text);
        const QString alsa_tip =
            QCoreApplication::translate("ConfigForm", "The name of the ALSA device to use.");
        tip(textLabel1_2, alsa_tip);
        ui_txtALSAPCMName->setText(QCoreApplication::translate("ConfigForm", "default"));
        tip(ui_txtALSAPCMName, alsa_tip);
        // rateRow sets the label text and puts rate_tip on both the label and the spin box; the
        // max checkbox gets its own text and tip.
        rateRow(textLabel4, ui_spinALSASamplingRate, ui_chkALSASamplingRateMax, rate_text, rate_tip, max_text,
                max_tip);
        textLabel1_5_2_2->setText(rate_note);
        ui_chkALSAMixMultipleChannels->setText(mix_text);

        ui_grpOSS->setTitle(QCoreApplication::translate("ConfigForm", "OSS"));
        textLabel1_2_2->setText(device_text);
        const QString oss_tip =
            QCoreApplication::translate("ConfigForm", "The name of the OSS device to connect to");
        tip(textLabel1_2_2, oss_tip);
        ui_txtOSSPCMName->setText(QCoreApplication::translate("ConfigForm", "/dev/dsp"));
        tip(ui_txtOSSPCMName, oss_tip);
        rateRow(textLabel4_3, ui_spinOSSSamplingRate, ui_chkOSSSamplingRateMax, rate_text, rate_tip, max_text,
                max_tip);
        textLabel1_5_2->setText(rate_note);
        ui_chkOSSMixMultipleChannels->setText(mix_text);

        const QString pa_tip =
            QCoreApplication::translate("ConfigForm", "The name of the PortAudio device to connect to");
        ui_grpPortAudio->setTitle(QCoreApplication::translate("ConfigForm", "PortAudio"));
        textLabel1_8->setText(device_text);
        tip(textLabel1_8, pa_tip);
        ui_cbPortAudioDeviceName->setItemText(0, QCoreApplication::translate("ConfigForm", "default"));
        tip(ui_cbPortAudioDeviceName, pa_tip);
        rateRow(textLabel4_2, ui_spinPortAudioSamplingRate, ui_chkPortAudioSamplingRateMax, rate_text,
                rate_tip, max_text, max_tip);
        textLabel1_5_2_2_2->setText(rate_note);
        ui_chkPortAudioMixMultipleChannels->setText(mix_text);

        ui_grpQt->setTitle(QCoreApplication::translate("ConfigForm", "Qt"));
        textLabel1_10->setText(device_text);
        tip(textLabel1_10, pa_tip);
        ui_cbQtDeviceName->setItemText(0, QCoreApplication::translate("ConfigForm", "default"));
        tip(ui_cbQtDeviceName, pa_tip);
        rateRow(textLabel4_5, ui_spinQtSamplingRate, ui_chkQtSamplingRateMax, rate_text, rate_tip, max_text,
                max_tip);
        textLabel1_5_2_2_4->setText(rate_note);
        ui_chkQtMixMultipleChannels->setText(mix_text);
        tabWidget->setTabText(tabWidget->indexOf(tabPageCaptureSystem),
                              QCoreApplication::translate("ConfigForm", "Capture System"));

        textLabel1_4->setText(QCoreApplication::translate("ConfigForm", "Refresh time"));
        const QString refresh_tip = QCoreApplication::translate(
            "ConfigForm", "Time between each sound analysis.\nCan be increased to get "
                          "less CPU usage (but less temporal precision).");
        tip(textLabel1_4, refresh_tip);
        ui_spinRefreshTime->setSuffix(QCoreApplication::translate("ConfigForm", " ms"));
        tip(ui_spinRefreshTime, refresh_tip);
        textLabel7->setText(QCoreApplication::translate("ConfigForm", "Notes range"));

        ui_grpRangeFiltering->setTitle(QCoreApplication::translate("ConfigForm", "Notes range filtering"));
        tip(ui_grpRangeFiltering,
            QCoreApplication::translate("ConfigForm",
                                        "Filter the sound below the lowest semitone and above the "
                                        "highest semitone to avoid artefacts and noises in all the "
                                        "following steps of the sound analysis."));
        ui_rdRangeFilteringRectangular->setText(
            QCoreApplication::translate("ConfigForm", "Rectangular filter: bad precision, but very fast"));
        ui_rdRangeFilteringFIR->setText(QCoreApplication::translate(
            "ConfigForm", "FIR filter: good precision, but more costly in CPU usage"));

        groupBox7_2_3->setTitle(QCoreApplication::translate("ConfigForm", "Algorithm"));
        tip(groupBox7_2_3, QCoreApplication::translate("ConfigForm", "Algorithm settings"));
        textLabel3_2->setText(QCoreApplication::translate("ConfigForm", "Volume threshold"));
        const QString volume_tip =
            QCoreApplication::translate("ConfigForm", "Ignore all sounds with volume below this threshold "
                                                      "[dB]\n(Shown as a red line in various views)");
        tip(textLabel3_2, volume_tip);
        tip(ui_sldVolumeTreshold, volume_tip);
        tip(ui_spinVolumeTreshold, volume_tip);
        ui_spinVolumeTreshold->setSuffix(QCoreApplication::translate("ConfigForm", " dB"));
        ui_chkAutoThreshold->setText(QCoreApplication::translate("ConfigForm", "Auto"));
        tip(ui_chkAutoThreshold,
            QCoreApplication::translate("ConfigForm", "Set the threshold from the noise floor: 10 dB above the "
                                                      "quietest level without a note of the last 3 seconds, "
                                                      "between -60 and -40 dB."));
        ui_lblDetector->setText(QCoreApplication::translate("ConfigForm", "Detector"));
        // translate takes each detector's label as its source text, so a translation must key on
        // those exact label strings.
        for (size_t i = 0; i < Music::Detectors().size(); ++i)
            ui_cbDetector->setItemText(
                int(i), QCoreApplication::translate("ConfigForm", Music::Detectors()[i].label));
        const QString detector_tip = QCoreApplication::translate(
            "ConfigForm",
            "Combed spectrum: the classic detector, the lightest on the processor.\nPartials: finds the "
            "period by autocorrelation, then measures and fits the partials: fewer octave errors on "
            "wind and brass,\na steady reading to a fraction of a cent, and the first partial of "
            "stretched (piano) tones. It refines its own estimate: the refinement below is not used.");
        tip(ui_lblDetector, detector_tip);
        tip(ui_cbDetector, detector_tip);
        textLabel1_6->setText(QCoreApplication::translate("ConfigForm", "Window size factor"));
        const QString window_tip =
            QCoreApplication::translate("ConfigForm", "Factor defining the window size (from the lowest "
                                                      "possible period defined by the notes range).\nThe "
                                                      "bigger this factor, the more stable the analysis. "
                                                      "However, by increasing this factor, ORFE will need "
                                                      "more CPU and will react slower to sound changes.");
        tip(textLabel1_6, window_tip);
        tip(ui_sldWindowSizeFactor, window_tip);
        tip(ui_spinWindowSizeFactor, window_tip);
        ui_chkAlgoUseSubHarmTresh->setText(
            QCoreApplication::translate("ConfigForm", "Use sub-harmonic audibility threshold"));
        const QString subharm_tip = QCoreApplication::translate(
            "ConfigForm",
            "Ignore weak sub-harmonics.\nThis threshold is defined between two neighbors frequency "
            "components.\nPrevents underestimation errors.");
        tip(ui_chkAlgoUseSubHarmTresh, subharm_tip);
        tip(ui_sldCombedFFTAudibilityRatio, subharm_tip);
        tip(ui_spinCombedFFTAudibilityRatio, subharm_tip);
        ui_spinCombedFFTAudibilityRatio->setSuffix(QCoreApplication::translate("ConfigForm", " dB"));

        up_grpFreqRefinement->setTitle(QCoreApplication::translate("ConfigForm", "Frequency refinement"));
        tip(up_grpFreqRefinement, QCoreApplication::translate("ConfigForm", "Frequency refinement settings"));
        ui_rdUseTimeRefinement->setText(
            QCoreApplication::translate("ConfigForm", "Maximum number of periods"));
        const QString time_tip = QCoreApplication::translate(
            "ConfigForm",
            "Use a refinement method in time domain: compute the mean of various period lengths (the "
            "option allows to chose the number of periods to use).");
        tip(ui_rdUseTimeRefinement, time_tip);
        tip(ui_sldTimeRefinMaxPeriod, time_tip);
        tip(ui_spinTimeRefinMaxPeriod, time_tip);
        ui_rdUseFreqRefinement->setText(
            QCoreApplication::translate("ConfigForm", "Maximum number of harmonics"));
        const QString freq_tip = QCoreApplication::translate(
            "ConfigForm",
            "Use a refinement method in frequency domain: compute the mean of the quasi-harmonic "
            "related spectral peaks (the option allows to chose the number of harmonics to use).");
        tip(ui_rdUseFreqRefinement, freq_tip);
        tip(ui_sldFreqRefinMaxHarm, freq_tip);
        // The spin box gets a tip of its own; the radio and slider share freq_tip.
        tip(ui_spinFreqRefinMaxHarm,
            QCoreApplication::translate("ConfigForm",
                                        "Frequency domain fundamental refinement:\nmean of the "
                                        "fundamental relative frequencies of the harmonics.\nChoose "
                                        "the number of harmonics to use."));

        ui_grpQuantizer->setTitle(QCoreApplication::translate("ConfigForm", "Quantizer"));
        tip(ui_grpQuantizer, QCoreApplication::translate("ConfigForm", "Quantizer settings"));
        textLabel1_3->setText(QCoreApplication::translate("ConfigForm", "Latency"));
        const QString latency_tip = QCoreApplication::translate(
            "ConfigForm",
            "Quantize the analysis results: ignore frequency jumps, fill gaps, ignore short notes.\nThe "
            "smaller the value, the faster the tuner. However, by decreasing the value, the computed "
            "frequency will be more unstable.");
        tip(textLabel1_3, latency_tip);
        ui_spinErrorLatency->setSuffix(QCoreApplication::translate("ConfigForm", " ms"));
        tip(ui_spinErrorLatency, latency_tip);
        tabWidget->setTabText(tabWidget->indexOf(tabPageSoundAnalysis),
                              QCoreApplication::translate("ConfigForm", "Sound Analysis"));

        // "&" marks the mnemonic: Alt+F presses this button. Likewise &OK and &Cancel give Alt+O
        // and Alt+C.
        ui_btnRestoreFactorySettings->setText(
            QCoreApplication::translate("ConfigForm", "Restore &factory settings"));
        tip(ui_btnRestoreFactorySettings,
            QCoreApplication::translate(
                "ConfigForm", "Restore settings as if you just installed ORFE (requires to restart ORFE)."));
        buttonOk->setText(QCoreApplication::translate("ConfigForm", "&OK"));
        tip(buttonOk, QCoreApplication::translate(
                          "ConfigForm", "Use these settings and quit the configuration panel (it is "
                                        "required to click on the \"Save settings\" button to "
                                        "permanently keep these settings for each ORFE start)"));
        buttonCancel->setText(QCoreApplication::translate("ConfigForm", "&Cancel"));
        tip(buttonCancel, QCoreApplication::translate(
                              "ConfigForm", "Discard any changes and quit the configuration panel"));
    }

private:
    // Creates a W owned by parent and sets its object name, which the dialog's name-based slot
    // matching relies on.
    template <class W> static W* make(QWidget* parent, const char* name)
    {
        auto* widget = new W(parent);
        widget->setObjectName(QString::fromUtf8(name));
        return widget;
    }

    // A nested layout: spacing 6, no margins of its own.
    template <class L> static L* layout(const char* name)
    {
        // No parent: the caller must add it to another layout, or it is never shown or freed with
        // the dialog.
        auto* l = new L();
        l->setObjectName(QString::fromUtf8(name));
        l->setSpacing(6);
        return l;
    }

    // The top layout of a tab page or a group box: spacing 6, margins 11.
    template <class L> static L* pageLayout(QWidget* owner, const char* name)
    {
        // Passing owner installs the layout on that widget, so a widget can take only one
        // pageLayout.
        auto* l = new L(owner);
        l->setObjectName(QString::fromUtf8(name));
        l->setSpacing(6);
        l->setContentsMargins(11, 11, 11, 11);
        return l;
    }

    // Fixed range and starting value, for controls without a settings row.
    static QSpinBox* spin(QWidget* parent, const char* name, int min, int max, int value)
    {
        auto* s = make<QSpinBox>(parent, name);
        s->setRange(min, max);
        s->setValue(value);
        return s;
    }

    // A spin box with the key, range and factory value of an analysis setting.
    static QSpinBox* spin(QWidget* parent, Music::Setting id)
    {
        // min, max and factory are cut with int(), which truncates toward zero: a row min of -0.5
        // would give a range starting at 0.
        const Music::SettingRow& s = Music::Row(id);
        return spin(parent, s.key, int(s.min), int(s.max), int(s.factory));
    }

    // The factory choice of an analysis setting, as its command-line word.
    static const std::string& choice(Music::Setting id)
    {
        const Music::SettingRow& s = Music::Row(id);
        // The factory value, cast to size_t, indexes the row's choice words, so it must be a valid
        // index into choices.
        return s.choices[size_t(s.factory)];
    }

    static QSlider* slider(QWidget* parent, const char* name, Music::Setting id, int tick_interval)
    {
        const Music::SettingRow& s = Music::Row(id);
        // Same int() truncation as the setting-based spin(), so a slider and its paired spin box
        // share range and start.
        return slider(parent, name, int(s.min), int(s.max), int(s.factory), tick_interval);
    }

    static QSlider* slider(QWidget* parent, const char* name, int min, int max, int value, int tick_interval)
    {
        auto* s = make<QSlider>(parent, name);
        s->setOrientation(Qt::Horizontal);
        s->setRange(min, max);
        s->setValue(value);
        // Ticks below the groove, spaced by tick_interval in value units.
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(tick_interval);
        return s;
    }

    // A slider and its spin box follow each other: one connection each way.
    static void pair(QSlider* slider, QSpinBox* spin)
    {
        // Either widget's change reaches the other. The loop ends because the echoed setValue
        // finds the value already equal.
        QObject::connect(slider, SIGNAL(valueChanged(int)), spin, SLOT(setValue(int)));
        QObject::connect(spin, SIGNAL(valueChanged(int)), slider, SLOT(setValue(int)));
    }

    static void tip(QWidget* widget, const QString& text)
    {
        // Both get the same text: the hover tooltip and the What's This help.
        widget->setToolTip(text);
        widget->setWhatsThis(text);
    }

    // Fills one sampling-rate row's texts; the tips and texts are passed in so the four backends
    // share them.
    static void rateRow(QLabel* label, QSpinBox* spin, QCheckBox* max, const QString& rate_text,
                        const QString& rate_tip, const QString& max_text, const QString& max_tip)
    {
        label->setText(rate_text);
        tip(label, rate_tip);
        tip(spin, rate_tip);
        max->setText(max_text);
        tip(max, max_tip);
    }
};

namespace Ui {
// Adds nothing; it makes the layout class usable under the Ui namespace name.
class ConfigForm : public Ui_ConfigForm
{
};
} // namespace Ui

#endif
