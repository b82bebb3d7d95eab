#pragma once

#include "achievements/Achievement.h"

/** The live achievement records of one session.

    Records come from the achievements file at start (restore) or from the
    table at the first event of an achievement (getAchievement). A file that
    names an id twice gives two records; only the first of them is counted.
*/
class AchievementManager
{
public:
    AchievementManager() = default;

    /** The first live record with the entry's id; a copy of the entry is
        added when there is none. The pointer lives as long as this manager. */
    Achievement* getAchievement (Achievement entry);

    /** Appends a record for every element of the achievements file whose id
        is in the table, in file order, with its stored state. Counts of
        per-session achievements start again at 0. Writes nothing. */
    void restore();

    /** The live records in the order they were added. */
    const juce::OwnedArray<Achievement>& getRecords() const noexcept { return achievements; }

private:
    juce::OwnedArray<Achievement> achievements;

    JUCE_DECLARE_NON_COPYABLE (AchievementManager)
};
