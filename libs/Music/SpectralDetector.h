#ifndef MUSIC_SPECTRALDETECTOR_H
#define MUSIC_SPECTRALDETECTOR_H

// What the spectral detectors share: a Hann window sized from the lowest note
// of the range and a window factor, a result in Hz, and a re-planning on every
// change of the pitch model. A detector derives from this and writes `init`
// (the planning) and `apply` (the analysis).
//
// Threads: interface thread only, as every detector.

#include <vector>

#include "Algorithm.h"

namespace Music {

class SpectralDetector : public Transform
{
public:
    // Re-plan on every change of the pitch model.
    void samplingRateChanged() override { init(); }
    void AFreqChanged() override { init(); }
    void semitoneBoundsChanged() override { init(); }

    // A derived detector's apply analyses the `size` newest samples (buffer[0]
    // is the newest); a shorter buffer, or a detector not planned yet, changes
    // nothing.

    // Window length; 0 until a sampling rate is known.
    int size() const override { return int(m_win.size()); }
    // Whether the last analysis gave a fundamental (`m_f0` > 0).
    bool hasNoteRecognized() const override { return m_f0 > 0; }
    // Fundamental of the last analysis in Hz, 0 when none (never negative,
    // infinite or NaN).
    double getFundamentalFreq() const override { return m_f0; }
    // Store and re-plan, only when the value changes.
    void setWindowFactor(double factor) override;

    // Re-plans from the pitch model, printing one INFO line; does nothing while
    // the sampling rate is unknown. Derived constructors call it: a base
    // constructor cannot reach the derived planning.
    virtual void init() = 0;

    // Analysis window (Hann).
    std::vector<double> m_win;
    // Result of the last analysis, Hz; 0 when none.
    double m_f0 = 0.0;
    // Periods of the lowest note of the range the window holds.
    double m_window_factor;

protected:
    explicit SpectralDetector(double window_factor) : m_window_factor(window_factor) {}
};

} // namespace Music

#endif
