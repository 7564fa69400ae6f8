#ifndef MUSIC_PIANOMEASURE_H
#define MUSIC_PIANOMEASURE_H

// The first partial f1 and the inharmonicity B of one sounding piano key, from
// a recording of the key struck once. A stiff string's partials lie above the
// harmonic series (Fletcher, 1964):
//
//   f_k = k f1 sqrt((1 + B k^2) / (1 + B))
//
// The measurement takes one long Hann-windowed transform of the note's first
// seconds after the attack (shorter in the treble, where notes die fast),
// walks up the partials from a first guess of f1, each predicted from the fit
// of those found below it, keeps those that stand clear of the noise around
// them, and fits the series to all of them (StiffStringFit).
//
// Threads: any; nothing here is shared. A measurement allocates (one transform
// planned per call): it runs once per key struck, never per analysis cycle.

#include <vector>

namespace Music {

struct PianoMeasurement
{
    double f1 = 0.0;         // Hz; 0: no measurement
    double B = 0.0;          // inharmonicity
    double confidence = 0.0; // 0..1; summed over the measurements averaged into one
    int partials = 0;        // partials the fit rested on
    double B_error = 0.0;    // standard error of B, relative to B

    bool valid() const { return f1 > 0.0 && B > 0.0 && confidence > 0.0; }
    // Averages another measurement of the same key into this one: f1 and B on
    // the log scale, weighted by confidence. The confidences add up.
    void merge(const PianoMeasurement& other);
};

class PianoMeasure
{
public:
    // Most partials looked for: the bass strings of a piano have more than
    // this many clear of the noise, but more adds little to B.
    static constexpr int MAX_PARTIALS = 48;
    // Fewest partials a measurement rests on.
    static constexpr int MIN_PARTIALS = 3;

    // Seconds of the note analysed for a first partial near f1 Hz: 3 s in the
    // bass, down to a quarter of a second at the top.
    static double ExcerptSeconds(double f1);

    // Measures mono `samples` at `rate` Hz holding one key struck once;
    // `guess` is its first partial within a third of a semitone (the tuner's
    // reading or a note's frequency). An invalid result when too few partials
    // stand clear of the noise.
    static PianoMeasurement Measure(const std::vector<float>& samples, int rate, double guess);
};

} // namespace Music

#endif
