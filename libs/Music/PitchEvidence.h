#ifndef MUSIC_PITCHEVIDENCE_H
#define MUSIC_PITCHEVIDENCE_H

// Whether the spectrum backs an estimate as the fundamental of one note. A
// detector names the note whose partials it finds; these sounds fool it:
// - a note below the note range, whose upper partials look like the partials of
//   a note in the range (a piano's A0 read as its third partial, E2): peaks
//   stand between the estimate's partials, at the partials of a lower
//   fundamental;
// - several notes at once, whose partials line up as the upper partials of a
//   fundamental nobody plays (an A major chord read as A2): that fundamental
//   does not sound, and among its partials from the octave to the 7th some
//   do not sound at all (a chord's notes supply the 2nd to 6th, never the
//   7th), where a note without its fundamental keeps them all;
// - several notes read at one of them: a strong peak that is no partial of
//   the estimate (between two of its partials, below it, or a third above).
// The same peaks between the partials tell an octave error in the range (a
// bass's A1 read as A2): the lower fundamental is then the note, provided it
// passes for one note itself.
//
// Threads: the thread that runs the analysis cycle.

#include <complex>
#include <vector>

namespace Music {

struct PitchEvidence
{
    enum Verdict {
        Backed,       // the estimate stands
        BelowRange,   // the sound's fundamental lies below the note range
        SeveralNotes, // the partials are not those of one note
        LowerOctave,  // the fundamental is `freq`, an octave or a twelfth below the estimate
    };
    Verdict verdict = Backed;
    double freq = 0.0; // LowerOctave: the fundamental, Hz
};

// `spectrum`: the last analysis's transform of N points (the first N/2
// meaningful) at `rate` Hz; `f`: the estimate, Hz; `strongest`: the modulus of
// the strongest component in the range (the detector's level); `lowest`: the
// lowest frequency of the note range, Hz (half a semitone below its lowest
// note). An estimate the spectrum cannot judge (too near either end of it) is
// backed.
PitchEvidence WeighEstimate(const std::vector<std::complex<double>>& spectrum, int N, int rate, double f,
                            double strongest, double lowest);

} // namespace Music

#endif
