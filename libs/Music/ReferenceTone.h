#pragma once

#include <atomic>

namespace Music {

/// The tone the tuner plays to tune by ear: a sine, or a few harmonic partials, at a
/// frequency exact on the sample clock.
///
/// The phase is counted in cycles, in double precision, and carried from one buffer to
/// the next: it is never reset, so the frequency is what was asked to a few parts in
/// 10^15 and a change of frequency joins the waveform without a step. Starting and
/// stopping fade over FADE_S with a raised cosine, so neither clicks.
///
/// Threads: the setters and `playing` may be called from any thread (the window); the
/// sound system's thread calls `render`, which takes no lock and allocates nothing.
class ReferenceTone
{
public:
    enum Timbre { Sine = 0, Partials = 1 };

    ReferenceTone() { setLevelDb(DEFAULT_LEVEL_DB); }

    /// Length of the fade in and out, seconds.
    static constexpr double FADE_S = 0.02;
    /// Partials of the Partials timbre, with amplitudes 1/k.
    static constexpr int PARTIALS = 4;
    /// Factory level: the peak of the tone, dBFS.
    static constexpr double DEFAULT_LEVEL_DB = -12.0;

    void setFrequency(double hz) { m_freq.store(hz > 0.0 ? hz : 0.0); }
    double frequency() const { return m_freq.load(); }
    void setTimbre(Timbre timbre) { m_timbre.store(timbre); }
    /// Peak level of the tone, dBFS (0 is full scale).
    void setLevelDb(double db);
    /// Fades the tone in (true) or out (false).
    void play(bool on) { m_on.store(on); }
    /// Asked to play, or still fading out: the sound system must keep rendering.
    bool playing() const { return m_on.load() || m_sounding.load(); }

    /// Sound thread: writes the next `n` samples at `rate` Hz into `out` (silence when
    /// the tone is off and faded out).
    void render(float* out, int n, int rate);
    /// The thread that rendered, once it stops rendering for good with the tone off:
    /// nothing sounds any more (the fade it did not play is dropped).
    void silence()
    {
        m_fade = 0.0;
        m_sounding.store(false);
    }

private:
    std::atomic<double> m_freq{440.0};
    std::atomic<int> m_timbre{Sine};
    std::atomic<double> m_amplitude{0.0};
    std::atomic<bool> m_on{false};
    std::atomic<bool> m_sounding{false};
    // Sound thread only.
    double m_phase = 0.0; // cycles, in [0, 1)
    double m_fade = 0.0;  // 0 silent .. 1 full
};

} // namespace Music
