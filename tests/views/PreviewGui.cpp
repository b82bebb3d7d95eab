// The preview in a real window (zoom port, canvas, preview, real controller),
// driven with the real mouse through the X server. What counts is the step
// in the document file on disk.

#include <gtest/gtest.h>

#include "PreviewFixtures.h"
#include "achievements/Achievements.h"
#include "model/ControllerTestSupport.h"
#include "model/SetupFixtures.h"
#include "toolkit/CanvasContainer.h"
#include "toolkit/WidgetHarness.h"

using namespace kintra::test;

namespace
{
/** The window's content as the main content builds it: the zoom port
    filling the window, a canvas holding the preview, the preview registered
    first with the controller and following the zoom port's lassos. */
struct PreviewWindow
{
    explicit PreviewWindow (int width = 800, int height = 500) : window (width, height)
    {
        window.addAndMakeVisible (zoomport);
        zoomport.setBounds (window.getLocalBounds());

        auto* canvas = new CanvasContainer();
        preview = new Preview (&controller);
        canvas->addAndMakeVisible (preview); // the canvas owns its children
        zoomport.setContent (canvas);        // and the zoom port its content

        controller.addListener (preview);
        zoomport.addMouseActionFollower (preview);
        window.addKeyListener (&zoomport);
    }

    ~PreviewWindow() { window.removeKeyListener (&zoomport); }

    /** Zooms to the scale about a point of the composition, as a user zooms
        in on what they want to reach. */
    void zoomTo (float scale, juce::Point<float> about)
    {
        auto* canvas = preview->getParentComponent();
        const auto pivot = canvas->getLocalPoint (preview, about) + canvas->getPosition().toFloat();
        zoomport.zoomOnPoint (scale / zoomport.getScale(), pivot);
    }

    /** Shows the slices, as one screen of a 1000 x 1000 composition, in the
        opened window; true once the start's own write has passed. */
    bool show (std::initializer_list<Slice> slices)
    {
        putStage (controller, { screenOf (1, slices) }, { 1000, 1000 });
        preview->updateStage();
        return window.open() && waitForWrite (controller);
    }

    ChaseController controller;
    HarnessWindow window;
    ZoomportComponent zoomport;
    Preview* preview = nullptr;
};

/** Pressed and moved a pixel along, so that a slice pressed flips. */
void pressAndNudge (juce::Point<int> p)
{
    input::moveTo (p);
    input::press();
    input::moveTo (p + juce::Point<int> (1, 0));
    input::release();
}

class PreviewGui : public ::testing::Test, protected PreviewWindow
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        putTestStage (controller);
        preview->updateStage();
        ASSERT_TRUE (window.open());
        ASSERT_NEAR (zoomport.getScale(), 1.0f, 1e-4) << "400 x 300 plus the canvas margins fit at scale 1";
        // Let the start's own write pass, so each test sees its edit arrive.
        ASSERT_TRUE (waitForWrite (controller));
    }

    /** The screen point over a composition point. */
    juce::Point<int> at (int x, int y) const { return onScreen (*preview, { x, y }); }

    StepSlices step() { return controller.getStep (controller.currentSequence, controller.currentStep); }

    /** Presses at the first point, moves through the others, releases. */
    void sweep (std::initializer_list<juce::Point<int>> path)
    {
        auto it = path.begin();
        input::moveTo (*it);
        input::press();

        while (++it != path.end())
            input::moveTo (*it);

        input::release();
    }
};
} // namespace

TEST_F (PreviewGui, PressMoveAndReleaseOnASliceWritesTheStepToDisk)
{
    sweep ({ at (40, 40), at (45, 42) });
    EXPECT_EQ (step(), (StepSlices { A }));
    EXPECT_TRUE (buttonFor (*preview, A)->getToggleState());
    EXPECT_TRUE (diskHolds (controller, { A }));

    // A press and release without movement flips nothing, yet writes the step.
    input::click (at (150, 40));
    EXPECT_EQ (step(), (StepSlices { A }));
    EXPECT_TRUE (controller.dataManager.isTimerRunning());
    EXPECT_TRUE (diskHolds (controller, { A }));
}

TEST_F (PreviewGui, SweepOverAnotherSliceAndBackLeavesTheFirstAsItWas)
{
    // Along y = 40 (above C): A, the gap, B, the gap, A again.
    sweep ({ at (40, 40), at (50, 40), at (110, 40), at (150, 40), at (110, 40), at (60, 40) });
    saveWindowShot (window, "preview-after-sweep");

    EXPECT_FALSE (buttonFor (*preview, A)->getToggleState());
    EXPECT_TRUE (buttonFor (*preview, B)->getToggleState());
    EXPECT_EQ (step(), (StepSlices { B }));
    EXPECT_TRUE (diskHolds (controller, { B }));
}

