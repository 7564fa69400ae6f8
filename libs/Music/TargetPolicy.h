#ifndef MUSIC_TARGETPOLICY_H
#define MUSIC_TARGETPOLICY_H

// What a held note is compared with. A target policy chooses the target of each
// note the quantizer starts; the tuning session asks it, for the tuner and the
// offline analyser alike. A new kind of target (a string of an instrument, a
// piano key on its stretched curve) is one more policy.
//
// Threads: the thread that runs the analysis cycle.

#include "Instrument.h"
#include "PianoProfile.h"

#include <array>

#include <string>
#include <vector>

namespace Music {

struct Target
{
    // Hz; 0 when there is none.
    double freq = 0.0;
    // The equal-tempered note nearest to freq, semitones from A4 (the note the
    // histories and the statistics file it under).
    int semitone = 0;
    // What the read-out names it, with its octave: "A4", "C3:3/2", "C4+150.5".
    std::string name;
    // A degree of a scale: the root it lies above (semitones from A4) and the
    // degree as a ratio or in cents.
    bool is_degree = false;
    int root = 0;
    bool is_ratio = false;
    long long numerator = 0, denominator = 1;
    double cents = 0.0;
    // A string of an instrument, numbered from 1; 0 for none.
    int string = 0;
    // A key of a piano, 1 (A0) to 88 (C8); 0 for none.
    int key = 0;
};

// Signed distance of freq from target, semitones; NaN without a target.
double ErrorSemitones(double freq, double target);

class TargetPolicy
{
public:
    virtual ~TargetPolicy() = default;
    // The target of a note the quantizer just started at quantized_freq (Hz).
    virtual void noteTarget(double quantized_freq, Target& target) const = 0;
    // For a policy that follows the sound while a note lasts: the target for
    // the frequency shown now. Returns false, leaving `target` alone, otherwise.
    virtual bool followTarget(double /*freq*/, Target& /*target*/) const { return false; }
};

// The nearest note of the temperament (the factory target).
class NearestNotePolicy : public TargetPolicy
{
public:
    void noteTarget(double quantized_freq, Target& target) const override;
};

// One chosen degree of a scale, at one pitch: the microtonal view's choice of
// root, octave and degree.
class DegreePolicy : public TargetPolicy
{
public:
    // `degree` holds the frequency, root, ratio or cents, and name (its
    // semitone is worked out here); a frequency that is no pitch (0, NaN)
    // leaves no degree chosen.
    void setDegree(const Target& degree);
    void clear() { m_degree = Target(); }
    bool hasDegree() const { return m_degree.freq > 0.0; }
    const Target& degree() const { return m_degree; }
    // Off (the factory choice): the degree in the octave chosen with it. On:
    // the degree in the octave nearest to the note played, named after the root
    // in that octave (`root_ht`: the chosen root, semitones from A4) and the
    // degree as written (`label`: "4/3").
    void setAnyOctave(bool any, int root_ht = 0, const std::string& label = std::string());
    // The degree; with none, the nearest note of the temperament.
    void noteTarget(double quantized_freq, Target& target) const override;

private:
    Target m_degree;
    bool m_any_octave = false;
    int m_root_ht = 0;
    std::string m_label;
};

// The degree of a scale nearest to the sound in any octave of its root, the
// root itself (1/1) included; followed while the note lasts.
class NearestDegreePolicy : public TargetPolicy
{
public:
    // root_ht: semitones from A4, in equal temperament from the reference;
    // degree_cents: each degree's size above the root; labels: each degree as
    // written ("3/2", "150.5").
    NearestDegreePolicy(int root_ht, std::vector<double> degree_cents, std::vector<std::string> labels);
    void noteTarget(double quantized_freq, Target& target) const override;
    bool followTarget(double freq, Target& target) const override;

    // The degree nearest to `freq` above a root of `root_freq` Hz. Degrees that
    // are no pitch (not finite) are skipped; the first of equally near ones wins.
    struct Nearest
    {
        double freq = 0.0; // Hz; 0 when freq or root_freq is not a frequency
        int degree = -1;   // index into degree_cents; -1 for the root
        int octave = 0;    // the degree lies this many octaves above (below) the root
    };
    static Nearest NearestScaleDegree(double freq, double root_freq, const std::vector<double>& degree_cents);

private:
    int m_root_ht;
    std::vector<double> m_cents;
    std::vector<std::string> m_labels;
};

// The strings of an instrument: the string nearest to the sound in cents, kept
// while another is not clearly nearer, or the one string the user locked.
// Followed while the note lasts, so that a string tuned up from far below
// changes its target only when the sound passes nearer the next string.
class StringPolicy : public TargetPolicy
{
public:
    // How much nearer another string must be before it takes the place of the
    // string found, cents: a sound between two strings a tone apart (the
    // closest of these tunings but for unisons) keeps its string until it is
    // 80 cents from the other.
    static constexpr double HYSTERESIS_CENTS = 40.0;

    StringPolicy() = default;
    explicit StringPolicy(std::vector<InstrumentString> strings) { setStrings(std::move(strings)); }
    // String 1 first; unlocks.
    void setStrings(std::vector<InstrumentString> strings);
    const std::vector<InstrumentString>& strings() const { return m_strings; }
    // Locks a string (from 1): it is the target however far off the sound is,
    // as when a new string is brought up to pitch. 0, or a string the
    // instrument has not, unlocks.
    void lock(int string);
    int locked() const { return m_locked; }

    // The locked string, or the nearest; without strings, the temperament's note.
    void noteTarget(double quantized_freq, Target& target) const override;
    bool followTarget(double freq, Target& target) const override;

    // The string for a sound of `freq` Hz: the nearest in cents, except that
    // `current` (a string from 1, 0 for none) stays unless another is nearer
    // by more than HYSTERESIS_CENTS. Of equally near strings (the unisons of a
    // 12-string guitar) the current one, else the first, wins. 0 for no
    // frequency or no strings.
    int stringFor(double freq, int current) const;
    // The target of a string (from 1): its note in the temperament, plus its
    // offset; named with the string number and the note: "6 E2", "2 B3-1.5".
    void stringTarget(int string, Target& target) const;

private:
    std::vector<InstrumentString> m_strings;
    int m_locked = 0;
};

// The keys of a piano, each at its point on a stretched curve (PianoCurve):
// the key whose target is nearest to the sound, followed while the note lasts.
class PianoKeyPolicy : public TargetPolicy
{
public:
    // Target first partial of keys 1 (A0) to 88 (C8), Hz; with none set (all
    // 0), the temperament's note.
    void setTargets(const std::array<double, PIANO_KEYS>& targets) { m_targets = targets; }
    const std::array<double, PIANO_KEYS>& targets() const { return m_targets; }
    void noteTarget(double quantized_freq, Target& target) const override;
    bool followTarget(double freq, Target& target) const override;
    // The key whose target is nearest to `freq` in cents; 0 without one.
    int keyFor(double freq) const;

private:
    std::array<double, PIANO_KEYS> m_targets{};
};

} // namespace Music

#endif
