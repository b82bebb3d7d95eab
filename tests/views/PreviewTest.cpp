// The preview over a real controller, without a window: the buttons it
// builds, the step it writes for clicks and lassos, and what it draws.

#include <gtest/gtest.h>

#include "PreviewFixtures.h"
#include "achievements/Achievements.h"
#include "model/ControllerTestSupport.h"
#include "toolkit/CanvasContainer.h"
#include "toolkit/Colors.h"

using namespace kintra::test;

namespace
{
struct PreviewFixture : ::testing::Test
{
    PreviewFixture()
    {
        putTestStage (controller);
        preview.setVisible (true);
        controller.addListener (&preview);
        preview.updateStage();
    }

    SliceButton& button (juce::int64 id)
    {
        auto* b = buttonFor (preview, id);
        EXPECT_NE (b, nullptr) << id;
        return *b;
    }

    StepSlices step() { return controller.getStep (controller.currentSequence, controller.currentStep); }

    /** The sweep's result as the user leaves it, then the release on a button. */
    void clickWith (juce::int64 pressed, std::initializer_list<juce::int64> flipped = {})
    {
        for (auto id : flipped)
            button (id).setToggleState (! button (id).getToggleState(), juce::dontSendNotification);

        preview.buttonClicked (&button (pressed));
    }

    void lasso (juce::Rectangle<int> area, juce::ModifierKeys mods)
    {
        preview.areaSelected (&preview, area, mods);
    }

    juce::Image render (float scale = 1.0f)
    {
        juce::Image image (juce::Image::ARGB, juce::roundToInt (400 * scale), juce::roundToInt (300 * scale), true);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        preview.paintEntireComponent (g, false);
        return image;
    }

    ChaseController controller;
    Preview preview { &controller };
};

juce::ModifierKeys mods (int flags) { return juce::ModifierKeys (flags); }

/** Bounds compared to a thousandth of a pixel: the outline goes through the
    normalised points and back. */
void expectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected)
{
    EXPECT_NEAR (actual.getX(), expected.getX(), 1e-3);
    EXPECT_NEAR (actual.getY(), expected.getY(), 1e-3);
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), 1e-3);
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), 1e-3);
}
} // namespace

//==============================================================================
TEST_F (PreviewFixture, RebuildMakesOneButtonPerSliceInOrderWithTheFirstOnTop)
{
    ASSERT_EQ (preview.sliceButtons.size(), 8);
    const juce::int64 order[] { A, B, C, G, H, P, Z, M };

    for (int i = 0; i < 8; ++i)
        EXPECT_EQ (preview.sliceButtons[i]->slice.uniqueId, order[i]);

    // The first button made is frontmost, the last at the back.
    EXPECT_EQ (preview.getChildComponent (preview.getNumChildComponents() - 1), preview.sliceButtons[0]);
    EXPECT_EQ (preview.getChildComponent (0), preview.sliceButtons[7]);

    EXPECT_EQ (preview.getBounds(), juce::Rectangle<int> (0, 0, 400, 300));

    for (auto* b : preview.sliceButtons)
    {
        EXPECT_EQ (b->getBounds(), preview.getLocalBounds());
        EXPECT_EQ (b->getName(), b->slice.name);
        EXPECT_FALSE (b->getClickingTogglesState());
        EXPECT_EQ (b->isVisible(), b->slice.uniqueId != H) << "only the hidden screen's slice is hidden";
        EXPECT_EQ (b->ghost, b->slice.uniqueId == G);
    }

    // The path is in composition pixels, from the mask when there is one.
    expectNear (button (A).path.getBounds(), areaA);
    expectNear (button (M).path.getBounds(), { 250, 150, 100, 40 });
    EXPECT_NEAR (button (M).points[1].x, 350.0f / 400.0f, 1e-6);
    EXPECT_EQ (controller.totalSliceCount, 8);
}

