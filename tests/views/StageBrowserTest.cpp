// The STAGE panel's listing, refresh and paints with a real controller, no window.
#include <gtest/gtest.h>

#include "StageFixtures.h"
#include "achievements/Achievements.h"
#include "host/AdvancedOutputReader.h"
#include "model/ControllerTestSupport.h"
#include "toolkit/Colors.h"

using namespace kintra::test;

namespace
{
struct StageBrowserFixture : ::testing::Test
{
    // Stopping the data manager's timer first means the later isTimerRunning check only passes if
    // the code under test arms the write again. The 160 x 350 limit is what makes the real preset
    // overflow and scroll.
    StageBrowserFixture()
    {
        controller.dataManager.stopTimer();
        stage.setMaximumSize (160, 350);
    }

    /** Screens written straight into the document. */
    void addScreen (juce::int64 id, const juce::String& name, bool enabled,
                    std::vector<std::tuple<juce::int64, juce::String, bool>> slices)
    {
        // Builds the screen through the model type and appends it to the in-memory Screens tree
        // with no undo manager. Callers must still call updateStage before the rows exist.
        Screen screen;
        screen.uniqueId = id;
        screen.name = name;
        screen.enabled = enabled;

        for (const auto& [sliceId, sliceName, sliceEnabled] : slices)
        {
            Slice slice;
            slice.uniqueId = sliceId;
            slice.name = sliceName;
            slice.enabled = sliceEnabled;
            screen.slices.add (slice);
        }

        controller.dataManager.loadTree (DataIdentifiers::Screens).appendChild (screen.toValueTree(), nullptr);
    }

    /** The slice rows' check boxes as "1" (shown) and "0" (ghost), in order. */
    std::string boxes()
    {
        // Reads every slice row of every screen in listing order, so with screens A{11,12} and
        // B{21} the string has three characters. It is empty when nothing is listed.
        std::string states;
        for (auto* row : stage.sliceRows)
            states += row->enabled ? '1' : '0';
        return states;
    }

    ChaseController controller;
    StageBrowserComponent stage;
};

juce::Image paintOf (juce::Component& c)
{
    // The last argument clears the image, so any pixel the component does not paint stays fully
    // transparent. Corner checks rely on that.
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, false);
    return image;
}

/** Whether any pixel of the area differs from the colour. */
bool anyPixelBut (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    // Scans the area row by row and stops at the first pixel that differs. An empty area returns
    // false.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != colour)
                return true;

    return false;
}
} // namespace

