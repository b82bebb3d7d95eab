// Reading the host's setup at the scale of large installations, against the
// bare framework parse of the same file (the floor for any reader).
#include <benchmark/benchmark.h>

#include "host/AdvancedOutputReader.h"
#include "toolkit/ExternalXml.h"
#include "host/ResVersionResolver.h"
#include "model/ChaseController.h"

#include <map>

namespace
{
void writePoints (juce::MemoryOutputStream& out, juce::Random& random, int count)
{
    for (int i = 0; i < count; ++i)
        out << "<v x=\"" << random.nextFloat() * 1920.0f << "\" y=\"" << random.nextFloat() * 1080.0f << "\"/>\n";
}

/** A setup in the host's layout: 20 screens sharing the slices, each slice a
    polygon with its parameters, rectangles and contours of 4 to 8 points. */
juce::String makeSetup (int sliceCount)
{
    juce::Random random (sliceCount);
    juce::MemoryOutputStream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlState name=\"bench\">\n"
           "<ScreenSetup name=\"ScreenSetup\">\n<CurrentCompositionTextureSize width=\"1920\" height=\"1080\"/>\n<screens>\n";

    const int screens = 20;

    for (int s = 0; s < screens; ++s)
    {
        out << "<Screen name=\"Screen " << s << "\" uniqueId=\"" << juce::String (1666869875352 + s) << "\">\n"
            << "<Params name=\"Params\"><Param name=\"Hidden\" T=\"BOOL\" default=\"0\" value=\"0\"/></Params>\n<layers>\n";

        for (int i = s; i < sliceCount; i += screens)
        {
            const int points = 4 + random.nextInt (5);
            out << "<Polygon uniqueId=\"" << juce::String (1670085950000 + i) << "\" IsVirgin=\"0\">\n"
                << "<Params name=\"Common\"><Param name=\"Name\" T=\"STRING\" default=\"Layer\" value=\"Polygon " << i << "\"/>"
                << "<Param name=\"Enabled\" T=\"BOOL\" default=\"1\" value=\"1\"/></Params>\n"
                << "<Params name=\"Output\"><Param name=\"Flip\" T=\"UINT8\" default=\"0\" value=\"0\"/>"
                << "<ParamRange name=\"Brightness\" T=\"DOUBLE\" default=\"0\" value=\"0\"><ValueRange name=\"minMax\" min=\"-1\" max=\"1\"/></ParamRange></Params>\n"
                << "<InputRect orientation=\"0\">\n";
            writePoints (out, random, 4);
            out << "</InputRect>\n<OutputRect orientation=\"0\">\n";
            writePoints (out, random, 4);
            out << "</OutputRect>\n<InputContour closed=\"1\"><points>\n";
            writePoints (out, random, points);
            out << "</points></InputContour>\n<OutputContour closed=\"1\"><points>\n";
            writePoints (out, random, points);
            out << "</points></OutputContour>\n</Polygon>\n";
        }

        out << "</layers>\n</Screen>\n";
    }

    out << "</screens>\n</ScreenSetup>\n</XmlState>\n";
    return out.toString();
}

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
        file.replaceWithText (makeSetup (sliceCount));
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
    installAsHostSetup (setupWithSlices (static_cast<int> (state.range (0))));

    for (auto _ : state)
    {
        state.PauseTiming();
        auto controller = std::make_unique<ChaseController>();
        state.ResumeTiming();

        controller->loadSettings();

        state.PauseTiming();
        controller.reset();
        state.ResumeTiming();
    }
}

/** One takeover of the same setup file rewritten by the host. */
void BM_TakeoverOfARewrittenSetup (benchmark::State& state)
{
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
