// The zoom port in a real window, driven with real wheel, key and mouse
// events through the X server.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "toolkit/NoKeyViewport.h"
#include "toolkit/WidgetHarness.h"
#include "toolkit/ZoomportFixtures.h"

using namespace kintra::test;

namespace
{
class ZoomportGui : public ::testing::Test, protected CanvasInZoomport
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        window.addAndMakeVisible (zoomport);
        showCanvas (window.getLocalBounds());
        zoomport.addMouseActionFollower (&follower);
        zoomport.onZoomChanged = [this] (float s) { reported.add (s); };
        window.addKeyListener (&zoomport);

        ASSERT_TRUE (window.open());
    }

    void TearDown() override
    {
        window.removeKeyListener (&zoomport);
    }

    /** The content point under a screen point. */
    juce::Point<float> contentPointAt (juce::Point<int> screen) const
    {
        return canvas->getLocalPoint (nullptr, screen.toFloat());
    }

    juce::Point<int> screenOf (juce::Point<int> zoomportLocal) const
    {
        return onScreen (zoomport, zoomportLocal);
    }

    HarnessWindow window { 800, 500 };
    RecordingFollower follower;
    juce::Array<float> reported;
};

constexpr float notch = 50.0f / 256.0f; // the framework's wheel delta per notch on X11
} // namespace

// Scale and content point are read back after each step, so the wheel's effect is measured through
// the whole event path. The content point under the pointer is taken once and checked after every
// step.
TEST_F (ZoomportGui, WheelZoomsAboutThePointer)
{
    saveWindowShot (window, "zoomport-at-rest");

    // Fixed at one screen point across all three notches, so any drift of the zoom centre would
    // add up and show in the checks below.
    const auto pointer = screenOf ({ 330, 120 });
    input::moveTo (pointer);
    const auto under = contentPointAt (pointer);

    // One notch up multiplies the scale by 1 + 50/256, giving 1.1953.
    input::wheel (1);
    EXPECT_NEAR (zoomport.getScale(), 1.0f + notch, 1e-4);
    EXPECT_NEAR (contentPointAt (pointer).x, under.x, 1.0);
    EXPECT_NEAR (contentPointAt (pointer).y, under.y, 1.0);

    // Two notches down multiply by 0.8047 twice: 1.1953 × 0.8047 × 0.8047 ≈ 0.774. The wider 1.5
    // px tolerance allows for the rounding of three steps in a row.
    input::wheel (-2);
    EXPECT_NEAR (zoomport.getScale(), (1.0f + notch) * (1.0f - notch) * (1.0f - notch), 1e-4);
    EXPECT_NEAR (contentPointAt (pointer).x, under.x, 1.5);
    EXPECT_NEAR (contentPointAt (pointer).y, under.y, 1.5);

    // One step up and two down count as three steps, both on the canvas and in the callback. The
    // last scale reported must match the one now in use.
    EXPECT_EQ (canvas->zoomSteps, 3);
    ASSERT_EQ (reported.size(), 3);
    EXPECT_FLOAT_EQ (reported.getLast(), zoomport.getScale());

    // Over a slice the wheel still zooms: the slice hands it on.
    const auto overSlice = centreOnScreen (*first);
    // The pointer now rests over the first block, so the wheel event lands on a slice rather than
    // on the zoom port's own area.
    input::moveTo (overSlice);
    const auto before = zoomport.getScale();
    input::wheel (1);
    EXPECT_NEAR (zoomport.getScale(), before * (1.0f + notch), 1e-4);
    saveWindowShot (window, "zoomport-zoomed");
}

// Only ctrl with equal or minus changes the scale: equal multiplies it by 1.1 and minus by 0.9.
// Each of the other cases (no ctrl, ctrl with shift, alt) must leave it unchanged. Either way, the
// key must also reach the window exactly once.
TEST_F (ZoomportGui, CommandKeysZoomAboutThePointerAndAreNotConsumed)
{
    struct Case { const char* keys; float factor; };
    const Case cases[] = { { "ctrl+equal", 1.1f }, { "ctrl+minus", 0.9f },
                           { "equal", 1.0f }, { "minus", 1.0f },
                           { "ctrl+shift+equal", 1.0f }, { "alt+equal", 1.0f } };

    const auto pointer = screenOf ({ 500, 300 });
    input::moveTo (pointer);

    for (const auto& c : cases)
    {
        // The baseline is taken again for each case, because the scale carries over from the case
        // before.
        const auto under = contentPointAt (pointer);
        const auto before = zoomport.getScale();
        const auto keysBefore = window.keysReceived.size();

        input::key (c.keys);

        EXPECT_NEAR (zoomport.getScale() / before, c.factor, 1e-4) << c.keys;
        EXPECT_NEAR (contentPointAt (pointer).x, under.x, 1.0) << c.keys;
        EXPECT_NEAR (contentPointAt (pointer).y, under.y, 1.0) << c.keys;
        EXPECT_EQ (window.keysReceived.size(), keysBefore + 1) << c.keys << " must reach the window";
    }
}

