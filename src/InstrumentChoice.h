#ifndef ORFE_INSTRUMENTCHOICE_H
#define ORFE_INSTRUMENTCHOICE_H

// The instrument the tuner is set for: a list in a toolbar ("Chromatic" first,
// "Piano", then the custom tunings and the presets), one checkable button per string of
// the instrument chosen, and the string policy that gives each note its target.
// The button of the string found is highlighted; a click locks its string, a
// second click unlocks it. "Edit tuning…" saves a copy of the instrument chosen,
// with its strings changed, among the custom tunings. The piano has keys, not
// strings: its bar and curve (PianoMode) take the buttons' place.
//
// Interface thread only.

#include "Music/Instrument.h"
#include "Music/TargetPolicy.h"

#include <QObject>
#include <QStringList>
#include <vector>

class PianoMode;
class QAction;
class QBoxLayout;
class QComboBox;
class QHBoxLayout;
class QToolBar;
class QToolButton;
class QWidget;

class InstrumentChoice : public QObject
{
    Q_OBJECT

public:
    // The toolbar goes into `window`; the string buttons and the piano's bar
    // into `strings`, a row the window places beside its note; the piano's
    // curve into `panel`.
    InstrumentChoice(QWidget* window, QToolBar* toolbar, QHBoxLayout* strings, QBoxLayout* panel);

    // The id of the piano, and the range it sets: A0 to C8.
    static const char* const PIANO_ID;
    static constexpr int PIANO_MIN_HT = -48;
    static constexpr int PIANO_MAX_HT = 39;
    // The piano keeps its measured keys in the profile of this name.
    static const char* const PIANO_PROFILE;

    // Reads the custom tunings and the presets again and chooses `id` among
    // them without telling (empty: Chromatic). Returns false when `id` is not
    // among them: Chromatic is chosen then.
    bool reload(const QString& id);
    // What the last reload could not read, one message a file.
    const QStringList& faults() const { return m_faults; }

    // The instrument chosen, or null for Chromatic and the piano.
    const Music::Instrument* current() const;
    QString currentId() const;
    bool pianoChosen() const;
    PianoMode& piano() const { return *m_piano; }
    // The policy for the instrument chosen or the piano; null for Chromatic.
    const Music::TargetPolicy* policy() const;
    const Music::StringPolicy& strings() const { return m_policy; }

    // Highlights the button of `string` (from 1; 0: none).
    void showFound(int string);
    int found() const { return m_found; }
    // Locks `string` (0 unlocks), as its button's click does; the note held
    // takes it as its target at the next cycle.
    void lock(int string);

    QComboBox* m_box = nullptr;
    QAction* m_edit = nullptr;
    std::vector<QToolButton*> m_buttons;

signals:
    // The user chose another instrument (current() tells which).
    void chosen();

private:
    void choose(int index);
    void makeButtons();
    // The tuning editor, on the instrument chosen.
    void editTuning();

    QWidget* m_window;
    QHBoxLayout* m_row;
    std::vector<Music::Instrument> m_instruments;
    QStringList m_faults;
    Music::StringPolicy m_policy;
    PianoMode* m_piano = nullptr;
    int m_found = 0;
};

#endif
