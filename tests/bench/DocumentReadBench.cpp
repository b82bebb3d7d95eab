// Opening a chase document of a large LED wall at start: the guarded parse
// against the bare framework parse of the same file, and the document
// store's whole start (parse, tree, preferences). The documents hold the
// screens imported from walls in the host's full layout (10,000 slices make
// a document of about 7 MB).
#include <benchmark/benchmark.h>

#include "TestSupport.h"

#include "LedWall.h"
#include "ParseLoop.h"
#include "model/DataManager.h"
#include "toolkit/ExternalXml.h"


namespace
{
juce::File documentWithSlices (int sliceCount)
{
    return kintra::bench::madeOnce ("chase-" + juce::String (sliceCount) + ".xml", [sliceCount] (const juce::File& file)
    {
        kintra::test::writeLedWallDocument (file, sliceCount);
    });
}

void BM_ChaseDocumentBareParse (benchmark::State& state)
{
    kintra::bench::timeParses (state, documentWithSlices (static_cast<int> (state.range (0))),
                               [] (const juce::File& f) { return juce::XmlDocument::parse (f); });
}

void BM_ChaseDocumentGuardedParse (benchmark::State& state)
{
    kintra::bench::timeParses (state, documentWithSlices (static_cast<int> (state.range (0))),
                               [] (const juce::File& f) { return ExternalXml::parseOwnFile (f); });
}

/** The store's start with the preferences naming the document, as the
    controller's construction runs it. */
void BM_DocumentStoreStart (benchmark::State& state)
{
    const auto file = documentWithSlices (static_cast<int> (state.range (0)));
    kintra::test::TemporaryHome home;
    DataManager::getPrefFile().replaceWithText ("<preferences><lastusedfile fullpathname=\"" + file.getFullPathName()
                                                + "\"/><app version=\"3.2.0.d\"/></preferences>");

    for (auto _ : state)
    {
        auto store = std::make_unique<DataManager>();

        state.PauseTiming();
        if (store->documentFile != file)
            state.SkipWithError ("the document was not opened");
        store.reset();
        state.ResumeTiming();
    }
}
} // namespace

BENCHMARK (BM_ChaseDocumentBareParse)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ChaseDocumentGuardedParse)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DocumentStoreStart)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