TEST_F (PreviewGui, ReleasingOutsideTheWindowCompletesTheEdit)
{
    const auto outside = window.getScreenBounds().getBottomRight() + juce::Point<int> (60, 20);
    sweep ({ at (40, 40), at (45, 40), at (150, 40), outside });

    EXPECT_EQ (step(), (StepSlices { A, B }));
    EXPECT_TRUE (diskHolds (controller, { A, B }));
}

TEST_F (PreviewGui, WhereSlicesOverlapTheEarlierTakesThePressAndTheSweep)
{
    // Pressed in A's and C's overlap: A flips, C does not.
    sweep ({ at (80, 80), at (85, 85) });
    EXPECT_EQ (step(), (StepSlices { A }));

    // From B into the overlap: A flips back, C is still untouched; below A
    // only C is left to flip.
    sweep ({ at (150, 40), at (155, 45), at (80, 80), at (80, 120) });
    EXPECT_EQ (step(), (StepSlices { B, C }));
    EXPECT_TRUE (diskHolds (controller, { B, C }));
}

TEST_F (PreviewGui, LassoInTheZoomPortEditsTheStepAndAltShowsGhosts)
{
    controller.setCurrentStep ({ B });

    // From the gap above A and B down to the left: over A and C.
    input::keyDown ("shift");
    sweep ({ at (110, 5), at (70, 60), at (30, 110) });
    input::keyUp ("shift");
    EXPECT_EQ (step(), (StepSlices { B, A, C }));
    EXPECT_TRUE (diskHolds (controller, { B, A, C }));

    // Alt over the ghost, starting right of it: it is shown, the step stays.
    input::keyDown ("alt");
    sweep ({ at (330, 10), at (300, 40), at (260, 50) });
    input::keyUp ("alt");
    EXPECT_FALSE (buttonFor (*preview, G)->ghost);
    EXPECT_EQ (step(), (StepSlices { B, A, C }));

    // Now it takes a press like any slice.
    sweep ({ at (250, 40), at (252, 42) });
    EXPECT_EQ (step(), (StepSlices { A, B, C, G }));
}

//==============================================================================
TEST (PreviewThinSlicesGui, AOnePixelStripAndASinglePixelTakeTheRealMouseZoomedIn)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    constexpr juce::int64 strip = 1, pixel = 2;
    PreviewWindow w;
    ASSERT_TRUE (w.show ({ rectangleSlice (strip, { 100, 900, 800, 1 }), rectangleSlice (pixel, { 490, 880, 1, 1 }) }));

    // Zoomed to 619 % about the strip, as a user zooms in to reach it.
    w.zoomTo (6.19f, { 500.0f, 900.5f });
    ASSERT_NEAR (w.zoomport.getScale(), 6.19f, 1e-3);

    const auto screenAt = [&] (float x, float y) { return w.preview->localPointToGlobal (juce::Point<float> (x, y)).roundToInt(); };
    const auto away = w.window.getScreenBounds().getBottomRight() + juce::Point<int> (20, 20);

    // Pressed on the strip where it is drawn and swept along it.
    input::moveTo (screenAt (480.0f, 900.5f));
    input::press();
    input::moveTo (screenAt (490.0f, 900.5f));
    input::moveTo (screenAt (520.0f, 900.5f));
    input::release();
    EXPECT_EQ (w.controller.getStep (0, 0), (StepSlices { strip }));
    EXPECT_TRUE (diskHolds (w.controller, { strip }));

    // The single pixel, pressed and moved a little inside it.
    input::moveTo (screenAt (490.5f, 880.5f));
    input::press();
    input::moveTo (screenAt (490.5f, 880.5f) + juce::Point<int> (1, 1));
    input::release();
    EXPECT_EQ (w.controller.getStep (0, 0), (StepSlices { strip, pixel }));
    EXPECT_TRUE (counted (w.controller, Achievements::PixelHunter));
    EXPECT_TRUE (diskHolds (w.controller, { strip, pixel }));

    input::moveTo (away);
    saveWindowShot (w.window, "preview-thin-slices-zoomed");
}

TEST (PreviewThinSlicesGui, AtAHighZoomAStripTakesNoPressVisiblyBesideIt)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    constexpr juce::int64 strip = 1;
    PreviewWindow w;
    ASSERT_TRUE (w.show ({ rectangleSlice (strip, { 100, 900, 800, 1 }) }));

    // At 9220 % the strip is 92 pixels of the view high.
    w.zoomTo (92.2f, { 500.0f, 900.5f });
    ASSERT_NEAR (w.zoomport.getScale(), 92.2f, 0.1f);

    const auto x = w.preview->localPointToGlobal (juce::Point<float> (500.0f, 900.0f)).roundToInt().x;
    const auto top = w.preview->localPointToGlobal (juce::Point<float> (500.0f, 900.0f)).y;
    const auto bottom = w.preview->localPointToGlobal (juce::Point<float> (500.0f, 901.0f)).y;

    // Ten pixels above and below it, where nothing is drawn: no slice.
    pressAndNudge ({ x, juce::roundToInt (top) - 10 });
    pressAndNudge ({ x, juce::roundToInt (bottom) + 10 });
    EXPECT_EQ (w.controller.getStep (0, 0), StepSlices()) << "a press beside the strip took it";

    // Ten pixels inside its top edge: the strip.
    pressAndNudge ({ x, juce::roundToInt (top) + 10 });
    EXPECT_EQ (w.controller.getStep (0, 0), (StepSlices { strip }));
    EXPECT_TRUE (diskHolds (w.controller, { strip }));
}

