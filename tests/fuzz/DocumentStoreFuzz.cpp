// Arbitrary bytes as the chase document that the preferences name, through
// the document store's start: the guarded parse, the root and version check,
// the tree, the lookups the controller makes, an edit and its write. A
// document the store opened and wrote must open again at the next start.
#include "FuzzHome.h"
#include "StoreReads.h"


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
        kintra::fuzz::readLikeTheController (store);

        // An edit, written as the delayed write writes it.
        store.loadTree (DataIdentifiers::Sequences).setProperty ("last", 3, nullptr);

        if (store.documentFile == chase)
        {
            store.startTimer (1000);
            openedAndWritten = store.flushPendingWrite();

            // The plug-ins read the file as the framework's writer makes it.
            juce::MemoryOutputStream framework;
            store.documentTree.createXml()->writeTo (framework, juce::XmlElement::TextFormat());

            juce::MemoryBlock written;

            if (openedAndWritten && (! chase.loadFileAsData (written) || written != framework.getMemoryBlock()))
                kintra::fuzz::finding ("the chase written is not the framework's text of the document");
        }
    }

    if (! openedAndWritten)
        return 0;

    DataManager again;

    if (again.documentFile != chase)
        kintra::fuzz::finding ("a chase the store opened and wrote did not open again");

    kintra::fuzz::readLikeTheController (again);
    return 0;
}
