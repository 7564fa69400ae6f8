#include "AttackTrack.h"

#include <algorithm>
#include <cmath>

AttackTrack::AttackTrack(int rate)
{
    // About 46 ms (enough to tell the partials of a low note apart) and 5 ms
    // whatever the rate, the frame a power of two.
    m_frame = 256;
    while (m_frame * 2 <= rate / 20)
        m_frame *= 2;
    m_hop = std::max(1, rate / 200);
    m_fft.resize(m_frame);
    m_window.resize(size_t(m_frame));
    for (int k = 0; k < m_frame; ++k)
        m_window[size_t(k)] = 0.5 - 0.5 * std::cos(2.0 * M_PI * (k + 0.5) / m_frame);
    m_samples.assign(size_t(m_frame), 0.0);
    // A full-scale sine under the window peaks at frame / 4.
    m_quietest_db = 20.0 * std::log10(m_frame / 4.0) - QUIETEST_DB;
    m_next = m_frame;
}

void AttackTrack::push(double sample)
{
    // A ring: the oldest sample is at m_pushed % m_frame.
    m_samples[size_t(m_pushed % m_frame)] = sample;
    ++m_pushed;
    if (m_pushed == m_next) {
        analyse();
        m_next += m_hop;
    }
}

void AttackTrack::analyse()
{
    const long long oldest = m_pushed % m_frame;
    for (int k = 0; k < m_frame; ++k)
        m_fft.in[size_t(k)] = m_samples[size_t((oldest + k) % m_frame)] * m_window[size_t(k)];
    m_fft.execute(false);
    const int bands = m_frame / 2;
    std::vector<double> db(static_cast<size_t>(bands));
    double loudest = -HUGE_VAL;
    for (int k = 1; k <= bands; ++k) {
        db[size_t(k - 1)] = 10.0 * std::log10(std::norm(m_fft.out[size_t(k)]) + 1e-30);
        loudest = std::max(loudest, db[size_t(k - 1)]);
    }
    // Each frame under its own floor: after a dip, the partials of a new
    // attack rise from the dip's floor. Sound coming out of silence rises from
    // the quietest floor, not from nothing.
    for (double& v : db)
        v = std::max(v, std::max(loudest, m_quietest_db) - RANGE_DB);
    double attack = 0;
    if (int(m_spectra.size()) == LAG_HOPS) {
        const std::vector<double>& before = m_spectra.front();
        for (int k = 0; k < bands; ++k) {
            double was = before[size_t(k)];
            if (k > 0) was = std::max(was, before[size_t(k - 1)]);
            if (k + 1 < bands) was = std::max(was, before[size_t(k + 1)]);
            attack += std::max(0.0, db[size_t(k)] - was);
        }
        attack /= bands;
        m_spectra.pop_front();
    }
    m_spectra.push_back(std::move(db));
    m_attacks.emplace_back(m_pushed, attack);
}

double AttackTrack::take(long long to, long long& at)
{
    double best = 0;
    at = 0;
    while (!m_attacks.empty() && m_attacks.front().first <= to) {
        if (m_attacks.front().second > best) {
            best = m_attacks.front().second;
            at = m_attacks.front().first;
        }
        m_attacks.pop_front();
    }
    return best;
}