TEST_F (PreviewFixture, TheFrontmostSliceTakesThePointerAndGhostsNever)
{
    // In A's and C's overlap A answers; below A only C; on the ghost nothing.
    EXPECT_EQ (preview.getComponentAt (80, 80), &button (A));
    EXPECT_EQ (preview.getComponentAt (80, 120), &button (C));
    EXPECT_EQ (preview.getComponentAt (250, 50), nullptr);
    EXPECT_EQ (preview.getComponentAt (60, 200), nullptr) << "a hidden screen's slice";
    EXPECT_EQ (preview.getComponentAt (110, 50), nullptr) << "between slices the zoom port gets the press";
}

TEST_F (PreviewFixture, ThinSlicesTakeThePointerWhereTheyAreDrawn)
{
    // The framework asks about the pointer rounded to whole preview pixels.
    putStage (controller,
              { screenOf (1, { rectangleSlice (1, { 100, 200, 800, 1 }),           // 1 px high
                               rectangleSlice (2, { 50, 100, 1, 150 }),            // 1 px wide
                               rectangleSlice (3, { 300, 300, 400, 0.4f }),        // thinner than a pixel
                               maskedSlice (4, points ({ { 100, 400 }, { 500, 800 }, { 501, 799 }, { 101, 399 } })), // diagonal
                               rectangleSlice (5, { 600, 100, 1, 1 }),             // a single pixel
                               rectangleSlice (6, { 40, 190, 100, 100 }),          // later and larger, under 1 and 2
                               rectangleSlice (7, { 700, 150, 1, 1 }, false) }) }, // a ghost pixel
              { 1000, 1000 });
    preview.updateStage();

    struct Case { int x, y; juce::int64 expected; const char* what; };
    const Case cases[] = {
        { 500, 200, 1, "on the strip's top edge" },      { 500, 201, 1, "on its bottom edge" },
        { 100, 200, 1, "its corner" },                   { 900, 201, 1, "the far corner" },
        { 500, 199, 0, "a pixel above" },                { 500, 202, 0, "a pixel below" },
        { 901, 200, 0, "past its end" },
        { 50, 150, 2, "the upright strip" },             { 51, 170, 2, "its right edge" },
        { 49, 150, 0, "left of it" },                    { 52, 150, 0, "right of it" },
        { 500, 300, 3, "the strip thinner than a pixel" }, { 500, 301, 0, "below that" },
        { 300, 600, 4, "the diagonal strip" },           { 300, 602, 0, "beside it" },
        { 600, 100, 5, "the pixel" },                    { 601, 101, 5, "its far corner" },
        { 602, 100, 0, "beside the pixel" },
        { 120, 200, 1, "the earlier strip lies over the larger slice" },
        { 120, 201, 1, "along all its thickness" },
        { 50, 230, 2, "the upright strip over the larger slice" },
        { 60, 230, 6, "the larger slice itself" },
        { 700, 150, 0, "a ghost never" },
    };

    for (const auto& c : cases)
    {
        auto* hit = dynamic_cast<SliceButton*> (preview.getComponentAt (c.x, c.y));
        EXPECT_EQ (hit != nullptr ? hit->slice.uniqueId : 0, c.expected) << c.what << " (" << c.x << ", " << c.y << ")";
    }
}

