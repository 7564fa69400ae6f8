/*
 * Keeps the quietest level of the last WINDOW_MS among cycles with no note held at the front of a
 * deque whose levels rise towards the back. Both thresholds are set MARGIN_DB above that level.
 * m_now advances only by the elapsed times given to update.
 */
#include "AutoThreshold.h"

#include <algorithm>
#include <cmath>

namespace Music {

void AutoThreshold::reset()
{
    m_candidates.clear();
    m_now = 0.0;
    m_threshold = m_held_threshold = HIGHEST_DB;
}

double AutoThreshold::update(double level_db, double elapsed_ms, bool note_held)
{
    if (std::isfinite(elapsed_ms) && elapsed_ms > 0.0) m_now += elapsed_ms;
    if (!note_held) {
        // Silence is the quietest level there is.
        const double level = std::isnan(level_db) ? -INFINITY : level_db;
        // A candidate no quieter than the new level can never again be the window's minimum,
        // because the new level expires later.
        while (!m_candidates.empty() && m_candidates.back().second >= level)
            m_candidates.pop_back();
        m_candidates.emplace_back(m_now, level);
    }
    // Expiry also runs on held cycles, so a long note empties the deque and both thresholds keep
    // their last values.
    while (!m_candidates.empty() && m_candidates.front().first < m_now - WINDOW_MS)
        m_candidates.pop_front();
    if (!m_candidates.empty()) {
        // A floor of -75 dB gives -65, clamped to -60 for the threshold; the held threshold stays
        // at -65.
        const double above = m_candidates.front().second + MARGIN_DB;
        m_threshold = std::clamp(above, LOWEST_DB, HIGHEST_DB);
        m_held_threshold = std::clamp(above, LOWEST_HELD_DB, HIGHEST_DB);
    }
    return m_threshold;
}

} // namespace Music
