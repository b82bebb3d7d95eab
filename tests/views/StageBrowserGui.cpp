// The STAGE panel in a real window, framed as the main window frames it, next
// to the preview, with the real "2 Faces" setup, driven with the real mouse
// through the X server.
#include <gtest/gtest.h>

#include "StageFixtures.h"
#include "achievements/Achievements.h"
#include "model/ControllerTestSupport.h"
#include "toolkit/Colors.h"
#include "toolkit/OutlineComponent.h"
#include "toolkit/WidgetHarness.h"
#include "views/Preview.h"

using namespace kintra::test;

namespace
{
class StageBrowserGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        KINTRA_SKIP_WITHOUT_REALWORLD();
        installTwoFacesPreset();

        // The preview is registered first, as in the main window; here it is
        // shown at a quarter of the 1920 x 1080 composition, left of the panel.
        controller.addListener (&preview);
        preview.setBounds (0, 0, 1920, 1080);
        preview.setTransform (juce::AffineTransform::scale (0.25f).translated (40.0f, 60.0f));
        window.addAndMakeVisible (preview);

        // Framed and placed by the main window's layout rule for an 800 x 600
        // window: inner area 700 x 500, region above the sequence bar 350 high.
        stage = new StageBrowserComponent();
        controller.addListener (stage);
        outline.setContent (stage);
        stage->setMaximumSize (160, 350);
        outline.setTopLeftPosition (50 + 700 - 180, 50);
        window.addAndMakeVisible (outline);
        window.background = Colors::Greyscale::base;

        controller.loadSettings();
        ASSERT_EQ (screenRowsOf (*stage).size(), 4);
        ASSERT_TRUE (window.open());
    }

    /** The screen point of a row's header, left of its middle. */
    static juce::Point<int> headerOf (juce::Component& row) { return onScreen (row, { 60, 10 }); }

    juce::File document() const { return controller.dataManager.documentFile; }

    bool onDiskSoon (juce::int64 uniqueId, const juce::String& enabled)
    {
        return pumpUntil ([&] { return enabledOnDisk (document(), uniqueId) == enabled; }, 4000);
    }

    /** The preview's buttons of that slice. */
    juce::Array<SliceButton*> buttonsOf (juce::int64 sliceId)
    {
        juce::Array<SliceButton*> buttons;
        for (auto* button : preview.sliceButtons)
            if (button->slice.uniqueId == sliceId)
                buttons.add (button);
        return buttons;
    }

    ChaseController controller;
    Preview preview { &controller };
    HarnessWindow window { 800, 600 };
    OutlineComponent outline { 10 };
    StageBrowserComponent* stage = nullptr; // owned by the outline
};
} // namespace

TEST_F (StageBrowserGui, ClickingASliceRowGhostsItAndTwiceShowsItAgain)
{
    saveWindowShot (window, "stage-browser");

    auto* finalScreen = screenRowsOf (*stage)[3];
    auto* row = sliceRowsOf (*finalScreen)[0];
    ASSERT_EQ (row->getName(), "Front Whole Canvas");
    const auto id = row->uniqueId;
    ASSERT_TRUE (row->enabled);
    ASSERT_TRUE (onDiskSoon (id, "1"));
    const auto buttons = buttonsOf (id);
    ASSERT_EQ (buttons.size(), 1);
    EXPECT_FALSE (buttons[0]->ghost);

    input::click (centreOnScreen (*row));

    EXPECT_FALSE (row->enabled);
    EXPECT_FALSE (isShown (controller, id));
    EXPECT_TRUE (buttons[0]->ghost && buttons[0]->isVisible()) << "a ghost in the preview";
    EXPECT_EQ (countOf (controller, Achievements::Ghostbuster), -1) << "hiding counts nothing";
    EXPECT_TRUE (onDiskSoon (id, "0")) << "the slice is written as a ghost";
    saveWindowShot (window, "stage-browser-ghost");

    input::click (centreOnScreen (*row));

    EXPECT_TRUE (row->enabled);
    EXPECT_EQ (countOf (controller, Achievements::Ghostbuster), 1) << "showing again counts once";
    EXPECT_TRUE (isShown (controller, id));
    EXPECT_FALSE (buttons[0]->ghost);
    EXPECT_TRUE (onDiskSoon (id, "1"));
    EXPECT_TRUE (finalScreen->isVisible() && ! finalScreen->isFolded()) << "a slice click does not fold its screen";
}