//==============================================================================
TEST_F (StageBrowserFixture, TheRealTwoFacesSetupIsListedScreenByScreen)
{
    // This test needs the real-world preset files and is skipped without them.
    KINTRA_SKIP_WITHOUT_REALWORLD();
    installTwoFacesPreset();
    controller.addListener (&stage);
    controller.loadSettings();

    const auto fromFile = AdvancedOutputReader::getScreens (presetFile (7, "2 Faces"));
    const auto screenRows = screenRowsOf (stage);
    ASSERT_EQ (screenRows.size(), 4);
    // These counts add up to 5 + 20 + 6 + 7 = 38, which is the slice-row total checked after the
    // second rebuild.
    const int sliceCounts[] = { 5, 20, 6, 7 };
    int listed = 0;

    for (int i = 0; i < screenRows.size(); ++i)
    {
        auto* screenRow = screenRows[i];
        const auto& screen = fromFile.getReference (i);
        SCOPED_TRACE (screen.name);
        ASSERT_NE (screenRow, nullptr);

        EXPECT_EQ (screenRow->getName(), screen.name);
        EXPECT_EQ (screenRow->isFolded(), ! screen.enabled) << "a hidden screen is listed folded";
        EXPECT_EQ (screenRow->headerHeight, 25);
        // 38 rows overflow the 350 px panel, so the viewport shows a scroll bar and the rows take
        // the narrower visible width (below 160).
        EXPECT_EQ (screenRow->getWidth(), stage.viewport.getMaximumVisibleWidth()) << "the width beside the scroll bar";
        // An open screen is its 25 px header plus 20 px per slice. The 20-slice screen is 25 + 400
        // = 425. A folded one is header only.
        EXPECT_EQ (screenRow->getHeight(), screen.enabled ? 25 + 20 * sliceCounts[i] : 25);

        const auto rows = sliceRowsOf (*screenRow);
        ASSERT_EQ (rows.size(), sliceCounts[i]);

        for (int j = 0; j < rows.size(); ++j)
        {
            const auto& slice = screen.slices.getReference (j);
            EXPECT_EQ (rows[j]->getName(), slice.name);
            EXPECT_EQ (rows[j]->uniqueId, slice.uniqueId);
            EXPECT_EQ (rows[j]->enabled, slice.enabled) << "its own state, even under a hidden screen";
            EXPECT_EQ (rows[j]->getHeight(), 20);
            // listed runs on across screens, so the first slice of the second screen must sit at
            // index 5 of stage.sliceRows.
            EXPECT_EQ (stage.sliceRows[listed++], rows[j]) << "sliceRows in listing order";
        }
    }

    EXPECT_EQ (screenRows[0]->getName(), "Head Projection 1");
    EXPECT_EQ (sliceRowsOf (*screenRows[0])[0]->getName(), "Right Side");
    EXPECT_EQ (stage.sliceRows.size(), listed);
    EXPECT_EQ (stage.getHeight(), 350) << "the panel stops at its maximum height and scrolls";
    EXPECT_LT (stage.viewport.getMaximumVisibleWidth(), 160);

    // A second rebuild replaces the listing instead of adding to it.
    stage.updateStage();
    EXPECT_EQ (screenRowsOf (stage).size(), 4);
    EXPECT_EQ (stage.sliceRows.size(), 38);
}

TEST_F (StageBrowserFixture, HiddenScreenEmptyScreenAndNamelessSlice)
{
    // Covers three edge cases: a hidden screen whose slices keep mixed states, an open screen with
    // no slices, and a screen and slice with empty names.
    addScreen (1, "Hidden", false, { { 11, "On", true }, { 12, "Ghost", false } });
    addScreen (2, "Empty", true, {});
    addScreen (3, "", true, { { 31, "", true } });
    controller.addListener (&stage);
    stage.updateStage();

    const auto screenRows = screenRowsOf (stage);
    ASSERT_EQ (screenRows.size(), 3);
    EXPECT_TRUE (screenRows[0]->isFolded());
    // Hidden's slices give "10" from their own states, despite the fold, and the nameless slice
    // adds "1".
    EXPECT_EQ (boxes(), "101");

    EXPECT_FALSE (screenRows[1]->isFolded());
    // With no slices the open height is 25 + 20 * 0, so only the fold state tells it apart from a
    // folded row.
    EXPECT_EQ (screenRows[1]->getHeight(), 25) << "open, yet as high as folded";
    EXPECT_TRUE (sliceRowsOf (*screenRows[1]).isEmpty());
    EXPECT_EQ (screenRows[1]->content->getHeight(), 0);
}

