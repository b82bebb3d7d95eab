/*
 * Tests the controller's queries over screens and slices kept in its document: screen lists, slice
 * counts, resolution, visible slices, slice toggling and the achievements these queries count.
 * Each test writes screens straight into the document's Screens tree through addScreens and then
 * reads them back through the controller, so the tests cover how the controller reads stored data,
 * not how it imports it.
 */
#include <gtest/gtest.h>

#include "ControllerTestSupport.h"
#include "TestSupport.h"
#include "achievements/Achievements.h"

using namespace kintra::test;

namespace
{
// Slice ids run on from firstSliceId, one per slice, and each slice is a 10 by 10 square;
// makeScreen (1, 3, 10) gives slices 10, 11 and 12.
Screen makeScreen (juce::int64 id, int slices, juce::int64 firstSliceId = 1)
{
    Screen screen;
    screen.uniqueId = id;
    screen.name = "Screen " + juce::String (id);
    for (int i = 0; i < slices; ++i)
    {
        Slice slice;
        slice.uniqueId = firstSliceId + i;
        slice.name = "Slice " + juce::String (i);
        slice.inputRect.add (juce::Point<float> (0, 0), juce::Point<float> (10, 0),
                             juce::Point<float> (10, 10), juce::Point<float> (0, 10));
        screen.slices.add (slice);
    }
    return screen;
}

// Appends to the stored Screens node with no undo manager; the controller's later queries are
// expected to see these children.
void addScreens (ChaseController& c, const juce::Array<Screen>& screens)
{
    auto node = c.dataManager.loadTree (DataIdentifiers::Screens);
    for (const auto& s : screens)
        node.appendChild (s.toValueTree(), nullptr);
}

struct SliceQueries : ::testing::Test
{
    ChaseController controller;
};
} // namespace

// A controller with nothing stored gives empty answers, yet the query is expected to leave an
// empty Screens child in the document tree.
TEST_F (SliceQueries, NoScreensNodeGivesNothingAndAddsAnEmptyOne)
{
    EXPECT_TRUE (controller.getScreens().isEmpty());
    EXPECT_EQ (controller.totalSliceCount, 0);
    EXPECT_TRUE (controller.dataManager.documentTree.getChildWithName (DataIdentifiers::Screens).isValid());
    EXPECT_EQ (controller.getResolution(), juce::Point<int> (0, 0));
}

TEST_F (SliceQueries, ScreenAndSliceCountThresholds)
{
    // The cases sit on each side of every threshold: 19 or 20 screens for ScreenJunkie, 1999 or
    // 2000 slices for SliceJunkie, with 2 by 1000 showing that the total counts across screens,
    // and Minimalist only for one screen holding one slice.
    struct Case { int screens; int slicesEach; bool screenJunkie; bool sliceJunkie; bool minimalist; };
    const Case cases[] {
        { 19, 1, false, false, false }, { 20, 1, true, false, false },
        { 1, 1999, false, false, false }, { 1, 2000, false, true, false }, { 2, 1000, false, true, false },
        { 1, 1, false, false, true }, { 1, 2, false, false, false }, { 2, 1, false, false, false },
    };

    for (const auto& c : cases)
    {
        TemporaryHome home; // the controller before wrote its document when it went
        ChaseController fresh;
        juce::Array<Screen> screens;
        for (int i = 0; i < c.screens; ++i)
            screens.add (makeScreen (100 + i, c.slicesEach, 1 + i * c.slicesEach));
        addScreens (fresh, screens);

        EXPECT_EQ (fresh.getScreens().size(), c.screens);
        EXPECT_EQ (fresh.totalSliceCount, c.screens * c.slicesEach);
        EXPECT_EQ (counted (fresh, Achievements::ScreenJunkie), c.screenJunkie) << c.screens << "x" << c.slicesEach;
        EXPECT_EQ (counted (fresh, Achievements::SliceJunkie), c.sliceJunkie) << c.screens << "x" << c.slicesEach;
        EXPECT_EQ (counted (fresh, Achievements::Minimalist), c.minimalist) << c.screens << "x" << c.slicesEach;
    }
}

TEST_F (SliceQueries, ResolutionAndSizeOfTheBoat)
{
    struct Case { int x, y; bool boat; };
    // Both axes must reach 8192 by 4096 for SizeOfTheBoat; falling one short on either axis is
    // enough to miss it.
    for (const auto& c : { Case { 8192, 4095, false }, Case { 8191, 4096, false }, Case { 8192, 4096, true } })
    {
        ChaseController fresh;
        auto node = fresh.dataManager.loadTree (DataIdentifiers::Screens);
        node.setProperty ("x", c.x, nullptr);
        node.setProperty ("y", juce::String (c.y), nullptr); // as read back from the file
        EXPECT_EQ (fresh.getResolution(), juce::Point<int> (c.x, c.y));
        EXPECT_EQ (counted (fresh, Achievements::SizeOfTheBoat), c.boat) << c.x << "x" << c.y;
    }
}

TEST_F (SliceQueries, AllSlicesAreTheVisibleOnesInOrder)
{
    // Hidden screen 2 drops slices 20 and 21, and disabled slice 11 drops too, so 10, 12 and 30
    // remain in screen order.
    auto hiddenScreen = makeScreen (2, 2, 20);
    hiddenScreen.enabled = false;
    auto shown = makeScreen (1, 3, 10);
    shown.slices.getReference (1).enabled = false;
    addScreens (controller, { shown, hiddenScreen, makeScreen (3, 1, 30) });

    juce::Array<juce::int64> ids;
    for (const auto& s : controller.getAllSlices (true))
        ids.add (s.uniqueId);
    EXPECT_EQ (ids, (juce::Array<juce::int64> { 10, 12, 30 }));
    // The total still counts hidden slices: 3 + 2 + 1 = 6.
    EXPECT_EQ (controller.totalSliceCount, 6);
}

TEST_F (SliceQueries, SliceToggledChangesEveryMatchAndCountsGhostbusterOnlyWhenAsked)
{
    // Both screens number their slices from 7, so id 7 occurs twice and toggling it changes both,
    // while slice 8 is left alone.
    addScreens (controller, { makeScreen (1, 2, 7), makeScreen (2, 1, 7) });
    std::vector<std::string> log;
    RecordingView view { log, "V" };
    controller.addListener (&view);

    controller.sliceToggled (7, false, true);
    auto screens = controller.getScreens();
    EXPECT_FALSE (screens[0].slices[0].enabled);
    EXPECT_TRUE (screens[0].slices[1].enabled);
    EXPECT_FALSE (screens[1].slices[0].enabled);
    EXPECT_FALSE (counted (controller, Achievements::Ghostbuster));
    EXPECT_TRUE (controller.dataManager.isTimerRunning());

    controller.sliceToggled (7, true, false);
    EXPECT_FALSE (counted (controller, Achievements::Ghostbuster));
    // Ghostbuster is counted only on the call where both flags are true, even though id 12345
    // matches no slice.
    controller.sliceToggled (12345, true, true);
    EXPECT_EQ (controller.achievementManager.getAchievement (Achievements::Ghostbuster)->count, 1)
        << "counted even when no slice matched";

    const auto slice = controller.dataManager.loadTree (DataIdentifiers::Screens).getChild (0).getChild (0);
    EXPECT_EQ (slice.getProperty ("name").toString(), "Slice 0");
    EXPECT_EQ (slice.getChildWithName ("inputRect").getNumChildren(), 4);
    // One slices notice is expected per call, the unmatched call included.
    EXPECT_EQ (log, (std::vector<std::string> { "V:slices", "V:slices", "V:slices" }));
}
