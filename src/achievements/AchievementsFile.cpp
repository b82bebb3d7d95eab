/*
 * Reads, edits and writes the achievements XML tree. read parses the file, storeRecord changes one
 * record in memory, and write serialises the tree and hands the bytes to AtomicFileWriter.
 */
#include "achievements/AchievementsFile.h"

#include "toolkit/AtomicFileWriter.h"
#include "toolkit/ExternalXml.h"

namespace AchievementsFile
{
std::unique_ptr<juce::XmlElement> read (const juce::File& file)
{
    return ExternalXml::parseOwnFile (file);
}

bool write (const juce::XmlElement& root, const juce::File& file)
{
    // The framework's text, as its file writer would make it.
    juce::MemoryOutputStream text;
    root.writeTo (text, juce::XmlElement::TextFormat());
    return AtomicFileWriter::replace (file, text.getData(), text.getDataSize());
}

void removeLeftovers (const juce::File& file)
{
    AtomicFileWriter::removeLeftovers (file.getParentDirectory());
}

int readId (const juce::XmlElement& element)
{
    return ExternalXml::readIntClamped (element.getStringAttribute ("id"));
}

void storeRecord (juce::XmlElement& root, int id, int count, bool triggered, const juce::String& title)
{
    juce::XmlElement* element = nullptr;

    // No break: a later match overwrites an earlier one, so the last element with the id is the
    // one changed.
    for (auto* child : root.getChildIterator())
        if (! child->isTextElement() && readId (*child) == id)
            element = child;

    if (element == nullptr)
    {
        element = root.createNewChildElement ("achievement");
        // An existing element keeps its id text as written; only new ones get it here.
        element->setAttribute ("id", id);
    }

    element->setAttribute ("count", count);
    element->setAttribute ("triggered", triggered ? 1 : 0);
    element->setAttribute ("title", title);
}
} // namespace AchievementsFile
