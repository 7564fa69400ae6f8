#ifndef MUSIC_REFERENCEFROMNOTE_H
#define MUSIC_REFERENCEFROMNOTE_H

// Setting the reference A from a played note, to tune with an instrument that
// cannot be tuned itself (a piano, an accordion): fed the frequency estimate of
// each analysis cycle, it keeps those of the one note held until it has heard
// that note for a few seconds, and gives the reference A that puts the note in
// tune in a temperament: A4_new = A4_old * measured / target.
//
// The median of the estimates is taken, so that the attack, a vibrato and the
// odd octave error of the detector move it little. Interface thread only.

#include "Music.h"

#include <vector>

namespace Music {

class ReferenceFromNote
{
public:
    // `a_freq`: the reference in force, Hz; the note is found and its target
    // taken in `tuning` in `key` (semitones above C) around it. `hold_ms`: how
    // much of the note is measured.
    ReferenceFromNote(double a_freq, Tuning tuning, int key, double hold_ms = 3000.0);

    // One analysis cycle: its frequency estimate (0 or less, or not finite: no
    // note) and its duration, ms. Estimates of another note are left out; when
    // another note goes on for longer than CHANGE_MS, the musician has moved to
    // it, and the measurement starts again on it.
    void feed(double freq, double dt_ms);
    static constexpr double CHANGE_MS = 300.0;

    bool done() const { return m_held_ms >= m_hold_ms; }
    // How much of the note is measured, 0 to 1.
    double progress() const;
    // The note held, semitones from A4, or NO_SEMITONE before the first estimate.
    int note() const { return m_note; }
    // The median of the held note's estimates, Hz (0 before any).
    double measuredFreq() const;
    // The note's frequency in the temperament at the old reference, Hz.
    double targetFreq() const;
    // The reference that puts the note in tune, Hz (the old one before any estimate).
    double referenceFreq() const;

private:
    double m_a_freq;
    Tuning m_tuning;
    int m_key;
    double m_hold_ms;
    int m_note = NO_SEMITONE;
    double m_held_ms = 0.0;
    std::vector<double> m_freqs;
    // The other note heard without a break, and for how long.
    int m_other = NO_SEMITONE;
    double m_other_ms = 0.0;
};

} // namespace Music

#endif
