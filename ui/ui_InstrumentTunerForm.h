/*
 * Builds the tuner main window's widget tree and the empty layouts that the window later fills,
 * then wires the window's controls to slots on that window. setupUi must run once before anything
 * else: it creates every action, widget, layout and toolbar, then calls retranslateUi to set texts
 * and shortcuts, then makes the signal connections. Widgets and actions take the window or its
 * central widget as Qt parent. Layouts are created without a parent and become owned when added to
 * a parent layout. The ranges and start values of both spin boxes come from the Music settings
 * schema rows.
 */
#ifndef UI_INSTRUMENTTUNERFORM_H
#define UI_INSTRUMENTTUNERFORM_H

// Static layout of the main window: actions, toolbars, the nested layouts that
// the window fills with its views, the reference frequency controls and the
// read-outs of the analysis. Written by hand in the shape uic would produce, so
// that the member order and the order of the connections are under our control.

#include <QtCore/QCoreApplication>
#include <QtCore/QVariant>
#include <QtGui/QIcon>
#include <QtWidgets/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLCDNumber>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QWidget>

#include "Music/SettingsSchema.h"

// Every member is a raw pointer that only setupUi assigns. Until it runs they hold no valid value,
// so no member may be read and retranslateUi must not be called first. The pointers do not own
// anything: deletion follows the Qt parent of each object.
class Ui_InstrumentTunerForm
{
public:
    // Checkable, and its toggled(bool) signal drives the window's pause slot, so the checked state
    // is the paused state.
    QAction* pauseAction;
    QAction* configAction;
    QAction* saveSettingsAction;
    QAction* helpAboutAction;
    QWidget* centralwidget;
    QVBoxLayout* vboxLayout;
    QHBoxLayout* hboxLayout;
    QVBoxLayout* vboxLayout1;
    // Top of the left column, followed in order by the keep-button row, then the sample, formants
    // and FT layouts.
    QVBoxLayout* ui_graphLayout;
    QHBoxLayout* hboxLayout1;
    QPushButton* ui_btnKeepErrorHistory;
    QVBoxLayout* vboxLayout2;
    QHBoxLayout* ui_errorLayout;
    QVBoxLayout* ui_volumeLayout;
    QVBoxLayout* ui_sampleLayout;
    QVBoxLayout* ui_formantsLayout;
    QVBoxLayout* ui_FT;
    QVBoxLayout* ui_rightLayout;
    QProgressBar* ui_pgbVolume;
    QLabel* ui_lblSoundStability;
    QVBoxLayout* vboxLayout3;
    QHBoxLayout* hboxLayout2;
    QLabel* textLabel8;
    QSpinBox* ui_spinAFreq;
    QHBoxLayout* hboxLayout3;
    QLabel* ui_lblA3Offset;
    QSpinBox* ui_spinA3Offset;
    QVBoxLayout* ui_dialTuneLayout;
    QLCDNumber* ui_txtFreq;
    QHBoxLayout* hboxLayout4;
    QLabel* ui_txtNote;
    QLCDNumber* ui_txtNoteFreq;
    QVBoxLayout* ui_microtonalLayout;
    QToolBar* ui_tbViews;
    QToolBar* ui_tbButtons;
    // The instrument chosen and its strings (filled by the window).
    QToolBar* ui_tbInstrument;
    QHBoxLayout* ui_stringsLayout;
    // Beside the note name: the error of the note held in cents, signed. Its
    // size, and the note name's, follow the window's (set by the window).
    QLabel* ui_txtCents;

