#pragma once

#include <juce_core/juce_core.h>

/** One achievement: what it is, how far it has been counted, and whether it
    has been unlocked.

    A plain record that is copied freely: the table in Achievements holds the
    templates, and the AchievementManager counts on heap copies of them.
*/
class Achievement
{
public:
    Achievement (const juce::String& titleText, const juce::String& descriptionText,
                 int eventsBeforeUnlock, bool countsPerSession);

    /** Counts one event: below the threshold the count grows, the next event
        unlocks. Either way the record then goes to the achievements file. An
        unlock needs an active window to show itself in; without one nothing
        changes and the next event tries again.
    */
    void trigger();

    /** "Kintra/achievements.xml" in the user's application-data folder,
        created empty (with its folder) when missing. */
    static juce::File getAchievementsFile();

    /** Puts this record's count and state into the achievements file,
        changing only its own element and keeping everything else. */
    void writeToFile() const;

    //==============================================================================
    int id = 0;
    bool triggered = false;
    int count = 0;
    bool perSession = false;
    int threshold = 0;
    juce::String title;
    juce::String description;
};
