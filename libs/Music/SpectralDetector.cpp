/*
 * Re-plans a spectral detector only when its window factor actually changes.
 */
#include "SpectralDetector.h"

namespace Music {

void SpectralDetector::setWindowFactor(double factor)
{
    if (factor == m_window_factor) return;
    m_window_factor = factor;
    init();
}

} // namespace Music