TEST_F (StageBrowserFixture, FoldingAScreenWritesItAndTellsEveryViewInOrder)
{
    addScreen (1, "A", true, { { 11, "a", true } });
    addScreen (2, "B", true, { { 21, "b", true } });
    std::vector<std::string> log;
    // Each RecordingView appends "name:event" to the shared log. Registering one before and one
    // after the stage shows the notification order.
    RecordingView before { log, "before" }, after { log, "after" };
    controller.addListener (&before);
    controller.addListener (&stage);
    controller.addListener (&after);
    stage.updateStage();
    // Clearing here drops the initial rebuild, so only the fold's notifications are compared.
    log.clear();
    // The undo count is captured so the test can show that folding adds no undoable action.
    const auto undoBefore = ChaseControllerTestAccess::undoManager (controller).getNumActionsInCurrentTransaction();

    auto* row = screenRowsOf (stage)[1];
    // Calls the row's fold callback directly, as the header click would. false unfolds nothing
    // here: it writes enabled = false on screen 2 only.
    row->onFoldChanged (false);

    EXPECT_FALSE (static_cast<bool> (screenNode (controller, 2).getProperty ("enabled")));
    EXPECT_TRUE (static_cast<bool> (screenNode (controller, 1).getProperty ("enabled")));
    // The stage is not a RecordingView, so only the two recorders appear, each told "slices" in
    // registration order.
    EXPECT_EQ (log, (std::vector<std::string> { "before:slices", "after:slices" }));
    EXPECT_TRUE (controller.dataManager.isTimerRunning()) << "saved: the write is armed";
    EXPECT_EQ (ChaseControllerTestAccess::undoManager (controller).getNumActionsInCurrentTransaction(), undoBefore);
    EXPECT_EQ (boxes(), "11") << "the slice rows keep their boxes";
    EXPECT_FALSE (counted (controller, Achievements::Ghostbuster));

    row->onFoldChanged (true);
    EXPECT_TRUE (static_cast<bool> (screenNode (controller, 2).getProperty ("enabled")));
}

TEST_F (StageBrowserFixture, UpdateSlicesChangesExactlyTheBoxesThatDiffer)
{
    // Slice id 7 appears in both screens with different states. This is the case the duplicate
    // rule below resolves.
    addScreen (1, "A", true, { { 11, "a", true }, { 12, "b", true }, { 7, "shared", true } });
    addScreen (2, "B", true, { { 21, "c", false }, { 7, "shared", false } });
    controller.addListener (&stage);
    stage.updateStage();
    EXPECT_EQ (boxes(), "11100");

    // As the preview's Alt-lasso does it: no achievement, every view refreshed.
    // The id in two screens takes the state of its last occurrence in both rows.
    controller.sliceToggled (12, false, false);
    controller.sliceToggled (21, true, false);
    // Trace: 12 goes off and 21 goes on. Id 7's last occurrence (in B) is off, so A's row for 7
    // also drops from 1 to 0, giving "10010".
    EXPECT_EQ (boxes(), "10010");
    EXPECT_FALSE (counted (controller, Achievements::Ghostbuster));

    // These writes go straight into the tree, bypassing the controller. Child 2 of A and child 1
    // of B are both id 7.
    screenNode (controller, 1).getChild (2).setProperty ("enabled", false, nullptr);
    screenNode (controller, 2).getChild (1).setProperty ("enabled", true, nullptr);
    stage.updateSlices();
    // updateSlices re-reads the document without rebuilding. B's id 7 is now on, so both id 7 rows
    // read 1, giving "10111".
    EXPECT_EQ (boxes(), "10111");
}

TEST_F (StageBrowserFixture, BoxesFollowTheDocumentAfterAnImportAndAfterAnotherDocumentIsLoaded)
{
    addScreen (1, "A", true, { { 11, "a", true }, { 12, "b", false } });
    controller.addListener (&stage);
    stage.updateStage();
    controller.sliceToggled (11, false, false);
    EXPECT_EQ (boxes(), "00");

    // A takeover imports over the old screens, then the views rebuild.
    controller.dataManager.loadTree (DataIdentifiers::Screens).removeAllChildren (nullptr);
    // Only B's rows should remain after the rebuild. Nothing may carry over from the removed
    // screen.
    addScreen (2, "B", true, { { 21, "c", true }, { 22, "d", false }, { 23, "e", true } });
    stage.updateStage();
    EXPECT_EQ (boxes(), "101");
    controller.sliceToggled (22, true, false);
    EXPECT_EQ (boxes(), "111");

    // Load puts another document in place, then the views rebuild.
    juce::ValueTree other ("Kintra");
    // Both screens deliberately share uniqueId 3, with one slice each (31 off, 32 on).
    auto otherScreens = other.getOrCreateChildWithName (DataIdentifiers::Screens, nullptr);

    for (const auto& [id, enabled] : { std::pair<juce::int64, bool> { 31, false }, { 32, true } })
    {
        Screen screen;
        screen.uniqueId = 3;
        screen.enabled = true;
        Slice slice;
        slice.uniqueId = id;
        slice.enabled = enabled;
        screen.slices.add (slice);
        otherScreens.appendChild (screen.toValueTree(), nullptr);
    }

    // Swapping the whole document tree mimics a load. The later toggles prove the controller
    // writes into the new tree.
    controller.dataManager.documentTree = other;
    stage.updateStage();
    EXPECT_EQ (boxes(), "01");
    controller.sliceToggled (31, true, false);
    controller.sliceToggled (32, false, false);
    EXPECT_EQ (boxes(), "10");
}

