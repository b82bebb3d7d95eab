/*
 * Counts the events of one achievement and keeps its state in the shared achievements file.
 * trigger grows the count up to threshold, and the event after that unlocks, but only once
 * AchievementComponent could show the pop-up. Each change is then saved by writeToFile, which
 * reads the whole file, updates this record's element and writes the tree back.
 */
#include "achievements/Achievement.h"

#include "achievements/AchievementComponent.h"
#include "achievements/AchievementsFile.h"

Achievement::Achievement (const juce::String& titleText, const juce::String& descriptionText,
                          int eventsBeforeUnlock, bool countsPerSession)
    : id (titleText.hashCode()),
      perSession (countsPerSession),
      threshold (eventsBeforeUnlock),
      title (titleText),
      description (descriptionText)
{
}

//==============================================================================
void Achievement::trigger()
{
    if (triggered)
        return;

    // Threshold 0: the first event unlocks. Threshold 15: fifteen events are counted and the
    // sixteenth unlocks.
    if (count < threshold)
    {
        ++count;
        writeToFile();
        return;
    }

    // An unlock nobody can see does not count: it stays pending, and the next
    // event of this achievement tries again.
    if (! AchievementComponent::showInActiveWindow (title, description))
        return;

    triggered = true;
    writeToFile();
}

//==============================================================================
juce::File Achievement::getAchievementsFile()
{
    const juce::File file (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName()
                           + "/Kintra/achievements.xml");

    if (! file.exists())
        file.create();

    return file;
}

void Achievement::writeToFile() const
{
    const auto file = getAchievementsFile();
    auto root = AchievementsFile::read (file);

    // An unreadable file gives a fresh tree holding only this record.
    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> ("achievements");

    AchievementsFile::storeRecord (*root, id, count, triggered, title);
    AchievementsFile::write (*root, file);
}
