// Arbitrary bytes as the chase document and as the preferences file: both are
// ours, but users edit them by hand, copy them between machines and keep old
// ones around. The text goes the way the document store reads it: the guarded
// parse, the root and version check, the tree, the lookups the controller
// makes at start, and the write back.
#include "FuzzHome.h"
#include "model/DataIdentifiers.h"
#include "model/DataManager.h"
#include "model/Screen.h"
#include "toolkit/ExternalXml.h"


namespace
{
/** One store for the whole run, in a home of its own: building one opens
    and writes files, which every input need not repeat. */
DataManager& store()
{
    static DataManager* instance = [] {
        kintra::fuzz::ownHome ("document");
        juce::MessageManager::getInstance();
        return new DataManager();
    }();
    return *instance;
}

void readAsPreferences (juce::XmlElement& root)
{
    if (auto* entry = ExternalXml::firstChild (&root, "lastusedfile"))
    {
        const auto path = entry->getStringAttribute ("fullpathname");

        if (juce::File::isAbsolutePath (path))
            (void) juce::File (path).getFileName();
    }

    if (auto* app = ExternalXml::firstChild (&root, "app"))
        (void) app->getStringAttribute ("version");
}

void readAsDocument (DataManager& manager, const juce::XmlElement& root)
{
    if (root.getTagName() != "Kintra" || ! manager.versionSupported (root.getStringAttribute ("version", "1.0.0")))
        return;

    manager.documentTree = juce::ValueTree::fromXml (root);
    manager.documentTree.setProperty ("version", KintraVersion::current, nullptr);

    // Unsigned, so that the sums wrap instead of overflowing.
    volatile juce::uint64 sink = 0;

    for (const auto& child : manager.loadTree (DataIdentifiers::Screens))
        sink = sink + static_cast<juce::uint64> (Screen::fromValueTree (child).slices.size());

    for (int sequence = -1; sequence < 3; ++sequence)
    {
        const auto tree = manager.getSequenceTree (sequence);

        for (int step = -1; step < 3; ++step)
            for (const auto& slice : manager.getStepTree (tree, step))
                sink = sink + static_cast<juce::uint64> (static_cast<juce::int64> (slice.getProperty ("uniqueId", 0)));
    }

    if (auto xml = manager.documentTree.createXml())
        sink = sink + static_cast<juce::uint64> (xml->toString (juce::XmlElement::TextFormat()).length());

    (void) sink;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& manager = store();
    const auto text = juce::String::createStringFromData (data, static_cast<int> (size));

    if (auto root = ExternalXml::parseOwn (text))
    {
        readAsPreferences (*root);
        readAsDocument (manager, *root);
    }

    manager.documentTree = juce::ValueTree (juce::Identifier ("Kintra"));
    return 0;
}