// Starting at 950, a ctrl+equal step would give 1045, which is above the maximum of 1000. The
// whole step is refused: the transform, the step count and the report count all stay as they were.
// After that, ctrl+minus still works and gives 950 × 0.9 = 855.
TEST_F (ZoomportGui, KeyStepAboveTheMaximumScaleIsRefused)
{
    const auto pointer = screenOf ({ 400, 250 });
    input::moveTo (pointer);
    // The pivot is the content point under the pointer plus the canvas's position, the same form
    // ZoomportTest builds by hand.
    zoomport.zoomOnPoint (950.0f, canvas->getPosition().toFloat() + contentPointAt (pointer));
    const auto transform = canvas->getTransform();
    const auto steps = canvas->zoomSteps;
    const auto reports = reported.size();

    input::key ("ctrl+equal");

    EXPECT_EQ (canvas->getTransform(), transform);
    EXPECT_EQ (canvas->zoomSteps, steps);
    EXPECT_EQ (reported.size(), reports);

    input::key ("ctrl+minus");
    EXPECT_NEAR (zoomport.getScale(), 855.0f, 0.05f);
}

// Panning must start on space down and end on space up. A press while panning must pull the
// content along instead of reaching a slice or drawing a lasso.
TEST_F (ZoomportGui, SpaceBarPansWhileHeldAndTheContentFollowsThePointer)
{
    zoomport.zoomOnPoint (2.0f, { 400.0f, 250.0f });
    juce::Array<bool> panning;
    // Records each notification, so the test can check for exactly one on and one off.
    zoomport.onPanningChanged = [&] (bool on) { panning.add (on); };

    input::keyDown ("space");
    ASSERT_TRUE (zoomport.isPanning());

    // While panning a press on a slice goes to the zoom port, not the slice.
    // The last movement is too small to glide.
    const auto start = centreOnScreen (*first);
    const auto grabbed = contentPointAt (start);
    input::moveTo (start);
    input::press();
    // The last move is only (-2, 2), too small to glide, so the content should stay where the drag
    // left it.
    input::moveTo (start + juce::Point<int> (-60, 30));
    input::moveTo (start + juce::Point<int> (-118, 58));
    input::moveTo (start + juce::Point<int> (-120, 60));

    EXPECT_EQ (first->presses, 0);
    // The content point first grabbed must still lie under the pointer, after a total movement of
    // (-120, 60).
    const auto underNow = contentPointAt (start + juce::Point<int> (-120, 60));
    EXPECT_NEAR (underNow.x, grabbed.x, 1.0);
    EXPECT_NEAR (underNow.y, grabbed.y, 1.0);
    input::release();
    // Waits for the zoom port's timer to stop, so any glide is over before the checks that follow.
    EXPECT_TRUE (pumpUntil ([this] { return ! zoomport.isTimerRunning(); }));
    EXPECT_TRUE (follower.selections.isEmpty());

    input::keyUp ("space");
    EXPECT_FALSE (zoomport.isPanning());
    EXPECT_EQ (panning, (juce::Array<bool> { true, false }));

    input::click (centreOnScreen (*first));
    EXPECT_EQ (first->presses, 1) << "slices take clicks again";
}

// The drag ends with a step of (5, 30). Only the 30 px downward part may go on gliding after
// release; X must stay exactly where release left it.
TEST_F (ZoomportGui, PanReleaseGlidesOnlyAlongAFastLastMovementAndStops)
{
    zoomport.setPanning (true);
    const auto start = screenOf ({ 60, 60 });
    input::moveTo (start);
    input::press();
    input::moveTo (start + juce::Point<int> (40, 0));
    input::moveTo (start + juce::Point<int> (80, 0));
    input::moveTo (start + juce::Point<int> (85, 30)); // last step: 5 px across, 30 px down
    // Read before release, so the difference measured afterwards is the glide alone.
    const auto releasedX = translationX (*canvas);
    const auto releasedY = translationY (*canvas);
    input::release();

    // The 5 s limit gives all 67 decaying ticks time to run out.
    EXPECT_TRUE (pumpUntil ([this] { return ! zoomport.isTimerRunning(); }, 5000)) << "the glide stops";
    EXPECT_FLOAT_EQ (translationX (*canvas), releasedX);
    // 30 px a tick, decaying by 0.95 until below 1 px: 67 ticks, 580.7 px.
    EXPECT_NEAR (translationY (*canvas) - releasedY, 580.7f, 1.0f);

    // A press without movement while panning starts no glide.
    const auto restX = translationX (*canvas);
    const auto restY = translationY (*canvas);
    // A click without movement gives the glide no speed, so neither translation may change and no
    // timer may start.
    input::click (screenOf ({ 100, 100 }));
    pumpFor (200);
    EXPECT_FLOAT_EQ (translationX (*canvas), restX);
    EXPECT_FLOAT_EQ (translationY (*canvas), restY);
    EXPECT_FALSE (zoomport.isTimerRunning());
}

