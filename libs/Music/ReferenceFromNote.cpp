/*
 * Collects the frequency estimates of one held note and derives a new reference A from their
 * median. `feed` maps each estimate to its nearest equal-tempered note. It moves to another note
 * only after that note runs unbroken past CHANGE_MS, and it adds up the held time until `done`.
 * The getters need no order of calls: each one recomputes from the stored estimates, falling back
 * to the old reference before the first estimate.
 */
#include "ReferenceFromNote.h"

#include <algorithm>
#include <cmath>

namespace Music {

ReferenceFromNote::ReferenceFromNote(double a_freq, Tuning tuning, int key, double hold_ms)
    : m_a_freq(a_freq), m_tuning(tuning), m_key(key), m_hold_ms(hold_ms)
{
}

void ReferenceFromNote::feed(double freq, double dt_ms)
{
    // Once enough of the note is held, later estimates are ignored, so the measurement and every
    // result freeze.
    if (done() || !(freq > 0.0) || !std::isfinite(freq) || !(dt_ms > 0.0)) return;
    // The nearest equal-tempered note: no temperament strays from it by a
    // quarter tone, so that is the note the musician plays.
    const int note = int(std::lround(12.0 * std::log2(freq / m_a_freq)));
    if (m_note == NO_SEMITONE) m_note = note;
    if (note != m_note) {
        // Only an unbroken run of one other note adds up. At 100 ms cycles it reaches 100, 200,
        // 300 and then 400 ms, which passes CHANGE_MS. On that fourth cycle the note changes and
        // that estimate is the first one kept.
        m_other_ms = note == m_other ? m_other_ms + dt_ms : dt_ms;
        m_other = note;
        if (m_other_ms <= CHANGE_MS) return;
        m_note = note;
        m_freqs.clear();
        m_held_ms = 0.0;
    }
    // Any estimate of the held note ends the other note's run, so that run must start again from
    // zero.
    m_other = NO_SEMITONE;
    m_other_ms = 0.0;
    m_freqs.push_back(freq);
    m_held_ms += dt_ms;
}

double ReferenceFromNote::progress() const
{
    return m_hold_ms > 0.0 ? std::min(1.0, m_held_ms / m_hold_ms) : 1.0;
}

double ReferenceFromNote::measuredFreq() const
{
    if (m_freqs.empty()) return 0.0;
    std::vector<double> f = m_freqs;
    const size_t mid = f.size() / 2;
    std::nth_element(f.begin(), f.begin() + long(mid), f.end());
    if (f.size() % 2) return f[mid];
    // `nth_element` leaves only values no greater than f[mid] before mid, so their maximum is the
    // lower middle value. For {1, 2, 3, 4}: mid = 2, f[2] = 3, the lower maximum is 2, and the
    // median is 2.5.
    return (f[mid] + *std::max_element(f.begin(), f.begin() + long(mid))) / 2.0;
}

double ReferenceFromNote::targetFreq() const
{
    return m_note == NO_SEMITONE ? m_a_freq : m_a_freq * TemperamentRatio(m_tuning, m_key, m_note);
}

double ReferenceFromNote::referenceFreq() const
{
    return m_freqs.empty() ? m_a_freq : m_a_freq * measuredFreq() / targetFreq();
}

} // namespace Music