TEST (PreviewZoomed, ASliceTakesThePointerWithinHalfAPixelOfTheViewAtEveryZoom)
{
    // A strip one pixel high, which has to be clickable however far out the
    // view is, and a block, whose edge must not take presses visibly beside
    // it however far in. The block's fill is drawn half a pixel of the
    // composition in from its outline: magnified, that is many pixels of the
    // view where nothing of it shows.
    struct Case { const char* what; juce::Rectangle<float> area; float drawnInset; };
    const Case cases[] = { { "strip", { 100, 500, 800, 1 }, 0.0f }, { "block", { 100, 500, 800, 100 }, 0.5f } };

    for (const auto& c : cases)
    {
        // The zoom port, the canvas and the preview as the window has them;
        // the framework looks up the component under the pointer from the
        // zoom port.
        ChaseController controller;
        ZoomportComponent zoomport;
        zoomport.setBounds (0, 0, 800, 500);
        zoomport.setVisible (true);
        auto* canvas = new CanvasContainer();
        auto* preview = new Preview (&controller);
        canvas->addAndMakeVisible (preview); // the canvas owns its children
        zoomport.setContent (canvas);        // and the zoom port its content
        controller.addListener (preview);
        zoomport.addMouseActionFollower (preview);

        constexpr juce::int64 slice = 1;
        const auto area = c.area;
        putStage (controller, { screenOf (1, { rectangleSlice (slice, area) }) }, { 1000, 1000 });
        preview->updateStage();

        // Zoomed about the slice's top edge and then its bottom edge, so the
        // edge is in view however far in.
        for (const auto edgeY : { area.getY(), area.getBottom() })
        {
            const juce::Point<float> edge { area.getCentreX(), edgeY };
            zoomport.resetView (1.0f);

            for (const auto scale : { 0.3f, 1.0f, 10.0f, 92.2f })
            {
                const auto pivot = canvas->getLocalPoint (preview, edge) + canvas->getPosition().toFloat();
                zoomport.zoomOnPoint (scale / zoomport.getScale(), pivot);
                ASSERT_NEAR (zoomport.getScale(), scale, 1e-3 * scale);

                // Every pixel of the view down a column through the edge and
                // well beyond it on both sides.
                const auto column = juce::roundToInt (zoomport.getLocalPoint (preview, edge).x);
                const auto drawn = scale > 1.0f ? area.reduced (c.drawnInset) : area;
                const auto top = zoomport.getLocalPoint (preview, drawn.getTopLeft()).y;
                const auto bottom = zoomport.getLocalPoint (preview, drawn.getBottomLeft()).y;
                const auto middle = juce::roundToInt (zoomport.getLocalPoint (preview, edge).y);
                int hits = 0;

                for (int row = middle - 60; row <= middle + 60; ++row)
                {
                    // How far the pixel lies from the slice, in pixels of the view.
                    const auto y = (float) row;
                    const auto away = juce::jmax (0.0f, top - y, y - bottom);

                    auto* hit = dynamic_cast<SliceButton*> (zoomport.getComponentAt (column, row));
                    const bool taken = hit != nullptr && hit->slice.uniqueId == slice;
                    hits += taken ? 1 : 0;

                    if (std::abs (away - 0.5f) < 0.02f)
                        continue; // too close to call

                    // Not magnified, the pixel of the view just above a
                    // slice is where the test one pixel in takes the pointer.
                    if (scale <= 1.0f && y < top && away <= 1.5f)
                        continue;

                    EXPECT_EQ (taken, away < 0.5f) << c.what << " at " << scale * 100.0f << " %, " << away
                                                   << " px of the view from its edge at " << edgeY;
                }

                EXPECT_GE (hits, 1) << "at " << scale * 100.0f << " % the " << c.what << " takes no pointer";
            }
        }
    }
}

TEST_F (PreviewFixture, StepSetsTheToggleStatesOfEveryButtonGhostsAndHiddenOnesIncluded)
{
    controller.setCurrentStep ({ B, G, H, 999 });
    for (auto* b : preview.sliceButtons)
        EXPECT_EQ (b->getToggleState(), b->slice.uniqueId == B || b->slice.uniqueId == G || b->slice.uniqueId == H);

    // Another cursor position shows that step.
    controller.currentStep = 3;
    controller.setCurrentStep ({ A });
    controller.currentStep = 0;
    preview.updateStep();
    EXPECT_TRUE (button (B).getToggleState());
    EXPECT_FALSE (button (A).getToggleState());

    // A rebuild keeps the states the step gives.
    preview.updateStage();
    EXPECT_TRUE (button (B).getToggleState());
    EXPECT_TRUE (button (H).getToggleState());
}

