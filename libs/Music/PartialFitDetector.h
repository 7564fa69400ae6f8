#ifndef MUSIC_PARTIALFITDETECTOR_H
#define MUSIC_PARTIALFITDETECTOR_H

// The second pitch detector, for the same pipeline, quantizer and views as the
// combed-spectrum one and with the same public results (`m_f0` through
// getFundamentalFreq, `m_components_max`, the spectrum `m_plan`, `m_zp_factor`).
//
// One transform of the Hann-windowed newest samples feeds two stages:
// 1. Period. The autocorrelation of the windowed sound (the inverse transform
//    of its power spectrum) divided by that of the window itself estimates the
//    normalised autocorrelation of the sound (Boersma, 1993): 1 at the period of
//    a periodic sound, near 0 for noise. Its positive lobes after the central
//    one are the period candidates ("key maxima", McLeod and Wyvill, 2005); the
//    first one that reaches `m_peak_ratio` of the highest is the period. Taking
//    the first keeps the octave right where a spectral peak picker would take a
//    strong upper partial for the fundamental; its height (the clarity) must
//    reach `m_min_clarity`, which turns noise away.
// 2. Partials. Each partial near the rank the period predicts is measured in the
//    spectrum to a small fraction of a bin, against the exact transform of the
//    window, after the leakage of its neighbours and of the mirror images has
//    been taken out. A weighted fit of f_k = k f0 sqrt(1 + B k^2) over the
//    partials gives the stretch B, and the detector reports the first partial
//    f0 sqrt(1 + B): what a piano tuner reads, and the fundamental of a harmonic
//    sound. A sound whose fundamental is weak or missing is measured on its
//    upper partials all the same.
//
// Threads: interface thread only. `init` (constructor, pitch-model notifications,
// setWindowFactor) allocates; `apply` allocates nothing.

#include <cmath>
#include <complex>
#include <deque>
#include <vector>

#include "CFFTW3.h"
#include "SpectralDetector.h"

#include <optional>

namespace Music {

// Weighted least-squares fit of a stiff string's partials: (f_k / k)^2 = a + b k^2
// is a straight line in k^2, whose B = b / a and first partial sqrt(a + b).
// `for_each(visit)` calls visit(rank, frequency, weight) for every partial (any
// unit of frequency; weight 0 leaves a partial out); it is called twice, so
// that nothing is stored and the fit allocates nothing.
struct StiffStringFit
{
    double a = 0.0, b = 0.0;       // the line (b = 0 unless `line`)
    double mean = 0.0;             // a of the plain series, b held at 0
    double stretched = 0.0;        // weighted squared residual of the line
    double plain = 0.0;            // the same for the plain series
    double var_b = 0.0;            // variance of b
    int used = 0;                  // partials of weight > 0
    bool line = false;             // at least `min_line` partials, spread enough for a line

    double inharmonicity() const { return a > 0 ? b / a : 0.0; }
    double firstPartial() const { return a + b > 0 ? std::sqrt(a + b) : 0.0; }

    template <class ForEach> static StiffStringFit Solve(ForEach for_each, int min_line)
    {
        StiffStringFit fit;
        double sw = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        for_each([&](int rank, double freq, double w) {
            if (!(w > 0)) return;
            const double x = double(rank) * rank;
            const double y = (freq / rank) * (freq / rank);
            sw += w;
            sx += w * x;
            sy += w * y;
            sxx += w * x * x;
            sxy += w * x * y;
            ++fit.used;
        });
        if (fit.used == 0) return fit;
        fit.mean = fit.a = sy / sw;
        const double det = sw * sxx - sx * sx;
        if (fit.used < min_line || !(det > 1e-9 * sw * sxx)) return fit;
        fit.line = true;
        fit.b = (sw * sxy - sx * sy) / det;
        fit.a = (sy - fit.b * sx) / sw;
        for_each([&](int rank, double freq, double w) {
            if (!(w > 0)) return;
            const double x = double(rank) * rank;
            const double y = (freq / rank) * (freq / rank);
            fit.stretched += w * (y - fit.a - fit.b * x) * (y - fit.a - fit.b * x);
            fit.plain += w * (y - fit.mean) * (y - fit.mean);
        });
        fit.var_b = fit.used > 2 ? fit.stretched / (fit.used - 2) * sw / det : INFINITY;
        return fit;
    }
};

class PartialFitDetector : public SpectralDetector
{
public:
    PartialFitDetector();

    void apply(const std::deque<double>& buffer) override;
    // The window length (size()) is the smallest power of two (at least 64)
    // holding `m_window_factor` periods of the lowest note of the range; the
    // result (getFundamentalFreq, m_f0) is the first partial.

