#include "achievements/AchievementsFile.h"

#include "toolkit/ExternalXml.h"

namespace AchievementsFile
{
std::unique_ptr<juce::XmlElement> read (const juce::File& file)
{
    return ExternalXml::parseOwnFile (file);
}

bool write (const juce::XmlElement& root, const juce::File& file)
{
    return root.writeTo (file, juce::XmlElement::TextFormat());
}

int readId (const juce::XmlElement& element)
{
    return ExternalXml::readIntClamped (element.getStringAttribute ("id"));
}

void storeRecord (juce::XmlElement& root, int id, int count, bool triggered, const juce::String& title)
{
    juce::XmlElement* element = nullptr;

    for (auto* child : root.getChildIterator())
        if (! child->isTextElement() && readId (*child) == id)
            element = child;

    if (element == nullptr)
    {
        element = root.createNewChildElement ("achievement");
        element->setAttribute ("id", id);
    }

    element->setAttribute ("count", count);
    element->setAttribute ("triggered", triggered ? 1 : 0);
    element->setAttribute ("title", title);
}
} // namespace AchievementsFile
