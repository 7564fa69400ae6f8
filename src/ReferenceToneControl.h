#pragma once

#include "Music/ReferenceTone.h"

#include <QObject>
#include <QString>
#include <functional>

class CaptureThread;
class QAction;
class QAudioOutput;
class QIODevice;
class QActionGroup;
class QMenu;
class QSettings;

/// The reference tone in the main window: the toolbar's "Reference tone" action (key T)
/// and its menu, which chooses what plays (the current target, or a note), the timbre
/// and the level. The tone itself plays on the capture front's transport (JACK's port
/// "reference", or the PulseAudio server's default sink, or a Qt audio output beside
/// the Qt input).
///
/// Made as a child of the window: it is deleted after the window's members, the capture
/// front among them, so that no sound thread renders the tone once it is gone.
class ReferenceToneControl : public QObject
{
    Q_OBJECT

public:
    /// The target to play: its frequency (0 with none) and its name.
    struct Target
    {
        double hz = 0.0;
        QString name;
    };
    ReferenceToneControl(QObject* window, CaptureThread& front, std::function<Target()> target,
                         std::function<double()> reference_hz);

    QAction* action() const { return m_action; }
    Music::ReferenceTone& tone() { return m_tone; }

    /// Plays the note `ht` semitones from A4 (the menu's notes), starting the tone if off.
    void playNote(int ht);

    /// Timbre and level, under "ReferenceTone/" in the group open on `settings`.
    void load(QSettings& settings);
    void save(QSettings& settings) const;
    static void clear(QSettings& settings);

signals:
    /// What plays, or why nothing can, for the status bar.
    void message(const QString& text);

private slots:
    void toggle(bool on);

private:
    void buildMenu();
    /// With the Qt input, the tone plays through a Qt audio output of its own on the
    /// system's default output (the other transports play it on their own server).
    void playThroughQt(bool on);
    /// The chosen note's semitone from A4, or none (the target plays).
    bool m_note_chosen = false;
    int m_note_ht = 0;

    CaptureThread& m_front;
    std::function<Target()> m_target;
    std::function<double()> m_reference_hz;
    Music::ReferenceTone m_tone;
    QAction* m_action = nullptr;
    QMenu* m_menu = nullptr;
    QActionGroup* m_timbres = nullptr;
    QActionGroup* m_levels = nullptr;
    QAudioOutput* m_qt_output = nullptr;
    QIODevice* m_qt_source = nullptr;
};