// Two 40 px moves upwards, then release, start a glide. Pressing again while it runs must let it
// continue moving upwards; it then ends by itself after the second release.
TEST_F (ZoomportGui, APressDuringAGlideDoesNotStopIt)
{
    zoomport.setPanning (true);
    const auto start = screenOf ({ 60, 400 });
    input::moveTo (start);
    input::press();
    input::moveTo (start + juce::Point<int> (0, -40));
    input::moveTo (start + juce::Point<int> (0, -80));
    input::release();
    ASSERT_TRUE (zoomport.isTimerRunning());

    input::press();
    const auto y = translationY (*canvas);
    pumpFor (100);
    EXPECT_TRUE (zoomport.isTimerRunning());
    EXPECT_LT (translationY (*canvas), y) << "still gliding upwards while held";
    input::release();
    EXPECT_TRUE (pumpUntil ([this] { return ! zoomport.isTimerRunning(); }, 5000));
}

// Zoomed to scale 2 first, so zoom-port and canvas coordinates differ by a factor of two. The
// followers and the canvas can then be told apart by the area each receives.
TEST_F (ZoomportGui, LassoReachesTheContentInItsOwnCoordinatesAndEveryFollowerInTheZoomPorts)
{
    zoomport.zoomOnPoint (2.0f, { 400.0f, 250.0f });
    juce::Array<juce::String> order;
    // Both extra followers write their tag into one shared log, so the order in which they are
    // told can be checked. The fixture's own follower logs nothing.
    RecordingFollower later { &order, "later" }, last { &order, "last" };
    zoomport.addMouseActionFollower (&later);
    zoomport.addMouseActionFollower (&last);

    // In the gap between the two slices, drawn from bottom right to top left
    // with shift held.
    const juce::Point<int> from { 480, 480 }, to { 420, 30 };
    input::keyDown ("shift");
    input::moveTo (screenOf (from));
    input::press();

    for (int i = 1; i <= 6; ++i)
        input::moveTo (screenOf (from + (to - from) * i / 6));

    saveWindowShot (window, "zoomport-lasso");
    input::release();
    input::keyUp ("shift");

    // The drag runs from (480, 480) to (420, 30); normalised, that is x 420 to 480 and y 30 to
    // 480, which gives 60 × 450.
    const juce::Rectangle<int> expected { 420, 30, 60, 450 };

    ASSERT_EQ (follower.selections.size(), 1);
    EXPECT_EQ (follower.selections[0].source, &zoomport);
    EXPECT_EQ (follower.selections[0].area, expected);
    EXPECT_TRUE (follower.selections[0].mods.isShiftDown());
    EXPECT_EQ (order, (juce::Array<juce::String> { "later", "last" }));
    EXPECT_EQ (last.selections[0].area, expected);

    // The canvas gets the same rectangle in its own coordinates: at scale 2 the width of 60
    // becomes 30. No press may reach either block.
    ASSERT_EQ (canvas->selections.size(), 1);
    EXPECT_EQ (canvas->selections[0].area, canvas->getLocalArea (&zoomport, expected));
    EXPECT_EQ (canvas->selections[0].area.getWidth(), 30) << "half the size at scale 2";
    EXPECT_TRUE (canvas->selections[0].mods.isShiftDown());
    EXPECT_EQ (first->presses + second->presses, 0);

    // The same rectangle drawn the other way round.
    input::drag (screenOf (to), screenOf (from), 5);
    ASSERT_EQ (follower.selections.size(), 2);
    EXPECT_EQ (follower.selections[1].area, expected);
    EXPECT_FALSE (follower.selections[1].mods.isShiftDown());

    // A press and release without movement tells nobody.
    input::click (screenOf ({ 30, 30 }));
    EXPECT_EQ (follower.selections.size(), 2);
    EXPECT_EQ (canvas->selections.size(), 2);
}

