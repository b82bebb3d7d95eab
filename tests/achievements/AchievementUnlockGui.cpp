// Unlocks need a real, active window: these open one on the test's X display.
#include <gtest/gtest.h>

#include "AchievementsSupport.h"
#include "AppDriver.h"
#include "achievements/AchievementComponent.h"
#include "achievements/AchievementManager.h"
#include "achievements/Achievements.h"

using namespace kintra::test;

namespace
{
// A real native window, placed at a fixed size, shown and brought to front so that it can become
// the active top-level window that unlocks need.
class TestWindow final : public juce::DocumentWindow
{
public:
    TestWindow()
        : juce::DocumentWindow ("Achievement test", juce::Colours::darkslategrey, juce::DocumentWindow::allButtons)
    {
        setUsingNativeTitleBar (true);
        setBounds (40, 40, 800, 600);
        setVisible (true);
        toFront (true);
    }

    // Ignores the close button, so the window lives until the test's unique_ptr destroys it.
    void closeButtonPressed() override {}
};

/** Slid in: shown at its resting place, 20 px of it left of the window. */
bool atRest (const AchievementComponent& popup)
{
    // The resting bounds: x -20 puts 20 px of the 600 x 120 pop-up left of the window's edge.
    return popup.isVisible() && popup.getBounds() == juce::Rectangle<int> (-20, 400, 600, 120);
}

/** The pop-ups currently in the window, bottom to top. */
juce::Array<AchievementComponent*> popupsIn (juce::Component& window)
{
    // getChildren runs from back to front, so the array keeps the bottom-to-top order.
    juce::Array<AchievementComponent*> popups;

    for (auto* child : window.getChildren())
        if (auto* popup = dynamic_cast<AchievementComponent*> (child))
            popups.add (popup);

    return popups;
}

class AchievementUnlockGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test in this fixture opens a window, so without a display each of them is skipped.
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";
    }

    std::unique_ptr<TestWindow> openActiveWindow()
    {
        auto window = std::make_unique<TestWindow>();
        // Pumps the message loop for up to 10 s until the window manager makes this window the
        // active one.
        const bool active = pumpUntil ([&] { return juce::TopLevelWindow::getActiveTopLevelWindow() == window.get(); }, 10000);
        EXPECT_TRUE (active) << "the window never became active";
        return window;
    }
};
} // namespace

TEST_F (AchievementUnlockGui, TheEventAfterTheThresholdUnlocksInTheActiveWindow)
{
    auto window = openActiveWindow();

    for (auto* entry : { &Achievements::SizeOfTheBoat, &Achievements::Tweaker, &Achievements::DecisionMaker })
    {
        SCOPED_TRACE (entry->title);
        AchievementManager manager;
        auto* record = manager.getAchievement (*entry);
        // The line's prefix once the threshold is reached; only the unlocked flag at the end
        // varies.
        const auto line = "achievement " + juce::String (entry->id) + " " + juce::String (entry->threshold);

        for (int event = 1; event <= entry->threshold; ++event)
            record->trigger();

        EXPECT_FALSE (record->triggered);
        // An entry with threshold 0 was never counted, so it has no line yet; the others show
        // their threshold and 0.
        EXPECT_EQ (achievementLines().contains (line + " 0"), entry->threshold > 0);
        EXPECT_TRUE (popupsIn (*window).isEmpty());

        // The event after the threshold is the one that unlocks, now that a window is active.
        record->trigger();

        EXPECT_TRUE (record->triggered);
        EXPECT_EQ (record->count, entry->threshold);
        // The same count, now with flag 1.
        EXPECT_TRUE (achievementLines().contains (line + " 1"));

        auto popups = popupsIn (*window);
        ASSERT_EQ (popups.size(), 1);
        EXPECT_EQ (window->getChildren().getLast(), popups[0]) << "on top of the window's content";
        // The pop-up must slide in and reach its resting place within 3 s.
        EXPECT_TRUE (pumpUntil ([&] { return atRest (*popups[0]); }, 3000));

        // Unlocked for good: later events show nothing and write nothing.
        const auto before = achievementsFile().loadFileAsString();

        for (int event = 0; event < 3; ++event)
            record->trigger();

        EXPECT_EQ (achievementsFile().loadFileAsString(), before);
        EXPECT_EQ (popupsIn (*window).size(), 1);
        EXPECT_EQ (record->count, entry->threshold);

        // Deleting the pop-up empties the window for the next entry's popupsIn checks.
        delete popups[0];
    }
}

