#include "ReferenceTone.h"

#include "ToneSynth.h"

#include <algorithm>
#include <cmath>

namespace Music {

void ReferenceTone::setLevelDb(double db)
{
    m_amplitude.store(std::pow(10.0, std::min(db, 0.0) / 20.0));
}

void ReferenceTone::render(float* out, int n, int rate)
{
    const bool on = m_on.load();
    if (!on && m_fade <= 0.0) {
        std::fill(out, out + n, 0.0f);
        m_sounding.store(false);
        return;
    }
    m_sounding.store(true);
    const double step = m_freq.load() / rate;
    const double fade_step = 1.0 / (FADE_S * rate);
    const bool partials = m_timbre.load() == Partials;
    // The sum of 1/k over the partials: the peak of the sum never passes the level.
    double norm = 1.0;
    if (partials) {
        norm = 0.0;
        for (int k = 1; k <= PARTIALS; ++k)
            norm += 1.0 / k;
    }
    const double amplitude = m_amplitude.load() / norm;
    for (int i = 0; i < n; ++i) {
        m_fade = on ? std::min(1.0, m_fade + fade_step) : std::max(0.0, m_fade - fade_step);
        const double envelope = 0.5 - 0.5 * std::cos(M_PI * m_fade);
        // Partials above half the rate would fold back as other pitches: the wave
        // leaves them out.
        const double value = ToneSynth::HarmonicWave(m_phase, partials ? PARTIALS : 1, step);
        out[i] = float(amplitude * envelope * value);
        m_phase += step;
        m_phase -= std::floor(m_phase);
    }
}

} // namespace Music
