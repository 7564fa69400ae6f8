// The strobe's share of one analysis cycle: 20 ms of new sound (882 samples at
// 44100 Hz) mixed down against partials 1 to 4 of the target, then the reading
// from the window, on a harmonic tone 0.3 cent sharp whose window is already
// full. Arguments: the target's semitone from A4 (A0, A4, C8) and the rate.
// Also reports the C++ allocations per cycle (allocs_per_cycle; it must be 0),
// and the cost of a note's start, which measures 0.1 s of the analysis buffer
// at once.

#include "CountingAllocator.h"
#include "Music/StrobeMeasure.h"
#include "ToneSynth.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <deque>

namespace {

struct StrobeBench
{
    StrobeBench(int semitone, int rate) : rate(rate), target(440.0 * std::pow(2.0, semitone / 12.0))
    {
        ToneSynth::Tone tone;
        tone.f0 = target * std::pow(2.0, 0.3 / 1200.0);
        sound = ToneSynth::render(tone, rate, 4.0);
        strobe.setUp(rate);
        strobe.start(target);
    }
    // The next `n` samples of the tone at the front of the buffer, which keeps
    // the last 10 s as the analysis buffer does.
    void deliver(std::size_t n)
    {
        for (std::size_t i = 0; i < n; ++i)
            buffer.push_front(sound[(pos + i) % sound.size()]);
        pos += n;
        while (buffer.size() > std::size_t(10 * rate))
            buffer.pop_back();
    }

    int rate;
    double target;
    std::vector<float> sound;
    std::deque<double> buffer;
    std::size_t pos = 0;
    Music::StrobeMeasure strobe;
};

void BM_StrobeCycle(benchmark::State& state)
{
    StrobeBench b(int(state.range(0)), int(state.range(1)));
    const std::size_t cycle = std::size_t(b.rate / 50);
    // Fill the window first.
    for (int i = 0; i < 100; ++i) {
        b.deliver(cycle);
        b.strobe.processNewest(b.buffer, cycle);
        b.strobe.update();
    }
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.deliver(cycle);
        startCountingAllocations();
        state.ResumeTiming();
        b.strobe.processNewest(b.buffer, cycle);
        b.strobe.update();
        state.PauseTiming();
        allocations += stopCountingAllocations();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(b.strobe.reading());
    state.counters["allocs_per_cycle"] = double(allocations) / double(state.iterations());
}

void BM_StrobeNoteStart(benchmark::State& state)
{
    StrobeBench b(int(state.range(0)), int(state.range(1)));
    b.deliver(std::size_t(b.rate));
    for (auto _ : state) {
        b.strobe.start(b.target);
        b.strobe.processNewest(b.buffer, std::size_t(b.rate / 10));
        b.strobe.update();
    }
    benchmark::DoNotOptimize(b.strobe.reading());
}

} // namespace

BENCHMARK(BM_StrobeCycle)
    ->Args({-48, 44100})
    ->Args({0, 44100})
    ->Args({39, 44100})
    ->Args({0, 96000})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StrobeNoteStart)->Args({-48, 44100})->Args({0, 44100})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