TEST_F (AchievementUnlockGui, APendingUnlockHappensOnceAWindowIsActive)
{
    AchievementManager manager;
    auto* record = manager.getAchievement (Achievements::FullHouse);

    // With no window open yet, both events leave the unlock pending.
    record->trigger();
    record->trigger();

    EXPECT_FALSE (record->triggered);
    // Threshold 0 and no window: the file was created empty and nothing was written to it.
    EXPECT_EQ (Achievement::getAchievementsFile().getSize(), 0) << "nothing written without a window";

    auto window = openActiveWindow();
    // Once a window is active, the next event carries out the pending unlock.
    record->trigger();

    EXPECT_TRUE (record->triggered);
    // The count stays 0 and the flag becomes 1.
    EXPECT_EQ (achievementLines(), juce::StringArray ("achievement " + juce::String (record->id) + " 0 1"));
    EXPECT_EQ (popupsIn (*window).size(), 1);

    // Next session: restored as unlocked, it stays silent.
    AchievementManager next;
    // A new session restored from the file starts this record as unlocked, so its trigger shows no
    // pop-up and writes nothing.
    next.restore();
    const auto before = achievementsFile().loadFileAsString();
    next.getAchievement (Achievements::FullHouse)->trigger();

    EXPECT_EQ (popupsIn (*window).size(), 1);
    EXPECT_EQ (achievementsFile().loadFileAsString(), before);
}

TEST_F (AchievementUnlockGui, ThePopupSlidesInStacksAndLeavesByItselfOrWhenClicked)
{
    auto window = openActiveWindow();
    AchievementManager manager;
    auto* clicked = manager.getAchievement (Achievements::BlinkyBlink);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    // Two unlocks in a row; the second one's pop-up must end up above the first.
    manager.getAchievement (Achievements::ShowOff)->trigger();
    clicked->trigger();

    auto popups = popupsIn (*window);
    ASSERT_EQ (popups.size(), 2);
    EXPECT_EQ (window->getChildren().getLast(), popups[1]) << "the latest unlock on top";
    // The pop-up itself stays hidden and waits off screen at x -600 while a snapshot of it slides
    // in.
    EXPECT_FALSE (popups[1]->isVisible()) << "a snapshot slides in first";
    EXPECT_EQ (popups[1]->getX(), -600);

    // Half-way the snapshot is on its way from the left edge, slowing down.
    pumpFor (400);
    // The snapshot is the child just below the pop-up; it must not be the pop-up itself.
    const auto* proxy = window->getChildren()[window->getChildren().indexOf (popups[1]) - 1];
    ASSERT_NE (dynamic_cast<const AchievementComponent*> (proxy), popups[1]);
    // After 400 ms the snapshot is past -450 but not yet at -20, which shows an eased slide rather
    // than a jump.
    EXPECT_GT (proxy->getX(), -450);
    EXPECT_LT (proxy->getX(), -20);

    ASSERT_TRUE (pumpUntil ([&] { return atRest (*popups[0]) && atRest (*popups[1]); }, 3000));
    // Both pop-ups are at rest within 2 s of the first unlock.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 2000.0);
    EXPECT_EQ (window->getChildren().getLast(), popups[1]);
    saveScreenshot ("AchievementPopup");

    // A real click on the top one, even on its trophy, removes it at once; the unlock stays.
    const auto fileBefore = achievementsFile().loadFileAsString();
    ASSERT_NE (popups[1]->icon, nullptr);
    const auto centre = popups[1]->icon->getScreenBounds().getCentre();
    // xdotool drives the real X pointer, so the click goes through the window system onto the
    // trophy's centre.
    runCommand ({ "xdotool", "mousemove", juce::String (centre.x), juce::String (centre.y) });
    runCommand ({ "xdotool", "mousedown", "1" });
    pumpFor (50);
    runCommand ({ "xdotool", "mouseup", "1" });

    // Only the clicked pop-up goes; the unlock and the file stay as they were.
    ASSERT_TRUE (pumpUntil ([&] { return popupsIn (*window).size() == 1; }, 2000));
    EXPECT_TRUE (clicked->triggered);
    EXPECT_EQ (achievementsFile().loadFileAsString(), fileBefore);
    // A SafePointer, because the remaining pop-up deletes itself at the end.
    juce::Component::SafePointer<AchievementComponent> remaining (popupsIn (*window)[0]);
    EXPECT_EQ (remaining.getComponent(), popups[0]);

    // Untouched, it fades after ten seconds and is gone after twelve.
    const auto childrenBefore = window->getNumChildComponents();
    ASSERT_TRUE (pumpUntil ([&] { return ! remaining->isVisible(); }, 12000));
    const auto hiddenAt = juce::Time::getMillisecondCounterHiRes() - start;
    // Hiding is measured from the first unlock and must come about 10 s after it.
    EXPECT_GT (hiddenAt, 9950.0);
    EXPECT_LT (hiddenAt, 10500.0);
    EXPECT_EQ (window->getNumChildComponents(), childrenBefore + 1) << "a snapshot carries the fade";
    pumpFor (500);
    // The child at childrenBefore - 1 is the one checked for the fade: half a second in, its alpha
    // has dropped below 0.8.
    EXPECT_LT (window->getChildren()[childrenBefore - 1]->getAlpha(), 0.8f);

    ASSERT_TRUE (pumpUntil ([&] { return remaining == nullptr; }, 4000));
    const auto goneAt = juce::Time::getMillisecondCounterHiRes() - start;
    // The pop-up is gone about 12 s after the first unlock.
    EXPECT_GT (goneAt, 11950.0);
    EXPECT_LT (goneAt, 12500.0);
    EXPECT_TRUE (popupsIn (*window).isEmpty());
}