TEST_F (PreviewFixture, HidingAndShowingUpdatesGhostsVisibilityAndTheFactoryFlag)
{
    preview.factoryActive = true;
    controller.sliceToggled (A, false, true);
    EXPECT_TRUE (button (A).ghost);
    EXPECT_TRUE (button (A).factoryActive);
    EXPECT_FALSE (counted (controller, Achievements::Ghostbuster));

    controller.sliceToggled (G, true, true);
    EXPECT_FALSE (button (G).ghost);
    EXPECT_TRUE (counted (controller, Achievements::Ghostbuster));

    auto screens = controller.dataManager.loadTree (DataIdentifiers::Screens);
    screens.getChild (1).setProperty ("enabled", true, nullptr);
    screens.getChild (0).setProperty ("enabled", false, nullptr);
    preview.updateSlices();
    EXPECT_TRUE (button (H).isVisible());
    EXPECT_FALSE (button (B).isVisible());
    EXPECT_TRUE (button (M).isVisible());
}

//==============================================================================
TEST_F (PreviewFixture, ClickWritesTheToggledButtonsInButtonOrder)
{
    controller.setCurrentStep ({ M, B });
    clickWith (A, { A, C });
    EXPECT_EQ (step(), (StepSlices { A, B, C, M }));

    // A press and release without movement writes the unchanged step again.
    ASSERT_TRUE (waitForWrite (controller));
    clickWith (B);
    EXPECT_EQ (step(), (StepSlices { A, B, C, M }));
    EXPECT_TRUE (controller.dataManager.isTimerRunning()) << "the write is armed again";
}

TEST_F (PreviewFixture, ClickDropsAGhostsIdButKeepsTheHiddenScreensIds)
{
    controller.setCurrentStep ({ G, H, A });
    clickWith (B, { B });
    EXPECT_EQ (step(), (StepSlices { A, B, H }));
}

TEST_F (PreviewFixture, ClickAchievements)
{
    auto& manager = controller.achievementManager;
    auto decisionCount = [&] { return manager.getAchievement (Achievements::DecisionMaker)->count; };

    clickWith (A, { A });
    EXPECT_EQ (decisionCount(), 0) << "the first click is never a repeat";
    EXPECT_FALSE (manager.getAchievement (Achievements::DecisionMaker)->triggered);
    EXPECT_EQ (controller.lastClickedSliceId, A);

    clickWith (A, { A });
    clickWith (A, { A });
    EXPECT_EQ (decisionCount(), 2);
    clickWith (B, { B });
    EXPECT_EQ (decisionCount(), 0) << "another slice starts the row again";

    EXPECT_EQ (manager.getAchievement (Achievements::Artist)->count, 4) << "every click counts";
    EXPECT_FALSE (counted (controller, Achievements::PixelHunter));
    EXPECT_FALSE (counted (controller, Achievements::InYourFace));

    clickWith (Z, { Z });
    EXPECT_FALSE (counted (controller, Achievements::PixelHunter)) << "first two points coincide";
    clickWith (P, { P });
    EXPECT_TRUE (counted (controller, Achievements::PixelHunter));

    // Every slice on, the hidden screen's and the ghost's too: but the ghost's
    // id is dropped by the click, so only a shown ghost completes the step.
    controller.setCurrentStep ({ A, B, C, G, H, P, Z, M });
    clickWith (A);
    EXPECT_FALSE (counted (controller, Achievements::InYourFace));
    controller.sliceToggled (G, true, false);
    controller.setCurrentStep ({ A, B, C, G, H, P, Z, M });
    clickWith (A);
    EXPECT_TRUE (counted (controller, Achievements::InYourFace));
}

