// Arbitrary bytes as the chase document and as the preferences file: both are
// ours, but users edit them by hand, copy them between machines and keep old
// ones around. The text goes the way the document store reads it: the guarded
// parse, the root and version check, the tree, the lookups the controller
// makes at start, and the write back.
#include "FuzzHome.h"
#include "StoreReads.h"
#include "model/DataIdentifiers.h"
#include "model/DataManager.h"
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

    kintra::fuzz::readLikeTheController (manager);

    if (auto xml = manager.documentTree.createXml())
    {
        volatile auto length = xml->toString (juce::XmlElement::TextFormat()).length();
        (void) length;
    }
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