    // The slot names given as strings below must exist on w's class. A string connection to a
    // missing slot is only reported at run time, with a warning, and connect returns false.
    void setupUi(QMainWindow* w)
    {
        // Only names the window when the caller has not already done so, so a name set beforehand
        // is kept.
        if (w->objectName().isEmpty()) w->setObjectName(QString::fromUtf8("InstrumentTunerForm"));
        w->resize(532, 448);
        w->setWindowIcon(QIcon(QString::fromUtf8(":/orfe/ui/images/orfe.svg")));

        // Parented to w, so each action lives as long as the window. pauseAction starts unchecked,
        // so its first toggle sends true.
        pauseAction = new QAction(w);
        pauseAction->setObjectName(QString::fromUtf8("pauseAction"));
        pauseAction->setIcon(QIcon(QString::fromUtf8(":/orfe/ui/images/pause.svg")));
        pauseAction->setCheckable(true);
        pauseAction->setChecked(false);
        configAction = new QAction(w);
        configAction->setObjectName(QString::fromUtf8("configAction"));
        configAction->setIcon(QIcon(QString::fromUtf8(":/orfe/ui/images/settings.svg")));
        saveSettingsAction = new QAction(w);
        saveSettingsAction->setObjectName(QString::fromUtf8("saveSettingsAction"));
        saveSettingsAction->setIcon(QIcon(QString::fromUtf8(":/orfe/ui/images/save.svg")));
        helpAboutAction = new QAction(w);
        helpAboutAction->setObjectName(QString::fromUtf8("helpAboutAction"));
        helpAboutAction->setIcon(QIcon(QString::fromUtf8(":/orfe/ui/images/about.svg")));

        centralwidget = new QWidget(w);
        centralwidget->setObjectName(QString::fromUtf8("centralwidget"));
        // The one layout built with a widget parent: it becomes centralwidget's layout. Every
        // other layout reaches the widget tree through addLayout.
        vboxLayout = new QVBoxLayout(centralwidget);
        vboxLayout->setObjectName(QString::fromUtf8("vboxLayout"));
        vboxLayout->setSpacing(6);
        vboxLayout->setContentsMargins(11, 11, 11, 11);
        // Splits the window into the left column vboxLayout1 and the right column ui_rightLayout.
        hboxLayout = newLayout<QHBoxLayout>("hboxLayout");
        vboxLayout1 = newLayout<QVBoxLayout>("vboxLayout1");
        ui_graphLayout = newLayout<QVBoxLayout>("ui_graphLayout");
        vboxLayout1->addLayout(ui_graphLayout);
        hboxLayout1 = newLayout<QHBoxLayout>("hboxLayout1");

        ui_btnKeepErrorHistory = new QPushButton(centralwidget);
        ui_btnKeepErrorHistory->setObjectName(QString::fromUtf8("ui_btnKeepErrorHistory"));
        // The 20-pixel width is meant for the one-letter-per-line text set in retranslateUi.
        // NoFocus keeps clicks from taking keyboard focus. The checked state is the keep flag and
        // starts off.
        ui_btnKeepErrorHistory->setMaximumWidth(20);
        ui_btnKeepErrorHistory->setFocusPolicy(Qt::NoFocus);
        ui_btnKeepErrorHistory->setCheckable(true);
        ui_btnKeepErrorHistory->setChecked(false);
        hboxLayout1->addWidget(ui_btnKeepErrorHistory);

        vboxLayout2 = newLayout<QVBoxLayout>("vboxLayout2");
        ui_errorLayout = newLayout<QHBoxLayout>("ui_errorLayout");
        vboxLayout2->addLayout(ui_errorLayout);
        ui_volumeLayout = newLayout<QVBoxLayout>("ui_volumeLayout");
        vboxLayout2->addLayout(ui_volumeLayout);
        hboxLayout1->addLayout(vboxLayout2);
        vboxLayout1->addLayout(hboxLayout1);
        ui_sampleLayout = newLayout<QVBoxLayout>("ui_sampleLayout");
        vboxLayout1->addLayout(ui_sampleLayout);
        ui_formantsLayout = newLayout<QVBoxLayout>("ui_formantsLayout");
        vboxLayout1->addLayout(ui_formantsLayout);
        ui_FT = newLayout<QVBoxLayout>("ui_FT");
        vboxLayout1->addLayout(ui_FT);
        // The left column takes the width the right column leaves.
        hboxLayout->addLayout(vboxLayout1, 1);

        ui_rightLayout = newLayout<QVBoxLayout>("ui_rightLayout");
        ui_pgbVolume = new QProgressBar(centralwidget);
        ui_pgbVolume->setObjectName(QString::fromUtf8("ui_pgbVolume"));
        // A thin 0 to 100 bar with no text: the empty format and hidden text leave only the filled
        // part showing.
        ui_pgbVolume->setMaximumHeight(14);
        ui_pgbVolume->setTextVisible(false);
        ui_pgbVolume->setFormat(QString());
        ui_pgbVolume->setRange(0, 100);
        ui_pgbVolume->setValue(0);
        ui_rightLayout->addWidget(ui_pgbVolume);

        ui_lblSoundStability = new QLabel(centralwidget);
        ui_lblSoundStability->setObjectName(QString::fromUtf8("ui_lblSoundStability"));
        // The 300-pixel minimum width sets a floor for the right column, which has no stretch and
        // so otherwise keeps its natural width. autoFillBackground lets a background colour set on
        // this label be painted, which the colour legend in its tooltip relies on.
        ui_lblSoundStability->setMinimumWidth(300);
        QFont stability_font;
        stability_font.setPointSize(11);
        ui_lblSoundStability->setFont(stability_font);
        ui_lblSoundStability->setAutoFillBackground(true);
        ui_lblSoundStability->setAlignment(Qt::AlignCenter);
        ui_lblSoundStability->setWordWrap(true);
        ui_rightLayout->addWidget(ui_lblSoundStability);

        vboxLayout3 = newLayout<QVBoxLayout>("vboxLayout3");
        hboxLayout2 = newLayout<QHBoxLayout>("hboxLayout2");
        textLabel8 = new QLabel(centralwidget);
        textLabel8->setObjectName(QString::fromUtf8("textLabel8"));
        QFont label8_font;
        label8_font.setPointSize(10);
        label8_font.setBold(true);
        textLabel8->setFont(label8_font);
        textLabel8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        textLabel8->setWordWrap(false);
        hboxLayout2->addWidget(textLabel8);
        ui_spinAFreq = new QSpinBox(centralwidget);
        ui_spinAFreq->setObjectName(QString::fromUtf8("ui_spinAFreq"));
        ui_spinAFreq->setMaximumWidth(100);
        QFont afreq_font;
        afreq_font.setPointSize(14);
        afreq_font.setBold(true);
        ui_spinAFreq->setFont(afreq_font);
        ui_spinAFreq->setFocusPolicy(Qt::NoFocus);
        // Range and start value come from the AFreq schema row, cast to int, which drops any
        // fractional part. setValue runs before the connection to the window is made, so the
        // factory value sends no valueChanged to the window.
        const Music::SettingRow& afreq = Music::Row(Music::Setting::AFreq);
        ui_spinAFreq->setRange(int(afreq.min), int(afreq.max));
        ui_spinAFreq->setSingleStep(1);
        ui_spinAFreq->setValue(int(afreq.factory));
        hboxLayout2->addWidget(ui_spinAFreq);
        vboxLayout3->addLayout(hboxLayout2);

        hboxLayout3 = newLayout<QHBoxLayout>("hboxLayout3");
        ui_lblA3Offset = new QLabel(centralwidget);
        ui_lblA3Offset->setObjectName(QString::fromUtf8("ui_lblA3Offset"));
        ui_lblA3Offset->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui_lblA3Offset->setWordWrap(false);
        hboxLayout3->addWidget(ui_lblA3Offset);
        ui_spinA3Offset = new QSpinBox(centralwidget);
        ui_spinA3Offset->setObjectName(QString::fromUtf8("ui_spinA3Offset"));
        ui_spinA3Offset->setMaximumWidth(100);
        ui_spinA3Offset->setFocusPolicy(Qt::NoFocus);
        // Same pattern for the AOffset row. Here too the start value is set before connecting, so
        // the window's offset slot is not called during setup.
        const Music::SettingRow& offset = Music::Row(Music::Setting::AOffset);
        ui_spinA3Offset->setRange(int(offset.min), int(offset.max));
        ui_spinA3Offset->setSingleStep(1);
        ui_spinA3Offset->setValue(int(offset.factory));
        hboxLayout3->addWidget(ui_spinA3Offset);
        vboxLayout3->addLayout(hboxLayout3);
        ui_rightLayout->addLayout(vboxLayout3);

        ui_dialTuneLayout = newLayout<QVBoxLayout>("ui_dialTuneLayout");
        // Stretch 1 gives this layout all spare height in the right column; the other items keep
        // their natural heights.
        ui_rightLayout->addLayout(ui_dialTuneLayout, 1);

        ui_txtFreq = new QLCDNumber(centralwidget);
        ui_txtFreq->setObjectName(QString::fromUtf8("ui_txtFreq"));
        // The measured frequency read-out gets a minimum height of 25, while the target frequency
        // read-out below gets a maximum of 25, so the measured one may grow taller.
        ui_txtFreq->setMinimumHeight(25);
        ui_txtFreq->setFrameShape(QFrame::NoFrame);
        ui_txtFreq->setFrameShadow(QFrame::Plain);
        ui_txtFreq->setSegmentStyle(QLCDNumber::Flat);
        ui_rightLayout->addWidget(ui_txtFreq);

        // Above the note: one button per string of the instrument chosen.
        ui_stringsLayout = newLayout<QHBoxLayout>("ui_stringsLayout");
        ui_rightLayout->addLayout(ui_stringsLayout);

        // Note row: note name in 28-point type, then the signed cents label, then the target
        // frequency.
        hboxLayout4 = newLayout<QHBoxLayout>("hboxLayout4");
        ui_txtNote = new QLabel(centralwidget);
        ui_txtNote->setObjectName(QString::fromUtf8("ui_txtNote"));
        QFont note_font;
        note_font.setPointSize(28);
        ui_txtNote->setFont(note_font);
        ui_txtNote->setAlignment(Qt::AlignCenter);
        ui_txtNote->setWordWrap(false);
        hboxLayout4->addWidget(ui_txtNote);
        ui_txtCents = new QLabel(centralwidget);
        ui_txtCents->setObjectName(QString::fromUtf8("ui_txtCents"));
        ui_txtCents->setAlignment(Qt::AlignCenter);
        ui_txtCents->setWordWrap(false);
        hboxLayout4->addWidget(ui_txtCents);
        ui_txtNoteFreq = new QLCDNumber(centralwidget);
        ui_txtNoteFreq->setObjectName(QString::fromUtf8("ui_txtNoteFreq"));
        ui_txtNoteFreq->setMaximumHeight(25);
        ui_txtNoteFreq->setFrameShape(QFrame::NoFrame);
        ui_txtNoteFreq->setFrameShadow(QFrame::Plain);
        ui_txtNoteFreq->setSegmentStyle(QLCDNumber::Flat);
        hboxLayout4->addWidget(ui_txtNoteFreq);
        ui_rightLayout->addLayout(hboxLayout4);
        hboxLayout->addLayout(ui_rightLayout);
        // Stretch 1 lets the two columns take the window's spare height, leaving the microtonal
        // layout below at its natural height.
        vboxLayout->addLayout(hboxLayout, 1);

        ui_microtonalLayout = newLayout<QVBoxLayout>("ui_microtonalLayout");
        vboxLayout->addLayout(ui_microtonalLayout);
        w->setCentralWidget(centralwidget);

        // The three toolbars are added to the top area in creation order: views, buttons,
        // instrument. PreventContextMenu stops a right-click on them from opening a menu.
        ui_tbViews = new QToolBar(w);
        ui_tbViews->setObjectName(QString::fromUtf8("ui_tbViews"));
        ui_tbViews->setContextMenuPolicy(Qt::PreventContextMenu);
        w->addToolBar(Qt::TopToolBarArea, ui_tbViews);
        ui_tbButtons = new QToolBar(w);
        ui_tbButtons->setObjectName(QString::fromUtf8("ui_tbButtons"));
        ui_tbButtons->setContextMenuPolicy(Qt::PreventContextMenu);
        w->addToolBar(Qt::TopToolBarArea, ui_tbButtons);
        ui_tbButtons->addAction(pauseAction);
        ui_tbButtons->addAction(configAction);
        ui_tbButtons->addAction(saveSettingsAction);
        ui_tbButtons->addAction(helpAboutAction);
        ui_tbInstrument = new QToolBar(w);
        ui_tbInstrument->setObjectName(QString::fromUtf8("ui_tbInstrument"));
        ui_tbInstrument->setContextMenuPolicy(Qt::PreventContextMenu);
        w->addToolBar(Qt::TopToolBarArea, ui_tbInstrument);

        // Sets texts and shortcuts before any signal is connected, so none of this setup reaches
        // the window's slots.
        retranslateUi(w);

        // Each of these signals gets exactly one connection to w. pause receives the new checked
        // state, and each spin box slot receives the new integer value.
        QObject::connect(helpAboutAction, SIGNAL(triggered()), w, SLOT(helpAbout()));
        QObject::connect(configAction, SIGNAL(triggered()), w, SLOT(configure()));
        QObject::connect(pauseAction, SIGNAL(toggled(bool)), w, SLOT(pause(bool)));
        QObject::connect(ui_spinAFreq, SIGNAL(valueChanged(int)), w, SLOT(ui_spinAFreq_valueChanged(int)));
        QObject::connect(saveSettingsAction, SIGNAL(triggered()), w, SLOT(saveSettings()));
        QObject::connect(ui_spinA3Offset, SIGNAL(valueChanged(int)), w,
                         SLOT(ui_spinAOffset_valueChanged(int)));

        // Connects only slots named by the on_<objectName>_<signal> pattern to children with
        // matching object names. The ui_spin… slots above do not follow that pattern, which is why
        // they are connected explicitly.
        QMetaObject::connectSlotsByName(w);
    }