TEST_F (StageBrowserGui, FoldingAScreenRowHidesTheScreenInTheDocument)
{
    auto* finalScreen = screenRowsOf (*stage)[3];
    ASSERT_EQ (finalScreen->getName(), "Final Screen");
    const juce::int64 screenId = 1673813234696;
    ASSERT_TRUE (onDiskSoon (screenId, "1"));
    const auto sliceBoxes = sliceRowsOf (*finalScreen);

    input::click (headerOf (*finalScreen));
    ASSERT_TRUE (pumpUntil ([&] { return finalScreen->getHeight() == 25; }, 2000)) << "the row folds away";

    EXPECT_TRUE (finalScreen->isFolded());
    EXPECT_TRUE (onDiskSoon (screenId, "0")) << "the screen is written hidden";
    for (auto* box : sliceBoxes)
        EXPECT_TRUE (box->enabled) << "its slices keep their own state";
    for (auto* box : sliceBoxes)
    {
        EXPECT_FALSE (isShown (controller, box->uniqueId)) << "no slice of the hidden screen is left to show";
        for (auto* button : buttonsOf (box->uniqueId))
            EXPECT_FALSE (button->isVisible()) << box->getName() << " has left the preview";
    }
    saveWindowShot (window, "stage-browser-screen-folded");

    // The hidden screen opens again with a second click.
    input::click (headerOf (*finalScreen));
    ASSERT_TRUE (pumpUntil ([&] { return finalScreen->getHeight() == 25 + 20 * 7; }, 2000));
    EXPECT_TRUE (onDiskSoon (screenId, "1"));
    for (auto* button : buttonsOf (sliceBoxes[0]->uniqueId))
        EXPECT_TRUE (button->isVisible()) << "back in the preview";

    // The panel's own header folds the whole panel to its title.
    input::click (onScreen (*stage, { 80, 15 }));
    EXPECT_TRUE (pumpUntil ([&] { return stage->getHeight() == 30; }, 2000));
    EXPECT_EQ (outline.getHeight(), 50) << "the frame follows the panel";
    EXPECT_TRUE (onDiskSoon (screenId, "1")) << "folding the panel hides nothing";
}

TEST_F (StageBrowserGui, RowsAreLaidOutInTheWidthLeftBesideTheScrollBar)
{
    const auto rowsFit = [this] (int width)
    {
        for (auto* screenRow : screenRowsOf (*stage))
        {
            if (screenRow->getWidth() != width)
                return false;

            for (auto* sliceRow : sliceRowsOf (*screenRow))
                if (sliceRow->getWidth() != width)
                    return false;
        }

        return true;
    };
    const auto barShown = [this] { return stage->viewport.getMaximumVisibleWidth() < stage->getWidth(); };

    // Long names, as a large mapping has them, in the last screen.
    auto finalScreen = screenNode (controller, 1673813234696);
    finalScreen.setProperty ("name", "Final Screen of the Front Projection", nullptr);
    finalScreen.getChild (0).setProperty ("name", "Front Whole Canvas Left Half", nullptr);
    stage->updateStage();

    // The real setup lists more rows than the panel's 350 px take: the bar is up.
    ASSERT_TRUE (barShown());
    const auto besideTheBar = stage->viewport.getMaximumVisibleWidth();
    EXPECT_TRUE (rowsFit (besideTheBar));
    input::moveTo (window.getScreenBounds().getBottomRight() + juce::Point<int> (20, 20));
    saveWindowShot (window, "stage-browser-rows-beside-the-scroll-bar");

    // Screens folded with the mouse until everything fits: the bar goes in the
    // middle of a fold, and the rows take the whole width.
    juce::Array<ScreenBrowserComponent*> folded;

    for (auto* screenRow : screenRowsOf (*stage))
    {
        if (! barShown())
            break;

        if (screenRow->isFolded())
            continue;

        stage->viewport.setViewPosition (0, screenRow->getY()); // scrolled to it
        input::click (headerOf (*screenRow));
        ASSERT_TRUE (pumpUntil ([&] { return screenRow->getHeight() == 25; }, 2000));
        folded.add (screenRow);
    }

    ASSERT_FALSE (barShown());
    EXPECT_TRUE (pumpUntil ([&] { return rowsFit (stage->getWidth()); }, 1000));

    // The last one opened again: the bar comes back while it unfolds.
    auto* reopened = folded.getLast();
    stage->viewport.setViewPosition (0, reopened->getY());
    input::click (headerOf (*reopened));
    ASSERT_TRUE (pumpUntil ([&] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (reopened)
                                         && reopened->getHeight() > 25; }, 2000));
    ASSERT_TRUE (barShown());
    EXPECT_TRUE (rowsFit (stage->viewport.getMaximumVisibleWidth()));
    saveWindowShot (window, "stage-browser-rows-after-unfold");
}
