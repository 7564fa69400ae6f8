#ifndef MUSIC_COMBEDFT_H
#define MUSIC_COMBEDFT_H

// The pitch detector: Hann-windowed spectrum of the newest samples, strongest
// peak inside the note range, log-parabola refinement of that peak, and the
// spectrum of the magnitude spectrum ("combed" transform) to tell which
// harmonic of the fundamental the peak is.
//
// Threads: interface thread only. `init` (from the constructor, the pitch
// model's notifications and the setters) is the only function that allocates;
// `apply` allocates nothing and may be called in the analysis cycle.

#include <deque>
#include <vector>

#include "CFFTW3.h"
#include "SpectralDetector.h"

namespace Music {

class CombedFT : public SpectralDetector
{
public:
    CombedFT();

    void apply(const std::deque<double>& buffer) override;
    // The window length (size()) is a power of two, at least 2.

    // Re-plans the window and both transforms from the pitch model, printing
    // one "CombedFT: INFO: " line. Does nothing while the sampling rate is unknown.
    void init() override;
    const std::vector<std::complex<double>>& spectrum() const override { return m_plan.out; }
    int transformSize() const override { return int(m_plan.in.size()); }

    // Store and re-plan, only when the value changes.
    void setZeroPaddingFactor(double factor);
    void setSubHarmonicAudibility(bool use, double ratio) override
    {
        m_use_audibility_ratio = use;
        m_audibility_ratio = ratio;
    }

    // Transform of the magnitude spectrum: `in` holds the FFT size / 2
    // moduli of the last analysis followed by as many zeros (FFT size points,
    // so that the comb comes at half-entry steps).
    CFFTW3 m_plan_comb;
    // Sub-harmonic audibility ratio (linear), used when m_use_audibility_ratio.
    double m_audibility_ratio = 0.1;
    // true: rank sub-harmonic candidates by the audibility ratio; false: by the
    // negated second difference of the comb.
    bool m_use_audibility_ratio = false;
    // Spectrum of the windowed sound: `in` holds the windowed, zero-padded
    // samples (its length is the FFT size N), `out` the complex spectrum of the
    // last analysis (N entries, the first N/2 meaningful).
    CFFTW3 m_plan;
};

} // namespace Music

#endif
