/*
 * Builds a stretched piano tuning from each key's stretch B. A4 is fixed, one lower key is tuned
 * as an octave under it, and the keys between are spread evenly in log frequency. Every other key
 * is then tuned an octave from a key already set, working outward both ways. OctaveMatch picks
 * which partials of an octave's two keys must meet, and Partial gives their frequencies.
 */
#include "PianoCurve.h"

#include <algorithm>
#include <cmath>

namespace Music {

PianoCurve::Match PianoCurve::OctaveMatch(int lower)
{
    Match m;
    if (lower < MIDDLE_START) {
        m.upper = 3;
        m.w = std::clamp(double(lower - BASS_END) / (MIDDLE_START - BASS_END), 0.0, 1.0);
    } else if (lower + 12 > MIDDLE_END) {
        m.upper_next = 1;
        m.w = std::clamp(double(lower + 12 - MIDDLE_END) / (TREBLE_START - MIDDLE_END), 0.0, 1.0);
    }
    // At full weight the blend collapses onto upper_next alone, with w reset to 0 so callers take
    // the unblended branch.
    if (m.w == 1.0) {
        m.upper = m.upper_next;
        m.w = 0.0;
    }
    return m;
}

double PianoCurve::Partial(double f1, double B, int k)
{
    // Scaled so that k = 1 returns f1 itself: with B = 0.001, k = 2 gives 2 f1 sqrt(1.004 /
    // 1.001), about 2.003 f1.
    return k * f1 * std::sqrt((1.0 + B * k * k) / (1.0 + B));
}

PianoCurve StretchCurve(const std::array<double, PIANO_KEYS>& B, double a4)
{
    PianoCurve c;
    c.B = B;
    auto b = [&](int key) { return B[size_t(key - 1)]; };
    auto target = [&](int key) -> double& { return c.target[size_t(key - 1)]; };
    // The first partial of `key` whose partial j meets the given frequency.
    auto tuned = [&](int key, int j, double meet) { return meet / PianoCurve::Partial(1.0, b(key), j); };
    // The upper key of an octave on its lower key, and the lower one on its upper.
    auto up = [&](int lower, double f_lower, int upper) {
        const PianoCurve::Match m = PianoCurve::OctaveMatch(lower);
        auto one = [&](int j) { return tuned(upper, j, PianoCurve::Partial(f_lower, b(lower), 2 * j)); };
        // For 0 < w < 1, the two candidate tunings are blended geometrically: w = 0.5 gives their
        // geometric mean.
        return m.w > 0 ? std::exp((1 - m.w) * std::log(one(m.upper)) + m.w * std::log(one(m.upper_next)))
                       : one(m.upper);
    };
    auto down = [&](int lower, int upper, double f_upper) {
        const PianoCurve::Match m = PianoCurve::OctaveMatch(lower);
        auto one = [&](int j) { return tuned(lower, 2 * j, PianoCurve::Partial(f_upper, b(upper), j)); };
        return m.w > 0 ? std::exp((1 - m.w) * std::log(one(m.upper)) + m.w * std::log(one(m.upper_next)))
                       : one(m.upper);
    };

    const int low = PianoCurve::TEMPERAMENT_LOW, high = PIANO_A4_KEY;
    target(high) = a4;
    target(low) = down(low, high, a4);
    // Keys between low and A4 step by the equal ratio (a4 / target(low))^(1/12).
    for (int key = low + 1; key < high; ++key)
        target(key) = target(low) * std::pow(a4 / target(low), double(key - low) / 12.0);
    // Order matters: each key reads the key twelve below, which the earlier steps have already
    // set.
    for (int key = high + 1; key <= PIANO_KEYS; ++key)
        target(key) = up(key - 12, target(key - 12), key);
    for (int key = low - 1; key >= 1; --key)
        target(key) = down(key, key + 12, target(key + 12));
    for (int key = 1; key <= PIANO_KEYS; ++key)
        c.cents[size_t(key - 1)] = 1200.0 * std::log2(target(key) / EqualTemperedKey(key, a4));
    return c;
}

bool StretchCurve(const PianoProfile& profile, double a4, PianoCurve& curve, std::string& error)
{
    std::array<double, PIANO_KEYS> B;
    if (!profile.inharmonicity(B, error)) return false;
    curve = StretchCurve(B, a4);
    return true;
}

} // namespace Music
