/*
 * Works out the target frequency, filing semitone and display name for each policy: the
 * temperament's nearest note, one chosen scale degree, the nearest scale degree in any octave, an
 * instrument's strings with hysteresis, or a piano's per-key targets. noteTarget fills the target
 * when a note starts; the following policies first take the nearest note and then let followTarget
 * replace it. followTarget returns false and leaves the target alone when it finds nothing.
 * Frequencies that are not positive are turned away by checks written as !(x > 0.0), so that NaN
 * fails them too.
 */
#include "TargetPolicy.h"

#include "Music.h"

#include <cmath>

namespace Music {

double ErrorSemitones(double freq, double target)
{
    // Written as !(x > 0.0) so that NaN, zero and negative inputs all give NaN rather than a log
    // of a bad ratio.
    if (!(freq > 0.0) || !(target > 0.0)) return std::nan("");
    return std::log(freq / target) * SEMITONE_FACTOR;
}

void NearestNotePolicy::noteTarget(double quantized_freq, Target& target) const
{
    target = Target();
    // The latency quantizer already gives the tuned note; the pass-through one
    // gives the equal-tempered note, which in an unequal temperament is not the
    // note the player aims at.
    if (!(quantized_freq > 0.0) || !std::isfinite(quantized_freq)) return;
    // The semitone is found again from the tuned frequency rather than kept as ht, because a
    // temperament can move a note more than half a semitone from its equal-tempered place.
    const int ht = NearestSemitone(quantized_freq);
    target.freq = TunedFreq(ht);
    target.semitone = NearestSemitone(target.freq);
    target.name = GetNoteName(target.semitone, s_notes_name, s_transposition, true);
}

void DegreePolicy::setDegree(const Target& degree)
{
    // A frequency that is no pitch clears the whole degree, so hasDegree() turns false and
    // noteTarget falls back to the nearest note.
    m_degree = degree;
    if (!(std::isfinite(degree.freq) && degree.freq > 0.0))
        m_degree = Target();
    else
        m_degree.semitone = NearestSemitone(degree.freq);
}

void DegreePolicy::setAnyOctave(bool any, int root_ht, const std::string& label)
{
    // root_ht and label are read only while any is on, to name the degree in the octave actually
    // played.
    m_any_octave = any;
    m_root_ht = root_ht;
    m_label = label;
}

void DegreePolicy::noteTarget(double quantized_freq, Target& target) const
{
    if (!hasDegree()) {
        NearestNotePolicy().noteTarget(quantized_freq, target);
        return;
    }
    target = m_degree;
    // With any octave off, or no usable frequency, the degree stands with its own frequency and
    // name.
    if (!m_any_octave || !(quantized_freq > 0.0) || !std::isfinite(quantized_freq)) return;
    // The octave of the degree nearest to the note played.
    const double octaves = std::round(std::log2(quantized_freq / m_degree.freq));
    // Zero octaves keeps the degree's own name; the 64-octave bound keeps exp2 and int(octaves) in
    // range and also turns away a non-finite ratio. Example: degree 330 Hz, played 170 Hz, log2 is
    // about -0.96, so -1 octave gives 165 Hz, named after root_ht - 12.
    if (octaves == 0.0 || !(std::fabs(octaves) < 64.0)) return;
    target.freq = m_degree.freq * std::exp2(octaves);
    target.semitone = NearestSemitone(target.freq);
    target.name =
        GetNoteName(m_root_ht + 12 * int(octaves), s_notes_name, s_transposition, true) + ":" + m_label;
}

NearestDegreePolicy::NearestDegreePolicy(int root_ht, std::vector<double> degree_cents,
                                         std::vector<std::string> labels)
    : m_root_ht(root_ht), m_cents(std::move(degree_cents)), m_labels(std::move(labels))
{
    // Makes m_labels[degree] in followTarget valid for every degree index: missing labels become
    // empty, extra ones are dropped.
    m_labels.resize(m_cents.size());
}

void NearestDegreePolicy::noteTarget(double quantized_freq, Target& target) const
{
    // The temperament's note stands when the scale gives no target.
    NearestNotePolicy().noteTarget(quantized_freq, target);
    followTarget(quantized_freq, target);
}

bool NearestDegreePolicy::followTarget(double freq, Target& target) const
{
    // The root in equal temperament from the reference (its offset included).
    const double root_freq = GetAFreq() * std::exp2(m_root_ht / 12.0);
    const Nearest nearest = NearestScaleDegree(freq, root_freq, m_cents);
    // No degree found (bad frequency): false, and the caller's target, the nearest note from
    // noteTarget, is left as it was.
    if (!(nearest.freq > 0.0)) return false;
    if (target.freq == nearest.freq && target.is_degree) return true; // the same degree: nothing to rename
    target.freq = nearest.freq;
    target.semitone = NearestSemitone(nearest.freq);
    target.is_degree = true;
    target.root = m_root_ht + 12 * nearest.octave;
    target.name = GetNoteName(target.root, s_notes_name, s_transposition, true);
    // The root itself (degree -1) is named by its note alone.
    if (nearest.degree >= 0) target.name += "+" + m_labels[size_t(nearest.degree)];
    return true;
}

NearestDegreePolicy::Nearest NearestDegreePolicy::NearestScaleDegree(double freq, double root_freq,
                                                                     const std::vector<double>& degree_cents)
{
    Nearest best;
    if (!(freq > 0.0) || !(root_freq > 0.0) || !std::isfinite(freq) || !std::isfinite(root_freq)) return best;
    const double played = 1200.0 * std::log2(freq / root_freq); // cents above the root
    double best_distance = INFINITY;
    // Index -1 stands for the root at 0 cents, so it is checked first and wins ties with any
    // degree at the same distance.
    for (int i = -1; i < int(degree_cents.size()); ++i) {
        const double cents = i < 0 ? 0.0 : degree_cents[size_t(i)];
        if (!std::isfinite(cents)) continue;
        // The octave of this degree nearest to the played pitch.
        const double octave = std::round((played - cents) / 1200.0);
        const double target = cents + 1200.0 * octave;
        const double distance = std::fabs(played - target);
        if (!(distance < best_distance)) continue;
        const double f = root_freq * std::exp2(target / 1200.0);
        // A degree whose frequency overflows, or whose octave could not fit in an int, is skipped
        // after the distance test without becoming best.
        if (!std::isfinite(f) || !(f > 0.0) || std::fabs(octave) > 1e6) continue;
        best_distance = distance;
        best.freq = f;
        best.degree = i;
        best.octave = int(octave);
    }
    return best;
}

void StringPolicy::setStrings(std::vector<InstrumentString> strings)
{
    m_strings = std::move(strings);
    // Unlocks, since the locked index may not exist among the new strings.
    m_locked = 0;
}

void StringPolicy::lock(int string)
{
    m_locked = string >= 1 && string <= int(m_strings.size()) ? string : 0;
}

void StringPolicy::stringTarget(int string, Target& target) const
{
    target = Target();
    // A string out of range leaves the empty target, frequency 0.
    if (string < 1 || string > int(m_strings.size())) return;
    const InstrumentString& s = m_strings[size_t(string - 1)];
    // The string's offset in cents scales the tuned note: -1.5 cents multiplies it by
    // 2^(-1.5/1200).
    target.freq = TunedFreq(s.semitone) * std::exp2(s.cents / 1200.0);
    // Filed under the string's note, whatever its offset.
    target.semitone = s.semitone;
    target.string = string;
    target.name = std::to_string(string) + " " + StringNoteName(s);
}

int StringPolicy::stringFor(double freq, int current) const
{
    if (!(freq > 0.0) || !std::isfinite(freq) || m_strings.empty()) return 0;
    auto distance = [&](int string) {
        const InstrumentString& s = m_strings[size_t(string - 1)];
        return std::fabs(1200.0 * std::log2(freq / TunedFreq(s.semitone)) - s.cents);
    };
    int best = 0;
    double best_distance = INFINITY;
    for (int i = 1; i <= int(m_strings.size()); ++i) {
        const double d = distance(i);
        // Strict comparison: of equally near strings the lowest number wins here.
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    // The current string stays while it is no more than HYSTERESIS_CENTS farther than the best.
    // Example: current 50 cents off, other 15 cents off: 50 <= 55, kept; other 5 cents off: 50 >
    // 45, the other wins.
    if (current >= 1 && current <= int(m_strings.size()) &&
        distance(current) <= best_distance + HYSTERESIS_CENTS)
        return current;
    return best;
}

void StringPolicy::noteTarget(double quantized_freq, Target& target) const
{
    if (m_strings.empty()) {
        NearestNotePolicy().noteTarget(quantized_freq, target);
        return;
    }
    target = Target();
    // No current string is passed, so a new note takes the nearest string with no hysteresis; a
    // bad frequency gives string 0 and the empty target.
    stringTarget(m_locked ? m_locked : stringFor(quantized_freq, 0), target);
}

bool StringPolicy::followTarget(double freq, Target& target) const
{
    if (m_strings.empty()) return false;
    // The target's own string is the current one, so hysteresis holds across calls while the note
    // lasts.
    const int string = m_locked ? m_locked : stringFor(freq, target.string);
    if (string == 0) return false;
    Target t;
    stringTarget(string, t);
    // The same string at the same pitch: nothing to rename.
    if (t.freq != target.freq || t.name != target.name) target = t;
    return true;
}

int PianoKeyPolicy::keyFor(double freq) const
{
    if (!(freq > 0.0) || !std::isfinite(freq)) return 0;
    int best = 0;
    double best_distance = INFINITY;
    for (int key = 1; key <= int(m_targets.size()); ++key) {
        const double t = m_targets[size_t(key - 1)];
        // Keys with no target (0) are infinitely far, so with all targets 0 no key is found; the
        // log ratio ranks like cents, and on ties the lower key wins.
        const double d = t > 0.0 ? std::fabs(std::log(freq / t)) : INFINITY;
        if (d < best_distance) {
            best_distance = d;
            best = key;
        }
    }
    return best;
}

void PianoKeyPolicy::noteTarget(double quantized_freq, Target& target) const
{
    NearestNotePolicy().noteTarget(quantized_freq, target);
    followTarget(quantized_freq, target);
}

bool PianoKeyPolicy::followTarget(double freq, Target& target) const
{
    const int key = keyFor(freq);
    if (key == 0) return false;
    // Returns true without change when the key and its target frequency are the same as before.
    if (target.key == key && target.freq == m_targets[size_t(key - 1)]) return true; // nothing to rename
    // Starts from an empty target, so fields of the nearest note or another policy do not linger.
    target = Target();
    target.freq = m_targets[size_t(key - 1)];
    // Filed under the key's note, however far the curve stretches it.
    target.semitone = key - PIANO_A4_KEY;
    target.key = key;
    target.name = GetNoteName(target.semitone, s_notes_name, s_transposition, true);
    return true;
}

} // namespace Music