    // Re-plans the window, the transforms and the lag range from the pitch model,
    // printing one "PartialFitDetector: INFO: " line. Does nothing while the
    // sampling rate is unknown.
    void init() override;
    const std::vector<std::complex<double>>& spectrum() const override { return m_plan.out; }
    int transformSize() const override { return int(m_plan.in.size()); }
    bool refinesItself() const override { return true; }
    // The stretch B of the last analysis that recognised a note.
    std::optional<double> inharmonicity() const override
    {
        return m_f0 > 0 ? std::optional<double>(m_inharmonicity) : std::nullopt;
    }

    // Results of the last analysis: all 0 when no note was recognised, except
    // `m_components_max` (inherited), which is always the strongest in-range
    // modulus of `m_plan.out`: the volume, on the combed detector's scale (about
    // half the amplitude of a sine).
    double m_period_freq = 0.0;   // Hz, sampling rate / period of stage 1
    double m_clarity = 0.0;       // height of the chosen key maximum, <= 1
    double m_inharmonicity = 0.0; // B of the fit (0 when not significant)
    int m_partials_used = 0;      // partials the fit rested on (0: period only)

    // Settings. The window factor (the tuner's "Window size factor", 4 here
    // unless set) counts as 3 below 3, which the period search needs to compare
    // one period with the next in a tapered window.
    // A key maximum at least this share of the highest one is the period.
    double m_peak_ratio = 0.9;
    // Below this clarity the sound is taken as unpitched: no note.
    double m_min_clarity = 0.5;

    // Spectrum of the window: `in` holds the Hann-windowed samples (the window
    // of `HannWindow`, as the combed detector's) zero-padded to N entries, enough
    // for the autocorrelation up to the longest period of the range; `out[0..N/2]`
    // holds the spectrum of the last analysis (the upper half is not written).
    // Bin k stands for k * GetSamplingRate() / N.
    CFFTW3Real m_plan;

private:
    struct Partial
    {
        int rank;                 // k of f_k
        int peak;                 // bin of the local maximum in m_plan.out
        double bin;               // measured frequency, in bins of m_plan
        std::complex<double> amp; // complex amplitude of the partial
        double level;             // |amp|
    };

    bool findPeriod(double& lag);
    // Height and lag of the top of the key maximum at whole lag `top`: by a
    // parabola through three samples, or on the interpolated autocorrelation.
    double parabolicTop(int top, double& lag) const;
    double exactTop(int top, double& lag) const;
    void measurePartials(double lag);
    // Fit of the partials: returns the first partial in bins (0 when none), the
    // stretch B and the number of partials it rested on.
    double fitPartials(double& B, int& used) const;
    // Frequency (bins) and amplitude of partial i from its three bins, with the
    // leakage of the other partials (their estimates as they stand) taken out.
    // `steps` Newton steps against the window's transform.
    void remeasure(size_t i, Partial& out, int steps) const;
    // Transform of the window for a component `u` bins away (u = bin minus the
    // component's frequency): its real amplitude, and the linear phase factor.
    double kernelAmplitude(double u, std::complex<double>* phase = nullptr) const;
    std::complex<double> kernel(double u) const;
    // Three-bin ratio (|X[k+1]| - |X[k-1]|) / (|X[k-1]| + 2|X[k]| + |X[k+1]|) of
    // a lone component at `offset` bins above bin k.
    double kernelRatio(double offset) const;

    // Power spectrum in, N times the autocorrelation of the windowed sound out.
    CFFTW3Real m_acf;
    // Autocorrelation of the window over its value at lag 0, lags 0..m_lag_max+1.
    std::vector<double> m_win_acf;
    // Normalised autocorrelation of the last analysis, lags 0..m_lag_max+1.
    std::vector<double> m_nacf;
    // Key maxima of the last analysis (lags), reserved at init.
    std::vector<int> m_key_maxima;
    int m_lag_min = 0, m_lag_max = 0;
    // Last bin of the power spectrum with any power to speak of.
    int m_power_top = 0;
    // Slope of kernelRatio at 0 (per bin), for the Newton steps.
    double m_ratio_slope = 0.0;
    // Trigonometric constants of the kernel for the window length.
    double m_cos_eps = 1.0, m_sin_eps = 0.0, m_cos_half_a = 1.0, m_sin_half_a = 0.0;
    std::vector<Partial> m_partials;
    std::vector<Partial> m_remeasured;
};

} // namespace Music

#endif