//==============================================================================
TEST_F (PreviewFixture, LassoFollowsTheModifierTable)
{
    // The lasso covers A and C (and grazes nothing else); the step starts
    // with A and B.
    const juce::Rectangle<int> overAandC { 30, 90, 40, 20 };
    const auto cmd = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;

    struct Case { const char* name; int mods; StepSlices expected; };
    const Case cases[] {
        { "none toggles", 0, { B, C } },
        { "shift adds", shift, { A, B, C } },
        { "cmd removes", cmd, { B } },
        { "cmd with shift removes", cmd | shift, { B } },
    };

    for (const auto& c : cases)
    {
        controller.setCurrentStep ({ A, B });
        lasso (overAandC, mods (c.mods));
        EXPECT_EQ (step(), c.expected) << c.name;
    }

   #if JUCE_MAC
    controller.setCurrentStep ({ A, B });
    lasso (overAandC, mods (juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (step(), (StepSlices { A, B })) << "ctrl alone";
   #endif
}

TEST_F (PreviewFixture, LassoAlwaysWritesTheStepEvenWhenNothingChanged)
{
    controller.setCurrentStep ({ A });
    ASSERT_TRUE (waitForWrite (controller));

    lasso ({ 105, 5, 10, 10 }, mods (0)); // between slices
    EXPECT_EQ (step(), (StepSlices { A }));
    EXPECT_TRUE (controller.dataManager.isTimerRunning());
}

TEST_F (PreviewFixture, LassoKeepsAGhostsIdAndEditsTheHiddenScreen)
{
    controller.setCurrentStep ({ G, A });
    lasso ({ 0, 0, 400, 300 }, mods (0));
    EXPECT_EQ (step(), (StepSlices { G, B, C, H, P, Z, M })) << "A toggled off, the ghost skipped and kept";
}

TEST_F (PreviewFixture, LassoWithAltHidesAndShowsWithoutEditingTheStep)
{
    controller.setCurrentStep ({ A, G });
    // Over A, C (shown: they become ghosts) and G (a ghost: shown again).
    lasso ({ 30, 30, 250, 40 }, mods (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier));

    EXPECT_EQ (step(), (StepSlices { A, G }));
    EXPECT_TRUE (button (A).ghost);
    EXPECT_TRUE (button (B).ghost);
    EXPECT_FALSE (button (G).ghost);
    EXPECT_FALSE (counted (controller, Achievements::Ghostbuster));

    const auto screens = controller.getScreens();
    EXPECT_FALSE (screens[0].slices[0].enabled);
    EXPECT_TRUE (screens[0].slices[3].enabled);
}

TEST_F (PreviewFixture, LassoAreaComesFromTheSourcesCoordinates)
{
    juce::Component parent;
    parent.addChildComponent (preview);
    preview.setTransform (juce::AffineTransform::scale (0.5f).translated (10.0f, 10.0f));

    controller.setCurrentStep ({});
    // 10 + 120 * 0.5 = 70: B's left half in the parent's coordinates.
    preview.areaSelected (&parent, { 70, 20, 15, 10 }, mods (0));
    EXPECT_EQ (step(), (StepSlices { B }));

    // Zoomed in ten times on slices with fractional edges: a lasso from
    // 20.6 lies clear of the slice that ends at 20.5, a few screen pixels
    // to its left.
    putStage (controller, { screenOf (1, { rectangleSlice (1, { 10.5f, 10, 10, 10 }), rectangleSlice (2, { 22, 10, 10, 10 }) }) },
              { 400, 300 });
    preview.updateStage();
    preview.setTransform (juce::AffineTransform::scale (10.0f));
    controller.setCurrentStep ({});
    preview.areaSelected (&parent, { 206, 120, 40, 20 }, mods (0));
    EXPECT_EQ (step(), (StepSlices { 2 }));
    parent.removeChildComponent (&preview);
}

//==============================================================================
TEST_F (PreviewFixture, DrawsFillsGhostDashesAndFactoryDots)
{
    controller.setCurrentStep ({ B });
    const auto off = render();

    EXPECT_EQ (off.getPixelAt (40, 40), Colors::Primary::darker) << "A off";
    EXPECT_EQ (off.getPixelAt (150, 40), Colors::Secondary::base) << "B on";
    EXPECT_EQ (off.getPixelAt (110, 40).getAlpha(), 0) << "nothing between slices";
    EXPECT_EQ (off.getPixelAt (60, 200).getAlpha(), 0) << "the hidden screen is not drawn";
    EXPECT_EQ (off.getPixelAt (300, 200), Colors::Primary::darker) << "a 1 px slice is drawn whole, without the inset";
    EXPECT_NEAR (off.getPixelAt (20, 50).getAlpha(), 0x80, 3) << "a larger one is inset by half a pixel";

    // The ghost: dashes along its top edge (8 on, 8 off from its corner),
    // nothing inside.
    EXPECT_EQ (off.getPixelAt (260, 60).getAlpha(), 0);
    int dashed = 0;
    for (int x = 222; x < 298; ++x)
        dashed += off.getPixelAt (x, 20).getAlpha() > 0x80 ? 1 : 0;
    EXPECT_GT (dashed, 30);
    EXPECT_LT (dashed, 46);

    // The factory dot in B's centre, in the on colour's darker tone.
    preview.factoryActive = true;
    preview.updateSlices();
    const auto factory = render();
    EXPECT_EQ (factory.getPixelAt (160, 60), Colors::Secondary::darker);
    EXPECT_EQ (factory.getPixelAt (60, 60), Colors::Secondary::base) << "A is off: its dot is the base tone";
    EXPECT_EQ (factory.getPixelAt (150, 40), Colors::Secondary::base);
}

TEST_F (PreviewFixture, AHighlightedSliceIsBrighterAndShowsItsNameWhole)
{
    // As the framework paints a button under the pointer, into the whole
    // preview's area.
    const auto paintHighlighted = [this] (SliceButton& b)
    {
        juce::Image image (juce::Image::ARGB, 400, 300, true);
        juce::Graphics g (image);
        b.paintButton (g, true, false);
        return image;
    };

    controller.setCurrentStep ({ B });
    EXPECT_EQ (paintHighlighted (button (A)).getPixelAt (22, 22), Colors::Primary::darker.brighter (0.1f));
    EXPECT_EQ (paintHighlighted (button (B)).getPixelAt (122, 22), Colors::Secondary::brightest);

    // A strip one pixel high: the name stands out above and below it, as it
    // would be drawn over the whole preview.
    putStage (controller, { screenOf (1, { rectangleSlice (1, { 50, 150, 300, 1 }) }) }, { 400, 300 });
    preview.updateStage();
    const auto strip = paintHighlighted (*preview.sliceButtons[0]);

    int above = 0, below = 0;
    for (int x = 50; x < 350; ++x)
    {
        for (int y = 138; y < 146; ++y)
            above += strip.getPixelAt (x, y).getAlpha() > 0x80 ? 1 : 0;
        for (int y = 155; y < 163; ++y)
            below += strip.getPixelAt (x, y).getAlpha() > 0x80 ? 1 : 0;
    }
    EXPECT_GT (above, 10);
    EXPECT_GT (below, 10);
    EXPECT_TRUE (preview.sliceButtons[0]->getDrawnArea (1.0f).contains (juce::Rectangle<float> (50, 139, 300, 23)))
        << "its repaint covers the name, so no part of it is left behind when the pointer goes";
}

TEST_F (PreviewFixture, DegenerateOutlinesDrawWithoutFault)
{
    putStage (controller,
              { screenOf (1, { maskedSlice (1, points ({ { 10, 10 }, { 90, 10 } })),      // a flat line
                               maskedSlice (2, points ({ { 50, 50 } })),                  // one point
                               maskedSlice (3, {}),                                       // falls back to the input rectangle
                               rectangleSlice (4, { 200, 200, 1, 1 }, false) }) },        // a 1 px ghost
              { 400, 300 });
    preview.updateStage();

    const auto image = render (0.37f);
    EXPECT_TRUE (image.isValid());
    expectNear (button (3).path.getBounds(), { 0, 0, 10, 10 });
    EXPECT_FALSE (preview.sliceButtons[0]->hitTest (50, 9)) << "a line has no inside";
}

TEST (PreviewWithoutComposition, ASetupWithoutSizeGivesFinitePaths)
{
    ChaseController controller;
    putStage (controller, { screenOf (1, { rectangleSlice (1, { 5, 5, 10, 10 }) }) }, { 0, 0 });
    Preview preview { &controller };
    controller.addListener (&preview);
    preview.updateStage();

    ASSERT_EQ (preview.sliceButtons.size(), 1);
    expectNear (preview.sliceButtons[0]->path.getBounds(), { 5, 5, 10, 10 });
}