// The lasso is found as a TextButton child of the zoom port; if there are several, the last one
// wins.
TEST_F (ZoomportGui, SpaceDuringALassoPansFromThePressAndReleasingItDrawsTheLassoAgain)
{
    const juce::TextButton* lasso = nullptr;

    for (auto* child : zoomport.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            lasso = button;

    ASSERT_NE (lasso, nullptr);

    const juce::Point<int> press { 50, 50 };
    input::moveTo (screenOf (press));
    input::press();
    input::moveTo (screenOf ({ 90, 70 }));
    ASSERT_TRUE (lasso->isVisible());
    const auto x0 = translationX (*canvas);
    const auto y0 = translationY (*canvas);

    input::keyDown ("space");
    input::moveTo (screenOf ({ 100, 80 }));
    EXPECT_FALSE (lasso->isVisible());
    // The press was at (50, 50) and the pointer is now at (100, 80). A pan of (50, 30) shows that
    // the pan counts from the press, not from where space went down.
    EXPECT_NEAR (translationX (*canvas) - x0, 50.0f, 0.01f) << "the whole movement since the press";
    EXPECT_NEAR (translationY (*canvas) - y0, 30.0f, 0.01f);
    saveWindowShot (window, "zoomport-panning");

    input::keyUp ("space");
    input::moveTo (screenOf ({ 120, 90 }));
    EXPECT_TRUE (lasso->isVisible());
    // Drawn again from the original press at (50, 50) to (120, 90), which is 70 × 40. Release then
    // reports a single selection.
    EXPECT_EQ (lasso->getBounds(), juce::Rectangle<int> (50, 50, 70, 40));
    input::release();
    EXPECT_EQ (follower.selections.size(), 1);
}

//==============================================================================
namespace
{
/** A focusable row inside a scrolling viewport, like the step row's buttons. */
class FocusableRow : public juce::Component
{
public:
    // Must be able to take keyboard focus, so the navigation keys go to the row inside the
    // viewport. The colour shows which state it is in.
    FocusableRow() { setWantsKeyboardFocus (true); }
    void paint (juce::Graphics& g) override { g.fillAll (hasKeyboardFocus (false) ? juce::Colours::orange : juce::Colours::grey); }
};

// The key presses that reached the window, and where the viewport was scrolled to in the end.
struct KeyOutcome
{
    juce::Array<juce::KeyPress> reachedWindow;
    juce::Point<int> viewPosition;
};

/** Focuses a row inside a scrolling viewport and presses the navigation keys. */
template <typename ViewportType>
KeyOutcome pressNavigationKeys()
{
    HarnessWindow window { 400, 200 };
    ViewportType viewport;
    FocusableRow row;
    // 1200 × 600 shown through a 300 × 120 view, so the viewport has room to scroll both across
    // and down.
    row.setSize (1200, 600);
    // With false, the viewport does not delete the row, which is a local of this function.
    viewport.setViewedComponent (&row, false);
    viewport.setBounds (20, 20, 300, 120);
    window.addAndMakeVisible (viewport);

    // On failure, an empty outcome is returned; the callers' checks on its size and position then
    // fail.
    if (! window.open())
        return {};

    for (auto* key : { "Down", "Right", "Page_Down", "Up", "Left" })
    {
        // Focus is given before every key, so each press starts from the row.
        if (! giveFocusTo (row))
            return {};

        input::key (key);
    }

    return { window.keysReceived, viewport.getViewPosition() };
}
} // namespace

// All five keys must reach the window: Down first, Page_Down third. The view must stay at the
// origin.
TEST (NoKeyViewportGui, ArrowAndPageKeysPassThroughToTheWindow)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    const auto outcome = pressNavigationKeys<NoKeyViewport>();
    ASSERT_EQ (outcome.reachedWindow.size(), 5) << "the row must have had the focus";
    EXPECT_EQ (outcome.reachedWindow[0].getKeyCode(), juce::KeyPress::downKey);
    EXPECT_EQ (outcome.reachedWindow[2].getKeyCode(), juce::KeyPress::pageDownKey);
    EXPECT_EQ (outcome.viewPosition, juce::Point<int>());
}

// The control case: the framework's own viewport scrolls with these keys and
// keeps them.
TEST (NoKeyViewportGui, TheFrameworksViewportWouldUseThem)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    // juce::Viewport should scroll and keep at least one of the five keys to itself.
    const auto outcome = pressNavigationKeys<juce::Viewport>();
    EXPECT_NE (outcome.viewPosition, juce::Point<int>());
    EXPECT_LT (outcome.reachedWindow.size(), 5);
}
