#include "StrobeMeasure.h"

#include <algorithm>
#include <cmath>

namespace Music {

namespace {

const double TWO_PI = 2.0 * M_PI;
// Partials at or above this fraction of the rate are not measured: the range
// filter and a capture's anti-aliasing filter leave little of them.
const double HIGHEST_FRACTION = 0.45;
// A block is at least this many samples (a whole number of the target's
// periods): shorter blocks would only add work.
const double MIN_BLOCK_SAMPLES = 16.0;
// A partial more than 30 dB under the strongest is not shown nor used: at a
// 20 dB signal-to-noise ratio an absent partial's block holds noise about
// 35 dB under a fundamental's.
const double PRESENT_RATIO = 0.0316;
// Cents added in quadrature to each partial's standard error before the
// partials are weighted, so that a clean tone (no residual) does not make one
// partial's weight infinite.
const double SIGMA_FLOOR_CENTS = 0.001;
// A partial is measured once this many blocks carry its weight.
const double MIN_BLOCKS = 4.0;
// How far an upper partial may lie from the fundamental and still count for
// the reading: 6 standard errors (the errors measured from the residuals of
// overlapping blocks run low), and at least 0.05 cent, well under the
// stretch of a piano's second partial (1731 x 1.5 B cents, 0.26 cent for
// B = 0.0001).
const double AGREE_SIGMAS = 6.0;
const double AGREE_CENTS = 0.05;
const double CENTS_PER_LN = 1200.0 / M_LN2;

double BlockSamples(double target_hz, int rate)
{
    const double period = rate / target_hz;
    return period * std::max(1.0, std::ceil(MIN_BLOCK_SAMPLES / period));
}

} // namespace

double StrobeMeasure::WindowSeconds(double target_hz)
{
    // The phase noise of the slope falls as the window's length to the power
    // 3/2 and the beat of an offset in cents grows with the frequency: a
    // window growing as f^(-2/3) keeps the reading's noise the same over the
    // note range, 0.2 s at A4. Bounded so that a low string can still be
    // followed while it is turned, and a high note is not measured over a
    // handful of milliseconds.
    if (!(target_hz > 0.0)) return 0.0;
    return std::clamp(0.2 * std::pow(440.0 / target_hz, 2.0 / 3.0), 0.1, 1.0);
}

void StrobeMeasure::setUp(int rate)
{
    stop();
    m_rate = rate > 0 ? rate : 0;
    m_capacity = 0;
    if (m_rate > 0) {
        // The most blocks any target's window holds, over every semitone a
        // target may lie on, with a margin for the blocks of the window's ends.
        for (double f = 8.0; f < HIGHEST_FRACTION * m_rate; f *= std::pow(2.0, 1.0 / 24.0)) {
            const double blocks = WindowSeconds(f) * m_rate / BlockSamples(f, m_rate);
            m_capacity = std::max(m_capacity, std::size_t(std::ceil(blocks)) + 4);
        }
    }
    m_times.assign(m_capacity, 0.0);
    m_steps.assign(m_capacity, 0.0);
    m_scratch.assign(m_capacity, 0.0);
    m_clean.assign(m_capacity, 0.0);
    for (int k = 0; k < MAX_PARTIALS; ++k) {
        m_phases[std::size_t(k)].assign(m_capacity, 0.0);
        m_weights[std::size_t(k)].assign(m_capacity, 0.0);
    }
}

void StrobeMeasure::stop()
{
    m_target = 0.0;
    m_count = 0;
    m_size = m_head = 0;
    m_n = 0;
    m_reading.reset();
    m_partials.fill(Partial());
}

void StrobeMeasure::start(double target_hz)
{
    stop();
    if (m_rate <= 0 || !(target_hz > 0.0) || !std::isfinite(target_hz)) return;
    m_count = 0;
    while (m_count < MAX_PARTIALS && (m_count + 1) * target_hz < HIGHEST_FRACTION * m_rate)
        ++m_count;
    if (m_count == 0) return;
    m_target = target_hz;
    m_block = BlockSamples(target_hz, m_rate);
    m_boundary = m_block;
    for (std::size_t k = 0; k < std::size_t(m_count); ++k) {
        m_omega[k] = TWO_PI * double(k + 1) * target_hz / m_rate;
        m_theta[k] = 0.0;
        m_rot_re[k] = 1.0;
        m_rot_im[k] = 0.0;
        m_step_re[k] = std::cos(m_omega[k]);
        m_step_im[k] = -std::sin(m_omega[k]);
        m_rise_re[k] = m_rise_im[k] = m_fall_re[k] = m_fall_im[k] = 0.0;
        m_prev_re[k] = m_prev_im[k] = 0.0;
        m_unwrapped[k] = 0.0;
    }
}

void StrobeMeasure::processNewest(const std::deque<double>& buffer, std::size_t count)
{
    if (!active()) return;
    count = std::min(count, buffer.size());
    const std::size_t np = std::size_t(m_count);
    for (std::size_t i = count; i-- > 0;) {
        const double x = buffer[i];
        const double t = double(m_n);
        const bool crossed = t >= m_boundary;
        if (crossed) {
            finishBlock();
            m_boundary += m_block;
        }
        // Where the sample lies in its block, 0 to 1: the window rising over
        // this block takes u of it, the one falling over it the rest.
        const double u = std::clamp((t - (m_boundary - m_block)) / m_block, 0.0, 1.0);
        for (std::size_t k = 0; k < np; ++k) {
            const double re = x * m_rot_re[k], im = x * m_rot_im[k];
            m_rise_re[k] += u * re;
            m_rise_im[k] += u * im;
            m_fall_re[k] += (1.0 - u) * re;
            m_fall_im[k] += (1.0 - u) * im;
        }
        for (std::size_t k = 0; k < np; ++k) {
            m_theta[k] += m_omega[k];
            if (m_theta[k] >= TWO_PI) m_theta[k] -= TWO_PI;
            if (crossed) {
                // Once a block the rotating phasor is set again from the
                // accumulated phase, so that its rounding errors never add up.
                m_rot_re[k] = std::cos(m_theta[k]);
                m_rot_im[k] = -std::sin(m_theta[k]);
            } else {
                const double re = m_rot_re[k] * m_step_re[k] - m_rot_im[k] * m_step_im[k];
                m_rot_im[k] = m_rot_re[k] * m_step_im[k] + m_rot_im[k] * m_step_re[k];
                m_rot_re[k] = re;
            }
        }
        ++m_n;
    }
}

void StrobeMeasure::finishBlock()
{
    const std::size_t slot = m_head;
    m_head = (m_head + 1) % m_capacity;
    m_size = std::min(m_size + 1, m_capacity);
    // The window that ends here spans the last two blocks.
    m_times[slot] = m_boundary - m_block;
    for (std::size_t k = 0; k < std::size_t(m_count); ++k) {
        const double re = m_fall_re[k], im = m_fall_im[k];
        m_fall_re[k] = m_rise_re[k];
        m_fall_im[k] = m_rise_im[k];
        m_rise_re[k] = m_rise_im[k] = 0.0;
        const double power = re * re + im * im;
        if (power > 0.0) {
            if (m_prev_re[k] == 0.0 && m_prev_im[k] == 0.0)
                m_unwrapped[k] = std::atan2(im, re); // the first block with sound
            else // the turn since the previous block, within half a turn either way
                m_unwrapped[k] +=
                    std::atan2(im * m_prev_re[k] - re * m_prev_im[k], re * m_prev_re[k] + im * m_prev_im[k]);
            m_prev_re[k] = re;
            m_prev_im[k] = im;
        }
        m_phases[k][slot] = m_unwrapped[k];
        m_weights[k][slot] = power;
    }
}

const std::vector<double>& StrobeMeasure::removeJumps(std::size_t k, std::size_t in_window)
{
    // Sound lost on its way (a capture that could not keep up, a player that
    // missed its deadline) makes the phase jump: one step between two blocks
    // unlike the others, which a line through the phases would take for a
    // different pitch. Steps further than 8 deviations (and at least 0.1 radian,
    // the step of an offset changing by some 7 cents on the fourth partial,
    // which a string being tuned may do within the window) from the median
    // step are taken for such jumps and replaced by the median. A smaller jump
    // is not told from a change of pitch.
    const std::vector<double>& phi = m_phases[k];
    if (in_window == 0) return m_clean;
    auto slot = [&](std::size_t j) { return (m_head + m_capacity - 1 - j) % m_capacity; };
    std::size_t n = 0;
    for (std::size_t j = 0; j + 1 < in_window; ++j)
        m_steps[n++] = phi[slot(j)] - phi[slot(j + 1)];
    double median = 0.0, limit = INFINITY;
    if (n >= 3) {
        std::copy(m_steps.begin(), m_steps.begin() + long(n), m_scratch.begin());
        std::nth_element(m_scratch.begin(), m_scratch.begin() + long(n / 2), m_scratch.begin() + long(n));
        median = m_scratch[n / 2];
        for (std::size_t i = 0; i < n; ++i)
            m_scratch[i] = std::fabs(m_steps[i] - median);
        std::nth_element(m_scratch.begin(), m_scratch.begin() + long(n / 2), m_scratch.begin() + long(n));
        limit = std::max(8.0 * 1.4826 * m_scratch[n / 2], 0.1);
    }
    // Oldest first: the oldest block keeps its phase, each later one adds its step.
    m_clean[in_window - 1] = phi[slot(in_window - 1)];
    for (std::size_t j = in_window - 1; j-- > 0;) {
        const double step = m_steps[j];
        m_clean[j] = m_clean[j + 1] + (std::fabs(step - median) > limit ? median : step);
    }
    return m_clean;
}

double StrobeMeasure::measuredSeconds() const
{
    return m_rate > 0 ? double(m_n) / m_rate : 0.0;
}

void StrobeMeasure::update()
{
    m_reading.reset();
    for (Partial& p : m_partials)
        p = Partial();
    if (!active() || m_size == 0) return;

    const std::size_t newest = (m_head + m_capacity - 1) % m_capacity;
    const double oldest_t = m_times[newest] - WindowSeconds(m_target) * m_rate;
    std::size_t in_window = 0;
    while (in_window < m_size && m_times[(newest + m_capacity - in_window) % m_capacity] >= oldest_t)
        ++in_window;
    auto slot = [&](std::size_t j) { return (newest + m_capacity - j) % m_capacity; };

    double loudest = 0.0;
    for (std::size_t k = 0; k < std::size_t(m_count); ++k) {
        const std::vector<double>& w = m_weights[k];
        Partial& p = m_partials[k];
        p.phase = m_phases[k][newest];
        // The phases with their jumps taken out, by window position j.
        const std::vector<double>& phi = removeJumps(k, in_window);
        double sw = 0.0, sww = 0.0, st = 0.0, sp = 0.0;
        for (std::size_t j = 0; j < in_window; ++j) {
            const std::size_t s = slot(j);
            sw += w[s];
            sww += w[s] * w[s];
            st += w[s] * m_times[s];
            sp += w[s] * phi[j];
        }
        // A window's sum is A/2 times the sum of its weights (the block's length).
        p.amplitude = 2.0 * std::sqrt(sw / double(in_window)) / m_block;
        loudest = std::max(loudest, p.amplitude);
        // The number of blocks that carry the weight: a partial heard in a few
        // blocks only (a click at the onset, in a partial the tone does not
        // have) would fit them closely and look precise.
        const double blocks = sww > 0.0 ? sw * sw / sww : 0.0;
        if (blocks < MIN_BLOCKS) continue;
        const double mt = st / sw, mp = sp / sw;
        double stt = 0.0, stp = 0.0;
        for (std::size_t j = 0; j < in_window; ++j) {
            const std::size_t s = slot(j);
            const double dt = m_times[s] - mt;
            stt += w[s] * dt * dt;
            stp += w[s] * dt * (phi[j] - mp);
        }
        if (!(stt > 0.0)) continue;
        const double slope = stp / stt; // radians per sample
        double residual = 0.0;
        for (std::size_t j = 0; j < in_window; ++j) {
            const std::size_t s = slot(j);
            const double r = phi[j] - mp - slope * (m_times[s] - mt);
            residual += w[s] * r * r;
        }
        const double slope_sigma = std::sqrt(residual / (blocks - 2.0) / stt);
        // The partial's frequency against its reference.
        const double reference = double(k + 1) * m_target;
        const double beat = slope * m_rate / TWO_PI; // Hz
        if (!(reference + beat > 0.0)) continue;
        p.cents = CENTS_PER_LN * std::log1p(beat / reference);
        p.sigma = CENTS_PER_LN * slope_sigma * m_rate / TWO_PI / reference;
        p.present = std::isfinite(p.cents) && std::isfinite(p.sigma);
    }

    for (std::size_t k = 0; k < std::size_t(m_count); ++k) {
        Partial& p = m_partials[k];
        if (p.present && p.amplitude < PRESENT_RATIO * loudest) p.present = false;
        if (!p.present) p.cents = p.sigma = NAN;
    }
    // The note's offset is its fundamental's. The upper partials sharpen the
    // reading only where they agree with the fundamental: the partials of a
    // stiff string (a piano's, a guitar's) lie above the multiples of the
    // fundamental, and would pull the reading sharp. Without a fundamental
    // the partials there are are taken as they are.
    const Partial& first = m_partials[0];
    auto variance = [](const Partial& p) {
        return p.sigma * p.sigma + SIGMA_FLOOR_CENTS * SIGMA_FLOOR_CENTS;
    };
    double sum = 0.0, weights = 0.0;
    for (const Partial& p : m_partials) {
        if (!p.present) continue;
        if (first.present &&
            std::fabs(p.cents - first.cents) >
                std::max(AGREE_CENTS, AGREE_SIGMAS * std::sqrt(variance(p) + variance(first))))
            continue;
        sum += p.cents / variance(p);
        weights += 1.0 / variance(p);
    }
    if (weights > 0.0) m_reading = sum / weights;
}

} // namespace Music
