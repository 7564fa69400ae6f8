#ifndef ORFE_DIALVIEW_H
#define ORFE_DIALVIEW_H

// The tuner's needle: a fan of +-75 degrees around the vertical showing the
// error of the played pitch against the nearest note, with an optional
// tolerance sector, an optional trace of the current note's error range, ticks
// and labels in cents or in fractions of a semitone. Interface thread only.

#include "View.h"
#include "ViewFeed.h"

#include <QFrame>

class QAction;
class QSpinBox;

class DialView : public QFrame, public View, public CycleView
{
    Q_OBJECT

public:
    explicit DialView(QWidget* parent = nullptr);

    // Error of the current pitch in semitones, a note being held; repaints at once.
    void setError(float error);
    // Whether a note is held. Without one the dial shows no needle and its
    // tolerance sector is greyed: nothing is in tune when nothing sounds.
    void setNoteHeld(bool held);

    // A new note has no error range yet.
    void startNote(const Music::Target& target) override;
    // The cycle's error, which also widens the note's error range.
    void feedCycle(const CycleData& data) override;

    void mouseReleaseEvent(QMouseEvent* e) override;

    float m_error;
    // A note is held: set by setError, cleared by setNoteHeld(false); false at start.
    bool m_note_held = false;
    // Error range of the current note (empty, min above max, before its first
    // error); used at the next paint.
    float m_min_error;
    float m_max_error;

    QAction* showTolerance;
    QAction* showTrace;
    QAction* useCents;
    QSpinBox* spinScale;

protected:
    void paintEvent(QPaintEvent* e) override;
};

#endif
