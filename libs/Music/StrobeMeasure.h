#ifndef MUSIC_STROBEMEASURE_H
#define MUSIC_STROBEMEASURE_H

// The strobe: the phase of partials 1 to 4 of the held note against reference
// oscillators at the target times the partial number, running on the sample
// clock, and the note's offset from the target in cents from the slope of that
// phase over time.
//
// Each partial is mixed down (a lock-in): the sound times e^(-i theta_k), where
// theta_k advances by 2 pi k target / rate per sample, accumulated in double
// precision. The mixed sound is summed under triangular windows two blocks
// long, one starting every block, a block being a whole number of the target's
// periods (boundaries at fractional sample times): the window's response has
// double zeros at every multiple of the target, which cancels the other
// partials and the mirror image at twice the reference even when the tone is
// off by tens of cents. Each window gives one phase, measured against the
// previous window's, so a block must see well under half a turn of the beat:
// with blocks of one or two periods of the target that holds up to 50 cents
// off on the fourth partial. Each partial's offset is the slope of a weighted
// least-squares line through its unwrapped phases over a window of time that
// depends on the note (longer for low notes, whose beats are slower for the
// same offset in cents), each block weighted by its power so that silence and
// noise count for little. The reading is the fundamental's offset, sharpened
// by the upper partials that agree with it.
//
// Memory is taken in setUp() only; start(), processNewest() and update() never
// allocate. Threads: the thread that runs the analysis cycle.

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace Music {

class StrobeMeasure
{
public:
    static constexpr int MAX_PARTIALS = 4;

    // What one partial shows.
    struct Partial
    {
        // The partial is measured: it lies below 0.45 times the rate and is
        // loud enough against the strongest partial (see update()).
        bool present = false;
        // Phase of the partial against its reference at the newest block,
        // radians, unwrapped since start(): it grows when the partial is sharp.
        double phase = 0.0;
        // The partial's amplitude over the window (peak, linear).
        double amplitude = 0.0;
        // The partial's own offset from k times the target, cents, and its
        // standard error. NaN when not present.
        double cents = 0.0;
        double sigma = 0.0;
    };

    StrobeMeasure() = default;
    StrobeMeasure(const StrobeMeasure&) = delete;
    StrobeMeasure& operator=(const StrobeMeasure&) = delete;

    // Allocates for a sampling rate; stops any measure. rate <= 0: none.
    void setUp(int rate);
    int rate() const { return m_rate; }

    // Starts measuring against `target_hz` (the held note's target), from the
    // next sample processed: the phase tracks begin anew. A target that is no
    // pitch, or that has no partial below 0.45 times the rate, stops.
    void start(double target_hz);
    // No note: nothing is measured until the next start().
    void stop();
    bool active() const { return m_target > 0.0; }
    double target() const { return m_target; }

    // Feeds the `count` newest samples of an analysis buffer whose newest
    // sample is at the front (the pipeline's m_queue), oldest first. Samples
    // must follow those fed before without a gap.
    void processNewest(const std::deque<double>& buffer, std::size_t count);

    // Computes the reading and the partials from the blocks of the window.
    void update();

    // The held note's offset from the target, cents: the offsets of the
    // fundamental and of the partials that agree with it, weighted by their
    // precision (all the partials measured when the fundamental is not).
    // Empty while not active or before enough sound was measured.
    std::optional<double> reading() const { return m_reading; }
    const Partial& partial(int k) const { return m_partials[std::size_t(k)]; }
    // Number of partials the target has below 0.45 times the rate (0 to 4).
    int partials() const { return m_count; }

    // The window the reading is measured over for a target, seconds.
    static double WindowSeconds(double target_hz);
    // Sound processed since start(), seconds.
    double measuredSeconds() const;

private:
    void finishBlock();
    // The phases of partial k over the window's blocks (index 0 the newest),
    // with jumps taken out.
    const std::vector<double>& removeJumps(std::size_t k, std::size_t in_window);

    int m_rate = 0;
    double m_target = 0.0;
    int m_count = 0;
    // Block length, samples (fractional), and the next boundary.
    double m_block = 0.0;
    double m_boundary = 0.0;
    long long m_n = 0; // samples processed since start()

    // Per partial: reference phase of the next sample (wrapped to [0, 2 pi)),
    // its step, the rotating phasor e^(-i theta) and its step, the block's sum,
    // the previous block's sum and the unwrapped phase.
    std::array<double, MAX_PARTIALS> m_theta{}, m_omega{};
    std::array<double, MAX_PARTIALS> m_rot_re{}, m_rot_im{}, m_step_re{}, m_step_im{};
    std::array<double, MAX_PARTIALS> m_rise_re{}, m_rise_im{}, m_fall_re{}, m_fall_im{};
    std::array<double, MAX_PARTIALS> m_prev_re{}, m_prev_im{};
    std::array<double, MAX_PARTIALS> m_unwrapped{};

    // Ring of the last blocks: time, and per partial the unwrapped phase and
    // the weight. Capacity set in setUp().
    std::size_t m_capacity = 0, m_head = 0, m_size = 0;
    std::vector<double> m_times;
    std::array<std::vector<double>, MAX_PARTIALS> m_phases, m_weights;
    // Room for one partial's steps between blocks, a copy to sort, and its
    // phases without jumps.
    std::vector<double> m_steps, m_scratch, m_clean;

    std::array<Partial, MAX_PARTIALS> m_partials{};
    std::optional<double> m_reading;
};

} // namespace Music

#endif
