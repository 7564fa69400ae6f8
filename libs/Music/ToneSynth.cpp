/*
 * Renders test tones as float samples: a sine, a sum of harmonics, the same with a weakened
 * fundamental, decaying stretched partials, or a square wave, after an onset of silence. Every
 * kind but the square is scaled to a peak of 1; optional Gaussian noise at a given signal-to-noise
 * ratio comes from a generator seeded by the tone, so equal tones give equal noise. The sum is
 * scaled by the tone's amplitude and clamped to [-1, 1].
 */
#include "ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace ToneSynth {

namespace {

struct Partial
{
    double freq, amp, decay; // Hz, linear, 1/s
};

// Partial k (from 0) starts here, so that the partials do not all peak together.
double PartialPhase(size_t k)
{
    // Radians, growing as k squared: 0, 0.7, 2.8, 6.3 for the first four partials.
    return 0.7 * double(k * k);
}

// The inharmonic kind's partials, below half the rate.
std::vector<Partial> inharmonicPartials(const Tone& t, int rate)
{
    std::vector<Partial> p;
    for (int h = 1; h <= std::max(1, t.harmonics); ++h) {
        // Stretched as in a stiff string: f0 = 100 Hz with inharmonicity 0.01 puts partial 3 at
        // 300 times sqrt(1.09), about 313 Hz; higher partials are quieter and decay faster.
        const double freq = h * t.f0 * std::sqrt(1.0 + t.inharmonicity * h * h);
        if (freq < rate / 2.0) p.push_back({freq, 1.0 / h, 0.5 + 0.3 * h});
    }
    return p;
}

} // namespace

double HarmonicWave(double phase, int partials, double step)
{
    double value = 0.0;
    // step is f0 / rate, so partials at or above half the rate are left out: f0 = 1000 Hz at 8000
    // Hz gives step 0.125 and partials 1 to 3.
    for (int k = 1; k <= partials && k * step < 0.5; ++k)
        value += std::sin(2.0 * M_PI * k * phase + PartialPhase(size_t(k - 1))) / k;
    return value;
}

bool ParseKind(const std::string& name, Kind& kind)
{
    static const struct
    {
        const char* name;
        Kind kind;
    } kinds[] = {{"sine", Kind::Sine},
                 {"harmonic", Kind::Harmonic},
                 {"weak", Kind::WeakFundamental},
                 {"inharmonic", Kind::Inharmonic},
                 {"square", Kind::Square}};
    for (const auto& k : kinds)
        if (name == k.name) {
            kind = k.kind;
            return true;
        }
    return false;
}

void append(std::vector<float>& out, const Tone& t, int rate, double seconds)
{
    const size_t onset = size_t(std::max(0.0, t.onset_s) * rate);
    const size_t n = size_t(std::max(0.0, seconds) * rate);
    const size_t start = out.size();
    out.resize(start + n, 0.0f);
    // Only silence is appended when the onset takes the whole length.
    if (n <= onset || rate <= 0) return;

    std::vector<double> s(n - onset, 0.0);
    if (t.kind == Kind::Square) {
        for (size_t i = 0; i < s.size(); ++i) {
            // Phase is worked out from i for each sample rather than accumulated, so it does not
            // drift.
            const double phase = std::fmod(t.f0 * double(i) / rate, 1.0);
            s[i] = phase < 0.5 ? 1.0 : -1.0;
        }
    } else {
        if (t.kind == Kind::Inharmonic) {
            const auto parts = inharmonicPartials(t, rate);
            for (size_t k = 0; k < parts.size(); ++k) {
                const Partial& p = parts[k];
                const double w = 2.0 * M_PI * p.freq / rate;
                for (size_t i = 0; i < s.size(); ++i)
                    s[i] += p.amp * std::exp(-p.decay * double(i) / rate) * std::sin(w * double(i) + PartialPhase(k));
            }
        } else {
            const double step = t.f0 / rate;
            const int n = t.kind == Kind::Sine ? 1 : std::max(1, t.harmonics);
            // The weak kind's fundamental is 20 dB under the second partial (0.5): a
            // tenth of it, 0.05 instead of 1.
            const double weaken = t.kind == Kind::WeakFundamental && n > 1 && step < 0.5 ? 0.95 : 0.0;
            double phase = 0.0;
            for (size_t i = 0; i < s.size(); ++i) {
                // Subtracting 0.95 of the fundamental's sine leaves 0.05 of it; the fundamental is
                // drawn with phase 0, so the subtraction lines up with it.
                s[i] = HarmonicWave(phase, n, step) - weaken * std::sin(2.0 * M_PI * phase);
                phase += step;
                // Kept in [0, 1) so the phase stays precise over long tones.
                phase -= std::floor(phase);
            }
        }
        double peak = 0;
        for (double x : s)
            peak = std::max(peak, std::fabs(x));
        if (peak > 0)
            for (double& x : s)
                x /= peak;
    }
    if (t.snr_db > 0) {
        double power = 0;
        for (double x : s)
            power += x * x;
        power /= double(s.size());
        // Noise power is the signal's mean power over the SNR ratio: mean power 0.5 at 20 dB gives
        // sigma sqrt(0.005), about 0.071.
        const double sigma = std::sqrt(power / std::pow(10.0, t.snr_db / 10.0));
        std::mt19937 gen(t.seed);
        std::normal_distribution<double> noise(0.0, sigma);
        for (double& x : s)
            x += noise(gen);
    }
    // Samples before the onset stay at the zeros written by the resize.
    for (size_t i = 0; i < s.size(); ++i)
        out[start + onset + i] = float(std::clamp(t.amplitude * s[i], -1.0, 1.0));
}

std::vector<float> render(const Tone& tone, int rate, double seconds)
{
    std::vector<float> out;
    append(out, tone, rate, seconds);
    return out;
}

} // namespace ToneSynth
