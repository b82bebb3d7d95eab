#pragma once

#include "TestSupport.h"

namespace kintra::test
{
/** Where the achievements file must be: the application-data folder follows HOME. */
inline juce::File achievementsFile()
{
    return home().getChildFile (".config/Kintra/achievements.xml");
}

inline std::unique_ptr<juce::XmlElement> parsedAchievements()
{
    return juce::XmlDocument::parse (achievementsFile());
}

/** The file's children as "tag id count triggered" lines, in order. */
inline juce::StringArray achievementLines()
{
    juce::StringArray lines;

    if (auto root = parsedAchievements())
        for (auto* child : root->getChildIterator())
            lines.add (child->getTagName() + " " + child->getStringAttribute ("id") + " "
                       + child->getStringAttribute ("count") + " " + child->getStringAttribute ("triggered"));

    return lines;
}

inline juce::String xmlHeader()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";
}
} // namespace kintra::test
