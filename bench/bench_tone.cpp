// The reference tone's share of one period of the sound server's thread: one
// period of 256 frames (5.8 ms at 44100 Hz, the shortest the JACK benchmark of
// bench_servers.sh runs) or 1024 frames, as a sine and with partials. The time
// per period against the period's length (5805 us for 256 frames) says how much
// of the deadline the tone takes; allocs_per_period must be 0 (the sound thread
// may not allocate).

#include "CountingAllocator.h"
#include "Music/ReferenceTone.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_TonePeriod(benchmark::State& state)
{
    const int frames = int(state.range(0));
    Music::ReferenceTone tone;
    tone.setTimbre(state.range(1) ? Music::ReferenceTone::Partials : Music::ReferenceTone::Sine);
    tone.setFrequency(82.4069);
    tone.play(true);
    std::vector<float> out(static_cast<size_t>(frames));
    tone.render(out.data(), frames, 44100); // past the fade in
    startCountingAllocations();
    for (auto _ : state) {
        tone.render(out.data(), frames, 44100);
        benchmark::DoNotOptimize(out.data());
    }
    const long allocations = stopCountingAllocations();
    state.counters["allocs_per_period"] = double(allocations) / double(state.iterations());
}

} // namespace

BENCHMARK(BM_TonePeriod)->ArgNames({"frames", "partials"})->ArgsProduct({{256, 1024}, {0, 1}});
BENCHMARK_MAIN();
