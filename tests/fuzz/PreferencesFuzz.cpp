// Arbitrary bytes as the preferences file, through the document store's
// start: it reads them, opens the chase they name (or its own), and writes
// them back naming that chase. The next start must read what this one
// wrote, and find the same chase there.
#include "FuzzHome.h"
#include "model/DataManager.h"
#include "toolkit/ExternalXml.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto home = [] {
        const auto folder = kintra::fuzz::ownHome ("preferences");
        juce::MessageManager::getInstance(); // the store's delayed write is a timer
        return folder;
    }();
    (void) home;

    const auto prefs = DataManager::getPrefFile();
    prefs.replaceWithData (data, size);
    const auto read = ExternalXml::parseOwnFile (prefs);

    juce::File opened;
    {
        DataManager store;
        opened = store.documentFile;
    }

    const auto written = ExternalXml::parseOwnFile (prefs);

    if (written == nullptr)
        kintra::fuzz::finding ("the preferences the store wrote were refused");

    if (read != nullptr && written->getTagName() != read->getTagName())
        kintra::fuzz::finding ("the preferences lost their root");

    const auto* entry = ExternalXml::firstChild (written.get(), "lastusedfile");

    if (entry == nullptr || ExternalXml::fileNamedIn (entry->getStringAttribute ("fullpathname")) != opened)
        kintra::fuzz::finding ("the preferences written do not name the chase in use");

    DataManager again;

    if (again.documentFile != opened)
        kintra::fuzz::finding ("the next start opened another chase");

    return 0;
}
