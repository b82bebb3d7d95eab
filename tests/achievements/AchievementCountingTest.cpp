// Counting without any window: whatever reaches its threshold stays pending.
#include <gtest/gtest.h>

#include "AchievementsSupport.h"
#include "achievements/AchievementManager.h"
#include "achievements/Achievements.h"

using namespace kintra::test;

TEST (AchievementCounting, CountsUpToTheThresholdThenWaitsForAWindow)
{
    // Every trigger past the threshold can only stay pending if no top-level window is active, so
    // the test stops here when one is.
    ASSERT_EQ (juce::TopLevelWindow::getActiveTopLevelWindow(), nullptr);

    // The three entries differ in threshold, and an entry whose threshold is 0 runs the counting
    // loop below zero times.
    for (auto* entry : { &Achievements::SizeOfTheBoat, &Achievements::Tweaker, &Achievements::DecisionMaker })
    {
        SCOPED_TRACE (entry->title);
        // A fresh manager for each entry, so the record starts from the template's count of 0.
        AchievementManager manager;
        auto* record = manager.getAchievement (*entry);
        const auto id = juce::String (entry->id);

        for (int event = 1; event <= entry->threshold; ++event)
        {
            record->trigger();
            EXPECT_EQ (record->count, event);
            // Each counted event rewrites this entry's line with the new count and 0 for not
            // unlocked, e.g. event 3 gives "achievement <id> 3 0".
            EXPECT_TRUE (achievementLines().contains ("achievement " + id + " " + juce::String (event) + " 0"));
        }

        // The file as it stands once the threshold is reached, to prove the extra events below
        // leave it untouched.
        const auto before = achievementsFile().loadFileAsString();

        for (int event = 0; event < 3; ++event)
        {
            record->trigger();
            // The count stays capped at the threshold (15 stays 15 after three more events), and
            // triggered stays false because no window can show the unlock.
            EXPECT_EQ (record->count, entry->threshold);
            EXPECT_FALSE (record->triggered);
        }

        EXPECT_EQ (achievementsFile().loadFileAsString(), before) << "a pending unlock writes nothing";
        // No pop-up reached the desktop either.
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    }

    // The threshold-0 achievement never got counted, so it never reached the file.
    EXPECT_EQ (achievementLines().size(), 2);
}

TEST (AchievementCounting, RegistryHandsOutOneRecordPerIdAndLeavesTheTableAlone)
{
    AchievementManager manager;
    auto* first = manager.getAchievement (Achievements::Ghostbuster);

    EXPECT_EQ (manager.getAchievement (Achievements::Ghostbuster), first);
    EXPECT_NE (manager.getAchievement (Achievements::Looper), first);
    // Only the two records asked for exist: asking twice for one id adds nothing.
    EXPECT_EQ (manager.getRecords().size(), 2);

    first->trigger();
    first->trigger();
    EXPECT_EQ (first->count, 2);
    // The record counts on its own copy; the static template's count stays 0.
    EXPECT_EQ (Achievements::Ghostbuster.count, 0);

    // A new record starts from the template even after the file was written.
    AchievementManager another;
    // Even though the first manager's triggers wrote a count of 2, another manager's fresh record
    // starts at 0 from the template.
    EXPECT_EQ (another.getAchievement (Achievements::Ghostbuster)->count, 0);
}

TEST (AchievementCounting, ACallersResetReachesTheFileOnlyWithTheNextEvent)
{
    AchievementManager manager;
    auto* record = manager.getAchievement (Achievements::DecisionMaker);
    const auto id = juce::String (record->id);

    for (int event = 0; event < 5; ++event)
        record->trigger();

    // Resetting the count in memory does not write the file, which still shows the five events.
    record->count = 0;
    EXPECT_EQ (achievementLines(), juce::StringArray ("achievement " + id + " 5 0"));

    record->trigger();
    // The next event counts from 0 to 1 and rewrites the line with that value.
    EXPECT_EQ (achievementLines(), juce::StringArray ("achievement " + id + " 1 0"));
}
