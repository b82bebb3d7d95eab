// Reading the host's setup at the scale of large installations, against the
// bare framework parse of the same file (the floor for any reader). The
// setups are LED walls in the host's full layout (warpers, parameter blocks):
// 1,000 slices are about 6 MB, 10,000 about 60 MB, 30,000 about 180 MB.
#include <benchmark/benchmark.h>

#include "TestSupport.h"

#include "LedWall.h"
#include "ParseLoop.h"
#include "PeakMemory.h"
#include "host/AdvancedOutputReader.h"
#include "toolkit/ExternalXml.h"
#include "host/ResVersionResolver.h"
#include "model/ChaseController.h"

#include <algorithm>

namespace
{
juce::File setupWithSlices (int sliceCount)
{
    return kintra::bench::madeOnce ("setup-" + juce::String (sliceCount) + ".xml", [sliceCount] (const juce::File& file)
    {
        juce::FileOutputStream out (file);
        kintra::test::writeLedWallSetup (out, sliceCount);
    });
}

void BM_GetScreens (benchmark::State& state)
{
    kintra::bench::timeParses (state, setupWithSlices (static_cast<int> (state.range (0))),
                               [] (const juce::File& f) { return AdvancedOutputReader::getScreens (f); });
}

void BM_BareXmlParse (benchmark::State& state)
{
    kintra::bench::timeParses (state, setupWithSlices (static_cast<int> (state.range (0))),
                               [] (const juce::File& f) { return juce::XmlDocument::parse (f); });
}

/** The parse alone, with the reader's size and safety checks. */
void BM_CheckedXmlParse (benchmark::State& state)
{
    kintra::bench::timeParses (state, setupWithSlices (static_cast<int> (state.range (0))),
                               [] (const juce::File& f) { return ExternalXml::parse (f); });
}

/** Installs a setup as host 7's own AdvancedOutput.xml (no preset) under the
    benchmark's HOME, the layout in which one file is both settings and setup. */
void installAsHostSetup (const juce::File& setup)
{
    const auto settings = ResVersionResolver::getAppFolder (7).getChildFile ("Preferences/AdvancedOutput.xml");
    settings.getParentDirectory().createDirectory();
    setup.copyFileTo (settings);
}

/** The first start's import: the controller finds host 7 alone and reads its
    setup into an empty document. "peak MB" is the import's own peak memory
    above what the process held before it. */
void BM_ImportAtStart (benchmark::State& state)
{
    double peakMB = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        // Every start in a home of its own: the document a controller writes
        // when it goes would hold the screens, and the next start would then
        // import nothing.
        auto home = std::make_unique<kintra::test::TemporaryHome>();
        installAsHostSetup (setupWithSlices (static_cast<int> (state.range (0))));
        auto controller = std::make_unique<ChaseController>();
        const kintra::bench::PeakMemory memory;
        state.ResumeTiming();

        controller->loadSettings();

        state.PauseTiming();
        peakMB = std::max (peakMB, memory.peakAboveStartMiB());
        controller.reset();
        home.reset();
        state.ResumeTiming();
    }

    state.counters["peak MB"] = peakMB;
    state.counters["MB"] = static_cast<double> (setupWithSlices (static_cast<int> (state.range (0))).getSize()) / 1e6;
}

/** One takeover of the same setup file rewritten by the host. */
void BM_TakeoverOfARewrittenSetup (benchmark::State& state)
{
    // Its own home: a controller writes its document when it goes, and the
    // next would open it and start from what the last one left.
    kintra::test::TemporaryHome home;
    installAsHostSetup (setupWithSlices (static_cast<int> (state.range (0))));
    ChaseController controller;
    controller.loadSettings();

    for (auto _ : state)
        controller.handleSetupChange();
}
} // namespace

// 50,000 slices (about 300 MB): one import only.
BENCHMARK (BM_ImportAtStart)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_ImportAtStart)->Arg (50000)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (BM_TakeoverOfARewrittenSetup)->Arg (10000)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_GetScreens)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_BareXmlParse)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CheckedXmlParse)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
