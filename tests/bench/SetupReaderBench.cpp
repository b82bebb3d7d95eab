// Reading the host's setup at the scale of large installations, against the
// bare framework parse of the same file (the floor for any reader).
#include <benchmark/benchmark.h>

#include "TestSupport.h"

#include "LargeSetup.h"
#include "host/AdvancedOutputReader.h"
#include "toolkit/ExternalXml.h"
#include "host/ResVersionResolver.h"
#include "model/ChaseController.h"

#include <map>

namespace
{
juce::File setupWithSlices (int sliceCount)
{
    struct Files
    {
        juce::TemporaryFile folder;
        std::map<int, juce::File> bySize;
        ~Files() { folder.getFile().deleteRecursively(); }
    };

    static Files files;
    auto& file = files.bySize[sliceCount];

    if (file == juce::File())
    {
        file = files.folder.getFile().getChildFile ("setup-" + juce::String (sliceCount) + ".xml");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (kintra::test::makeLargeSetup (sliceCount));
    }

    return file;
}

void BM_GetScreens (benchmark::State& state)
{
    const auto file = setupWithSlices (static_cast<int> (state.range (0)));

    for (auto _ : state)
    {
        auto screens = AdvancedOutputReader::getScreens (file);
        benchmark::DoNotOptimize (screens);
    }

    state.counters["MB"] = static_cast<double> (file.getSize()) / 1e6;
}

void BM_BareXmlParse (benchmark::State& state)
{
    const auto file = setupWithSlices (static_cast<int> (state.range (0)));

    for (auto _ : state)
    {
        auto xml = juce::XmlDocument::parse (file);
        benchmark::DoNotOptimize (xml);
    }

    state.counters["MB"] = static_cast<double> (file.getSize()) / 1e6;
}
/** The parse alone, with the reader's size and safety checks. */
void BM_CheckedXmlParse (benchmark::State& state)
{
    const auto file = setupWithSlices (static_cast<int> (state.range (0)));

    for (auto _ : state)
    {
        auto xml = ExternalXml::parse (file);
        benchmark::DoNotOptimize (xml);
    }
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
    setup into an empty document. */
void BM_ImportAtStart (benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        // Every start in a home of its own: the document a controller writes
        // when it goes would hold the screens, and the next start would then
        // import nothing.
        auto home = std::make_unique<kintra::test::TemporaryHome>();
        installAsHostSetup (setupWithSlices (static_cast<int> (state.range (0))));
        auto controller = std::make_unique<ChaseController>();
        state.ResumeTiming();

        controller->loadSettings();

        state.PauseTiming();
        controller.reset();
        home.reset();
        state.ResumeTiming();
    }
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

BENCHMARK (BM_ImportAtStart)->Arg (10000)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_TakeoverOfARewrittenSetup)->Arg (10000)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_GetScreens)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_BareXmlParse)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CheckedXmlParse)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