TEST (PreviewThinSlicesGui, AtAHighZoomTheSeamBetweenTwoSlicesTakesNeither)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    // Two halves side by side; each fill is drawn half a pixel of the
    // composition in from the outline they share.
    constexpr juce::int64 left = 1, right = 2;
    PreviewWindow w;
    ASSERT_TRUE (w.show ({ rectangleSlice (left, { 0, 0, 500, 1000 }), rectangleSlice (right, { 500, 0, 500, 1000 }) }));

    // At 9220 % the seam is drawn 92 pixels of the view wide, empty.
    w.zoomTo (92.2f, { 500.0f, 500.0f });
    ASSERT_NEAR (w.zoomport.getScale(), 92.2f, 0.1f);
    const auto seam = w.preview->localPointToGlobal (juce::Point<float> (500.0f, 500.0f)).roundToInt();

    // Twenty pixels either side of the outline, inside the empty seam: neither.
    pressAndNudge (seam - juce::Point<int> (20, 0));
    pressAndNudge (seam + juce::Point<int> (20, 0));
    EXPECT_EQ (w.controller.getStep (0, 0), StepSlices()) << "a press in the seam took a slice";

    // Sixty pixels either side, on the fills: each half.
    pressAndNudge (seam - juce::Point<int> (60, 0));
    pressAndNudge (seam + juce::Point<int> (60, 0));
    EXPECT_EQ (w.controller.getStep (0, 0), (StepSlices { left, right }));
    EXPECT_TRUE (diskHolds (w.controller, { left, right }));
}

//==============================================================================
TEST (PreviewRealSetupGui, TwoFacesPresetImportedIntoTheWindow)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    KINTRA_SKIP_WITHOUT_REALWORLD();
    installTwoFacesPreset();

    PreviewWindow w (960, 600);
    ASSERT_TRUE (w.window.open());
    w.controller.loadSettings(); // after registration, as the window does

    auto* preview = w.preview;
    ASSERT_EQ (preview->sliceButtons.size(), 38);
    EXPECT_EQ (preview->getBounds(), juce::Rectangle<int> (0, 0, 1920, 1080));
    const auto away = w.window.getScreenBounds().getBottomRight() + juce::Point<int> (20, 20);
    input::moveTo (away);
    saveWindowShot (w.window, "preview-2-faces-imported", 400);
    // The final screen's first slice covers the whole canvas and, being
    // earliest, lies on top of the face. Hidden as the stage browser would
    // hide them, the full-canvas slices leave dashed outlines at the edge.
    for (auto* b : preview->sliceButtons)
        if (b->isVisible() && ! b->ghost && b->getPathBounds().getWidth() >= 1900.0f)
            w.controller.sliceToggled (b->slice.uniqueId, false, false);

    juce::StringArray shown;
    for (auto* b : preview->sliceButtons)
        if (b->isVisible() && ! b->ghost)
            shown.add (b->getName());

    EXPECT_EQ (shown.joinIntoString (","), "Right Eye,Left Eye,Head Front,Head Back")
        << "the final screen's face; its eyes, first in the document, lie on top";

    // A sweep from one eye straight to the other (one pointer movement, so
    // the head between them is never entered): both eyes go on.
    const auto named = [&] (const juce::String& name) -> SliceButton*
    {
        for (auto* b : preview->sliceButtons)
            if (b->getName() == name && b->isVisible() && ! b->ghost)
                return b;
        return nullptr;
    };
    auto* leftEye = named ("Left Eye");
    auto* rightEye = named ("Right Eye");
    ASSERT_TRUE (leftEye != nullptr && rightEye != nullptr);
    const auto centreOf = [&] (SliceButton* b) { return onScreen (*preview, b->getPathBounds().getCentre().roundToInt()); };

    input::moveTo (centreOf (leftEye));
    input::press();
    input::moveTo (centreOf (leftEye) + juce::Point<int> (1, 0));
    input::moveTo (centreOf (rightEye));
    input::release();

    const StepSlices expected { rightEye->slice.uniqueId, leftEye->slice.uniqueId };
    EXPECT_EQ (w.controller.getStep (0, 0), expected);
    EXPECT_TRUE (diskHolds (w.controller, expected));

    input::moveTo (away);
    const auto shot = saveWindowShot (w.window, "preview-2-faces", 400);
    EXPECT_TRUE (shot.existsAsFile());
}
