#ifndef MUSIC_AUTOTHRESHOLD_H
#define MUSIC_AUTOTHRESHOLD_H

// The volume threshold set from the measured noise floor: a margin above the
// quietest level of the last few seconds in which no pitch was found, kept
// within bounds. The level is what the volume bar shows (the strongest
// in-range spectral component, dB). A room's noise sets the floor between the
// notes; the levels of a note held are not noise, so a long note never raises
// the threshold above itself.
//
// A note already held is followed further down than a new note may start: a
// note decaying (a piano's, a plucked string's) keeps sounding well under the
// level at which a new one is worth naming, and what a quiet tail could be
// taken for (a lone upper partial, the room's echo) is not that note, so only
// the note held goes on there (see AnalysisPipeline::m_new_note_level).
//
// Threads: the thread that runs the analysis cycle.

#include <deque>
#include <utility>

namespace Music {

class AutoThreshold
{
public:
    static constexpr double WINDOW_MS = 3000.0; // how far back the floor is looked for
    static constexpr double MARGIN_DB = 10.0;   // above the floor
    static constexpr double LOWEST_DB = -60.0;  // the most sensitive it gets (digital silence)
    static constexpr double HIGHEST_DB = -40.0; // the least sensitive it gets
    static constexpr double LOWEST_HELD_DB = -70.0; // the same, for the note held to go on

    // Forgets every level: the threshold is the upper bound until a level comes.
    void reset();
    // One cycle's level (dB; not finite for silence), `elapsed_ms` after the
    // previous one; `note_held`: a pitch was found, the level is a note's, not
    // the floor's.
    // Returns the threshold in force from now on, dB (the last one while no
    // level of the window counts).
    double update(double level_db, double elapsed_ms, bool note_held = false);
    double threshold() const { return m_threshold; }
    // The threshold a note already held goes on above, dB: the same margin
    // above the floor, with the lower bound LOWEST_HELD_DB.
    double heldThreshold() const { return m_held_threshold; }

private:
    // (time, level) of the levels that may still be the quietest of the
    // window: times increase, levels increase, the front is the floor.
    std::deque<std::pair<double, double>> m_candidates;
    double m_now = 0.0;
    double m_threshold = HIGHEST_DB;
    double m_held_threshold = HIGHEST_DB;
};

} // namespace Music

#endif
