// Arbitrary bytes as the chase document that the preferences name, through
// the document store's start: the guarded parse, the root and version check,
// the tree, the lookups the controller makes, an edit and its write. A
// document the store opened and wrote must open again at the next start.
#include "FuzzHome.h"
#include "model/DataIdentifiers.h"
#include "model/DataManager.h"
#include "model/Screen.h"

namespace
{
void readLikeTheController (DataManager& store)
{
    // Unsigned, so that the sums wrap instead of overflowing.
    volatile juce::uint64 sink = 0;

    for (const auto& child : store.loadTree (DataIdentifiers::Screens))
        sink = sink + static_cast<juce::uint64> (Screen::fromValueTree (child).slices.size());

    for (int sequence = -1; sequence < 3; ++sequence)
    {
        const auto tree = store.getSequenceTree (sequence);

        for (int step = -1; step < 3; ++step)
            for (const auto& slice : store.getStepTree (tree, step))
                sink = sink + static_cast<juce::uint64> (static_cast<juce::int64> (slice.getProperty ("uniqueId", 0)));
    }

    (void) sink;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto chase = [] {
        const auto home = kintra::fuzz::ownHome ("document-store");
        juce::MessageManager::getInstance(); // the store's delayed write is a timer
        return home.getChildFile ("Documents/shows/chase.xml");
    }();

    chase.getParentDirectory().createDirectory();
    chase.replaceWithData (data, size);
    DataManager::getPrefFile().replaceWithText ("<preferences><lastusedfile fullpathname=\""
                                                + chase.getFullPathName() + "\"/></preferences>");

    bool openedAndWritten = false;
    {
        DataManager store;
        readLikeTheController (store);

        // An edit, written as the delayed write writes it.
        store.loadTree (DataIdentifiers::Sequences).setProperty ("last", 3, nullptr);

        if (store.documentFile == chase)
        {
            store.startTimer (1000);
            openedAndWritten = store.flushPendingWrite();
        }
    }

    if (! openedAndWritten)
        return 0;

    DataManager again;

    if (again.documentFile != chase)
        kintra::fuzz::finding ("a chase the store opened and wrote did not open again");

    readLikeTheController (again);
    return 0;
}