    // Every visible string passes through translate under the InstrumentTunerForm context, so
    // translations keyed by that context apply. It only touches existing members, so it can be run
    // again after setupUi but never before it.
    void retranslateUi(QMainWindow* w)
    {
        w->setWindowTitle(QCoreApplication::translate("InstrumentTunerForm", "Orfeon"));
        pauseAction->setText(QCoreApplication::translate("InstrumentTunerForm", "Pause"));
        pauseAction->setStatusTip(QCoreApplication::translate(
            "InstrumentTunerForm", "Pause: the capture, the sound analysis and all views."));
        pauseAction->setWhatsThis(QCoreApplication::translate(
            "InstrumentTunerForm", "Pause: the capture, the sound analysis and all views."));
        // The shortcut text also passes through translation, so a translation can change the key.
        // The string is parsed into a key sequence, giving Space to pause.
        pauseAction->setShortcut(QKeySequence(QCoreApplication::translate("InstrumentTunerForm", "Space")));
        configAction->setText(QCoreApplication::translate("InstrumentTunerForm", "Configure"));
        saveSettingsAction->setText(QCoreApplication::translate("InstrumentTunerForm", "Save settings"));
        saveSettingsAction->setStatusTip(QCoreApplication::translate(
            "InstrumentTunerForm", "Save configuration panel settings, views settings and the window size."));
        saveSettingsAction->setWhatsThis(QCoreApplication::translate(
            "InstrumentTunerForm", "Save configuration panel settings, views settings and the window size."));
        saveSettingsAction->setShortcut(
            QKeySequence(QCoreApplication::translate("InstrumentTunerForm", "Ctrl+S")));
        helpAboutAction->setText(QCoreApplication::translate("InstrumentTunerForm", "About"));
        helpAboutAction->setStatusTip(
            QCoreApplication::translate("InstrumentTunerForm", "Invoke the about box."));
        helpAboutAction->setWhatsThis(
            QCoreApplication::translate("InstrumentTunerForm", "Invoke the about box."));

        // The newlines stack the letters of "Keep" vertically to fit the 20-pixel button width. K
        // is also its shortcut.
        ui_btnKeepErrorHistory->setText(QCoreApplication::translate("InstrumentTunerForm", "K\ne\ne\np"));
        ui_btnKeepErrorHistory->setShortcut(
            QKeySequence(QCoreApplication::translate("InstrumentTunerForm", "K")));
        setTip(ui_btnKeepErrorHistory,
               QCoreApplication::translate("InstrumentTunerForm",
                                           "Keep the data in the error and volume views (shortcut \"k\")."));
        setTip(ui_pgbVolume,
               QCoreApplication::translate(
                   "InstrumentTunerForm",
                   "Volume in dB.\nComputed in the frequency domain, from the maximum bin.\nThe "
                   "maximum is reached when the signal energy is maximal NOT when the sound is "
                   "saturated in the time domain."));
        // Only the starting text; the legend in the tooltip explains the colours the label shows.
        ui_lblSoundStability->setText(QCoreApplication::translate("InstrumentTunerForm", "Note Stability"));
        setTip(
            ui_lblSoundStability,
            QCoreApplication::translate(
                "InstrumentTunerForm",
                "According to the following colors:\nred       : the capture system is not working.\ngrey  "
                "   : the capture system is OK, but there is not enough sound.\norange : the analysis "
                "conditions are bad (like saturation)\ngreen   : a note is beeing analyzed and analysis "
                "conditions are OK."));
        textLabel8->setText(QCoreApplication::translate("InstrumentTunerForm", "Tuning Frequency"));
        // The suffix only changes how the value is shown; value() and valueChanged still carry the
        // bare integer.
        ui_spinAFreq->setSuffix(QCoreApplication::translate("InstrumentTunerForm", " Hz"));
        setTip(ui_spinAFreq, QCoreApplication::translate("InstrumentTunerForm",
                                                         "The base tunning frequency (the A4 frequency)"));
        ui_lblA3Offset->setText(QCoreApplication::translate("InstrumentTunerForm", "Offset"));
        setTip(ui_lblA3Offset, QCoreApplication::translate("InstrumentTunerForm",
                                                           "Offset in cents from the base tuning frequency"));
        // Same for the offset: " cents" is appended to the display only.
        ui_spinA3Offset->setSuffix(QCoreApplication::translate("InstrumentTunerForm", " cents"));
        setTip(ui_spinA3Offset, QCoreApplication::translate(
                                    "InstrumentTunerForm", "Offset in cents from the base tuning frequency"));
        setTip(ui_txtFreq, QCoreApplication::translate("InstrumentTunerForm",
                                                       "The frequency of the current note in Hertz."));
        setTip(ui_txtNote, QCoreApplication::translate("InstrumentTunerForm", "The recognized note"));
        // The cents label has a tooltip but no text here; its text and size are left to the
        // window.
        setTip(ui_txtCents,
               QCoreApplication::translate("InstrumentTunerForm", "How far the note is from its target, in cents."));
        setTip(ui_txtNoteFreq,
               QCoreApplication::translate("InstrumentTunerForm",
                                           "The target frequency of the current note in Hertz."));
        // Toolbar window titles are the names shown for a toolbar, for example when it floats.
        ui_tbViews->setWindowTitle(QCoreApplication::translate("InstrumentTunerForm", "Views"));
        ui_tbButtons->setWindowTitle(QCoreApplication::translate("InstrumentTunerForm", "Settings"));
        ui_tbInstrument->setWindowTitle(QCoreApplication::translate("InstrumentTunerForm", "Instrument"));
    }

private:
    // Gives one text to both the hover tooltip and What's This help, so the two can never differ.
    static void setTip(QWidget* widget, const QString& tip)
    {
        widget->setToolTip(tip);
        widget->setWhatsThis(tip);
    }

    // Returns a layout with no parent and spacing 6, matching the top layout. Nothing owns it
    // until addLayout reparents it; every layout made through this helper in setupUi is added that
    // way.
    template <class Layout> Layout* newLayout(const char* name)
    {
        auto* layout = new Layout();
        layout->setObjectName(QString::fromUtf8(name));
        layout->setSpacing(6);
        return layout;
    }
};

namespace Ui {
// Adds no members; it only makes the form reachable as Ui::InstrumentTunerForm, the naming
// uic-generated forms use.
class InstrumentTunerForm : public Ui_InstrumentTunerForm
{
};
} // namespace Ui

#endif
