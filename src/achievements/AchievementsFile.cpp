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
} // namespace AchievementsFile
