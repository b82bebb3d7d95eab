// The loop every parse benchmark runs: one file parsed again and again, with
// its size in MB as a counter.
#pragma once

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

namespace kintra::bench
{
template <typename Parse>
void timeParses (benchmark::State& state, const juce::File& file, Parse&& parse)
{
    for (auto _ : state)
    {
        auto xml = parse (file);
        benchmark::DoNotOptimize (xml);
    }

    state.counters["MB"] = static_cast<double> (file.getSize()) / 1e6;
}
} // namespace kintra::bench
