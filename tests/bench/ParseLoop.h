// The files the reading benchmarks read, and the loop every parse benchmark
// runs: one file parsed again and again, with its size in MB as a counter.
#pragma once

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <functional>
#include <map>

namespace kintra::bench
{
/** The file of that name, made by `make` the first time it is asked for, in
    a temporary folder removed when the process ends. */
inline juce::File madeOnce (const juce::String& name, const std::function<void (const juce::File&)>& make)
{
    struct Files
    {
        juce::TemporaryFile folder;
        std::map<juce::String, juce::File> byName;
        ~Files() { folder.getFile().deleteRecursively(); }
    };

    static Files files;
    auto& file = files.byName[name];

    if (file == juce::File())
    {
        files.folder.getFile().createDirectory();
        file = files.folder.getFile().getChildFile (name);
        make (file);
    }

    return file;
}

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