//==============================================================================
TEST (StageBrowserPaint, SliceRowBoxAndName)
{
    // The slice row's background is the base grey darkened. A shown box is filled with the primary
    // colour.
    const auto background = Colors::Greyscale::base.darker (0.1f);
    const auto box = Colors::Primary::base;
    struct Case { const char* name; bool enabled; bool boxFilled; bool text; };
    // Every combination of named/nameless and shown/hidden, with the expected box fill and whether
    // any text pixels appear.
    const Case cases[] = { { "Right Side", true, true, true }, { "Right Side", false, false, true },
                           { "", true, true, false }, { "", false, false, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + (c.enabled ? " shown" : " hidden"));
        SliceBrowserComponent row (5, c.enabled);
        row.setName (c.name);
        row.setSize (160, 20);
        const auto image = paintOf (row);

        // The 7 x 7 box at (17, 6): filled, or only its outline.
        EXPECT_EQ (image.getPixelAt (20, 9) == box, c.boxFilled);
        // The outline is drawn in both states, so the edge column is markedly bluer than the
        // background.
        EXPECT_EQ (image.getPixelAt (17, 9).getBlue() > background.getBlue() + 60, true) << "the box's left edge";
        EXPECT_EQ (image.getPixelAt (5, 9), background);
        EXPECT_FALSE (anyPixelBut (image, { 0, 0, 160, 5 }, background));
        // The name starts at x = 35. An empty name leaves that strip untouched.
        EXPECT_EQ (anyPixelBut (image, { 35, 0, 125, 20 }, background), c.text);
        EXPECT_FALSE (anyPixelBut (image, { 26, 0, 9, 20 }, background)) << "nothing between box and text";
    }
}

TEST (StageBrowserPaint, PanelAndScreenRows)
{
    StageBrowserComponent stage;
    // Paints a panel with no controller or listing, to check the frame alone.
    stage.setMaximumSize (160, 100);
    const auto panel = paintOf (stage);
    EXPECT_EQ (panel.getPixelAt (80, 60), Colors::Primary::base);
    // The cleared image leaves the corner pixel transparent once the corners are rounded.
    EXPECT_EQ (panel.getPixelAt (0, 0).getAlpha(), 0) << "rounded corners";
    EXPECT_TRUE (anyPixelBut (panel, { 35, 0, 60, 30 }, Colors::Primary::base)) << "the title";
    EXPECT_TRUE (anyPixelBut (panel, { 14, 10, 12, 10 }, Colors::Primary::base)) << "the fold arrow";

    for (const bool folded : { true, false })
    {
        ScreenBrowserComponent row (folded);
        row.setName ("Screen 1");
        row.setSize (160, 25);
        row.headerHeight = 25;
        const auto image = paintOf (row);
        // An open header is drawn slightly brighter than a folded one.
        const auto fill = folded ? Colors::Greyscale::darkest : Colors::Greyscale::darkest.brighter (0.1f);
        EXPECT_EQ (image.getPixelAt (150, 2), fill);
        EXPECT_TRUE (anyPixelBut (image, { 35, 0, 80, 25 }, fill)) << "the name";
        EXPECT_TRUE (anyPixelBut (image, { 14, 8, 12, 10 }, fill)) << "the fold arrow";
    }
}
