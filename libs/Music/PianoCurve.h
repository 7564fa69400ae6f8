#ifndef MUSIC_PIANOCURVE_H
#define MUSIC_PIANOCURVE_H

// The stretched tuning of a piano from its keys' inharmonicity: the target
// first partial of each of the 88 keys, as an aural tuner would set them.
//
// 1. The temperament octave A3-A4: A4 is the reference, A3 is tuned so that
//    its 4th partial meets the 2nd of A4 (a beatless 4:2 octave), and the keys
//    between divide that octave into twelve equal semitones.
// 2. Each key above A4 is tuned as a beatless octave on the key an octave
//    below it, each key below A3 as one on the key an octave above, matching
//    the partials tuners listen to in that register:
//      - 6:3 (the 6th partial of the lower key on the 3rd of the upper) for
//        octaves whose lower key is C2 or below, where the low partials of
//        the bass strings are weak and the ear follows the upper ones;
//      - 4:2 for octaves from C3 up to the one whose upper key is C7;
//      - 2:1 for the octave C7-C8, where the upper partials are faint and
//        die at once.
//    Between, over one octave each, the octave is tuned between the two
//    matches (their geometric mean, weighted linearly with the key), as a
//    tuner compromises there; a sudden change of match would put a step in
//    the curve, since a 2:1 octave is narrower than a 4:2 one.
// With the partials f_k = k f1 sqrt((1 + B k^2) / (1 + B)) of a stiff string
// (Fletcher, 1964) every octave comes out wider than 2:1 by its B's, which
// gives the Railsback curve: flat through the middle, falling to some -10 to
// -30 cents in the low bass and rising to +20 to +40 cents at C8.
// The same B's and A4 always give the same curve: it is a closed formula.
//
// Threads: any; nothing here is shared.

#include "PianoProfile.h"

#include <array>
#include <string>

namespace Music {

struct PianoCurve
{
    std::array<double, PIANO_KEYS> B{};      // index 0 is key 1 (A0)
    std::array<double, PIANO_KEYS> target{}; // target first partial, Hz
    std::array<double, PIANO_KEYS> cents{};  // target against equal temperament from A4, cents

    // The lowest key of the temperament octave, and the register boundaries above.
    static constexpr int TEMPERAMENT_LOW = 37; // A3
    static constexpr int BASS_END = 16;        // C2: lower keys up to it match 6:3
    static constexpr int MIDDLE_START = 28;    // C3: lower keys from it match 4:2
    static constexpr int MIDDLE_END = 76;      // C7: upper keys up to it match 4:2
    static constexpr int TREBLE_START = 88;    // C8: upper keys from it match 2:1

    // How the octave from `lower` to `lower` + 12 is matched: on the partial
    // `upper` of the upper key (the lower key's partial being twice that rank),
    // and with weight `w` on the match `upper_next` (the two tunings blended
    // geometrically); w = 0 for a single match.
    struct Match
    {
        int upper = 2, upper_next = 2;
        double w = 0.0;
    };
    static Match OctaveMatch(int lower);
    // Frequency of partial k of a string whose first partial is f1.
    static double Partial(double f1, double B, int k);
};

// The curve for the inharmonicity of every key and A4 = `a4` Hz.
PianoCurve StretchCurve(const std::array<double, PIANO_KEYS>& B, double a4);
// The same from a profile; false with its one-line error when the profile
// cannot give every key a B (see PianoProfile::inharmonicity).
bool StretchCurve(const PianoProfile& profile, double a4, PianoCurve& curve, std::string& error);

} // namespace Music

#endif
