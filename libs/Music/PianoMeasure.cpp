#include "PianoMeasure.h"

#include "CFFTW3.h"
#include "FreqAnalysis.h"
#include "Music.h"
#include "PartialFitDetector.h"

#include <algorithm>
#include <cmath>

namespace Music {

namespace {

// Zero padding of the transform: halves the bins, which keeps the three-bin
// refinement's bias small on the wide peaks of fast-dying partials.
constexpr int k_zero_padding = 2;
// The attack (hammer noise, the first bounces of the string) is left out: the
// excerpt starts this long after the loudest sample.
constexpr double k_after_attack_s = 0.02;
// A partial stands clear of the noise when its peak is this many times the
// median modulus within half a partial spacing on either side (18 dB).
constexpr double k_clear_of_noise = 8.0;
// Ranks passed over without a clear partial before the walk gives up.
constexpr int k_max_missing = 6;
// Partials further than this many standard deviations from the fit are taken
// as something else (a neighbouring string's partial, a longitudinal mode).
constexpr double k_outlier_sigmas = 4.0;
// Relative standard error of B at which the confidence falls to one half.
constexpr double k_half_confidence_error = 0.03;

struct Found
{
    int rank;
    double bin;   // refined frequency, bins
    double level; // modulus at the peak
    bool kept;
};

double Median(std::vector<double>& v)
{
    if (v.empty()) return 0.0;
    auto mid = v.begin() + long(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

StiffStringFit Fit(const std::vector<Found>& found)
{
    double strongest = 0.0;
    for (const Found& f : found)
        if (f.kept) strongest = std::max(strongest, f.level);
    return StiffStringFit::Solve(
        [&](auto visit) {
            for (const Found& f : found) {
                // As the detector weighs its partials: the variance of (f_k / k)^2
                // goes as 1 / (k^2 |amplitude|^2).
                const double level = strongest > 0 ? f.level / strongest : 0.0;
                visit(f.rank, f.bin, f.kept ? level * level * f.rank * f.rank : 0.0);
            }
        },
        3);
}

} // namespace

void PianoMeasurement::merge(const PianoMeasurement& other)
{
    if (!other.valid()) return;
    if (!valid()) {
        *this = other;
        return;
    }
    const double w = confidence, v = other.confidence, sum = w + v;
    f1 = std::exp((w * std::log(f1) + v * std::log(other.f1)) / sum);
    B = std::exp((w * std::log(B) + v * std::log(other.B)) / sum);
    // Independent errors, weighted as the values are.
    B_error = std::sqrt(w * w * B_error * B_error + v * v * other.B_error * other.B_error) / sum;
    partials = std::max(partials, other.partials);
    confidence = sum;
}

double PianoMeasure::ExcerptSeconds(double f1)
{
    if (!(f1 > 0)) return 0.25;
    return std::clamp(3.0 * std::sqrt(110.0 / f1), 0.25, 3.0);
}

PianoMeasurement PianoMeasure::Measure(const std::vector<float>& samples, int rate, double guess)
{
    PianoMeasurement result;
    if (rate <= 0 || !(guess > 0) || !std::isfinite(guess) || samples.empty()) return result;

    // The excerpt: from just after the loudest sample, as long as the register asks.
    size_t loudest = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > std::fabs(samples[loudest])) loudest = i;
    const size_t start = std::min(samples.size(), loudest + size_t(k_after_attack_s * rate));
    const size_t length = std::min(samples.size() - start, size_t(ExcerptSeconds(guess) * rate));
    // At least four periods of the first partial.
    if (double(length) < 4.0 * rate / guess || length < 64) return result;

    const int W = int(length);
    int N = 1;
    while (N < k_zero_padding * W)
        N *= 2;
    const double zp = double(N) / W;
    CFFTW3Real plan;
    plan.resize(N);
    const std::vector<double> window = HannWindow(W);
    double mean = 0.0;
    for (int i = 0; i < W; ++i)
        mean += samples[start + size_t(i)];
    mean /= W;
    for (int i = 0; i < W; ++i)
        plan.in[size_t(i)] = window[size_t(i)] * (samples[start + size_t(i)] - mean);
    plan.execute(false);
    const std::vector<std::complex<double>>& X = plan.out;
    const int half = N / 2;
    auto modulus = [&](int k) { return std::abs(X[size_t(k)]); };

    // The highest local maximum within `width` bins of `predicted`, if it stands
    // clear of the noise around it (the median modulus within half a spacing of
    // F bins either side); -1 otherwise.
    std::vector<double> around;
    auto clearPeak = [&](double predicted, double width, double F) {
        const int lo = std::max(2, int(std::ceil(predicted - width)));
        const int hi = std::min(half - 3, int(std::floor(predicted + width)));
        int peak = -1;
        for (int b = lo; b <= hi; ++b)
            if (modulus(b) > modulus(b - 1) && modulus(b) >= modulus(b + 1) && (peak < 0 || modulus(b) > modulus(peak)))
                peak = b;
        if (peak < 0) return -1;
        around.clear();
        const int spread = std::max(4, int(0.5 * F));
        for (int b = std::max(1, int(predicted) - spread); b <= std::min(half - 1, int(predicted) + spread); ++b)
            around.push_back(modulus(b));
        return modulus(peak) > k_clear_of_noise * Median(around) ? peak : -1;
    };

    // Walks up the ranks from a first partial of F bins, each predicted from
    // the fit of those found so far, and fits the series.
    std::vector<Found> found;
    auto walk = [&](double F) {
        double B = 0.0;
        found.clear();
        int missing = 0;
        for (int k = 1; k <= MAX_PARTIALS && missing < k_max_missing; ++k) {
            const double predicted = k * F * std::sqrt((1.0 + B * k * k) / (1.0 + B));
            // Until a stretch is fitted, the upper partials may lie well above the
            // harmonic series; once it is, they lie close to the prediction.
            const double reach = found.size() >= 3 ? 0.1 : k == 1 ? 0.02 : 0.25;
            const double width = std::max(2.0 * zp, reach * F);
            if (predicted + width + 2 >= half) break;
            const int peak = clearPeak(predicted, width, F);
            const double bin = peak < 0 ? NAN : PeakRefinementLogParabolaUnbiased(X, peak, zp);
            if (!std::isfinite(bin) || std::fabs(bin - peak) > 1.0) {
                ++missing;
                continue;
            }
            missing = 0;
            found.push_back({k, bin, modulus(peak), true});
            const StiffStringFit fit = Fit(found);
            if (fit.line && fit.a > 0 && fit.b >= 0) {
                F = fit.firstPartial();
                B = fit.inharmonicity();
            } else if (fit.a > 0) {
                F = std::sqrt(fit.a);
            }
        }

        // Partials far off the fit are something else; a few rounds take them out.
        StiffStringFit fit = Fit(found);
        for (int round = 0; round < 3 && fit.line && fit.used > MIN_PARTIALS; ++round) {
            const double sigma2 = fit.stretched / std::max(1, fit.used - 2);
            double strongest = 0.0;
            for (const Found& f : found)
                if (f.kept) strongest = std::max(strongest, f.level);
            bool dropped = false;
            for (Found& f : found) {
                if (!f.kept) continue;
                const double x = double(f.rank) * f.rank;
                const double r = (f.bin / f.rank) * (f.bin / f.rank) - fit.a - fit.b * x;
                const double level = f.level / strongest;
                const double w = level * level * x;
                if (w * r * r > k_outlier_sigmas * k_outlier_sigmas * sigma2) {
                    f.kept = false;
                    dropped = true;
                }
            }
            if (!dropped) break;
            fit = Fit(found);
        }
        return fit;
    };

    double start_bins = guess * N / rate;
    StiffStringFit fit = walk(start_bins);
    // A reading an octave high (a bass key's weak fundamental) finds the even
    // partials of the key only. A walk from half the reading finds the odd
    // ones too if it was: then that series is the key's. From a right reading
    // it finds nothing between the partials, so three odd ones are asked for
    // (one stray peak, a neighbouring string ringing along, is no series).
    if (double(length) >= 8.0 * rate / guess) {
        const StiffStringFit lower = walk(0.5 * start_bins);
        int odd = 0;
        for (const Found& f : found)
            odd += f.kept && f.rank % 2 == 1;
        if (odd >= 3 && lower.line && lower.b > 0 && lower.used >= MIN_PARTIALS) {
            fit = lower;
            start_bins *= 0.5;
        }
    }

    if (!fit.line || fit.used < MIN_PARTIALS || !(fit.a > 0) || !(fit.b > 0)) return result;
    const double first = fit.firstPartial() * rate / N;
    // The series must be the one walked from, not that of a note a semitone away.
    if (!(std::fabs(std::log(first / (start_bins * rate / N))) < std::log(2.0) / 12.0)) return result;
    result.f1 = first;
    result.B = fit.inharmonicity();
    result.partials = fit.used;
    result.B_error = std::sqrt(fit.var_b) / fit.b;
    const double e = result.B_error / k_half_confidence_error;
    result.confidence = std::isfinite(e) ? 1.0 / (1.0 + e * e) : 0.0;
    if (!(result.confidence > 0)) result = PianoMeasurement();
    return result;
}

} // namespace Music
