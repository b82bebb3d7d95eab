// The zoom port's arithmetic and the canvas's growth, without a window.
// Interaction with real input events is in ZoomportGui.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/ZoomportFixtures.h"

using namespace kintra::test;

namespace
{
// Runs with no window. showCanvas fits a 600 × 500 canvas into an 800 × 500 zoom port, and every
// scale reported by the callback is collected.
class ZoomportTest : public ::testing::Test, protected CanvasInZoomport
{
protected:
    void SetUp() override
    {
        showCanvas ({ 0, 0, 800, 500 });
        zoomport.onZoomChanged = [this] (float s) { reported.add (s); };
    }

    // Builds a mouse event from the main mouse source, with position and mouse-down position at
    // the origin, no modifiers, one click and no drag. The zoom port is both the event's component
    // and its origin. Handlers are called with it directly.
    juce::MouseEvent event()
    {
        const auto& source = juce::Desktop::getInstance().getMainMouseSource();
        return { source, {}, {}, juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation, 0.0f, 0.0f,
                 &zoomport, &zoomport, juce::Time::getCurrentTime(), {},
                 juce::Time::getCurrentTime(), 1, false };
    }

    // Sends wheel details straight to mouseWheelMove. All fields start at zero, so only the two
    // deltas given here are set.
    void wheel (float deltaY, float deltaX = 0.0f)
    {
        juce::MouseWheelDetails details {};
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        zoomport.mouseWheelMove (event(), details);
    }

    juce::Array<float> reported;
};
} // namespace

// 600 × 500 fits 500 high at scale 1. Centring across 800 leaves (800 − 600) / 2 = 100 on each
// side.
TEST_F (ZoomportTest, ContentIsFittedAndCentredWhenSet)
{
    EXPECT_EQ (canvas->getBounds(), juce::Rectangle<int> (100, 0, 600, 500));
    EXPECT_FLOAT_EQ (zoomport.getScale(), 1.0f);
}

TEST_F (ZoomportTest, WheelFactorIsClampedToHalfAndOneAndAHalf)
{
    struct Case { float delta; float sideways; float factor; };

    // The expected factor is 1 + delta kept within 0.5 and 1.5: 2 gives 1.5, −2 gives 0.5, 0.2
    // gives 1.2, −0.3 gives 0.7. A purely sideways wheel (deltaY 0) leaves the scale unchanged.
    for (auto c : { Case { 2.0f, 0.0f, 1.5f }, Case { -2.0f, 0.0f, 0.5f }, Case { 0.2f, 0.0f, 1.2f },
                    Case { -0.3f, 0.0f, 0.7f }, Case { 0.0f, 1.0f, 1.0f } })
    {
        // Refits before each case, and the ratio is taken against the scale read afterwards.
        zoomport.resetView (1.0f);
        const auto before = zoomport.getScale();
        wheel (c.delta, c.sideways);
        EXPECT_NEAR (zoomport.getScale() / before, c.factor, 1e-5) << "delta " << c.delta;
    }
}

// Linux has no trackpad magnification event; the handler stays for the
// platforms that send one, and takes the factor as it comes.
TEST_F (ZoomportTest, PinchZoomsByTheUnclampedFactor)
{
    // 3 and then 0.1 multiply to 0.3, well below the wheel's floor of 0.5. Both calls count as
    // zoom steps.
    zoomport.mouseMagnify (event(), 3.0f);
    EXPECT_FLOAT_EQ (zoomport.getScale(), 3.0f);
    zoomport.mouseMagnify (event(), 0.1f);
    EXPECT_FLOAT_EQ (zoomport.getScale(), 0.3f);
    EXPECT_EQ (canvas->zoomSteps, 2);
}

TEST_F (ZoomportTest, StepBeyondMaximumScaleIsRefusedWhole)
{
    zoomport.zoomOnPoint (1000.0f, { 400.0f, 250.0f });
    EXPECT_FLOAT_EQ (zoomport.getScale(), 1000.0f) << "a step to exactly 1000 is accepted";
    ASSERT_EQ (canvas->zoomSteps, 1);

    const auto before = canvas->getTransform();
    // 1000 × 1.001 is 1001, above the maximum, so transform, steps and reports must all stay as
    // they are.
    zoomport.zoomOnPoint (1.001f, { 10.0f, 10.0f });

    EXPECT_EQ (canvas->getTransform(), before);
    EXPECT_EQ (canvas->zoomSteps, 1);
    EXPECT_EQ (reported.size(), 1);
}

// Eighty halvings bring the scale to 2^-80 ≈ 8.3e-25, and each one still counts as a step. In the
// next hundred some steps are refused, but the scale stays above 0 and doubling it still works.
TEST_F (ZoomportTest, ZoomingOutHasNoLimitUntilTheScaleWouldReachZero)
{
    for (int i = 0; i < 80; ++i)
        zoomport.zoomOnPoint (0.5f, { 400.0f, 250.0f });

    // Read so that it does not underflow, where the float determinant is 0.
    EXPECT_NEAR (zoomport.getScale() / std::pow (0.5f, 80.0f), 1.0f, 1e-5f);
    EXPECT_EQ (canvas->zoomSteps, 80);

    // Far enough out the matrix itself would reach 0: those steps are refused.
    for (int i = 0; i < 100; ++i)
        zoomport.zoomOnPoint (0.5f, { 400.0f, 250.0f });

    EXPECT_GT (zoomport.getScale(), 0.0f);
    EXPECT_LT (canvas->zoomSteps, 180);

    zoomport.zoomOnPoint (2.0f, { 400.0f, 250.0f });
    EXPECT_GT (zoomport.getScale(), 0.0f) << "and it zooms back in";
}

TEST_F (ZoomportTest, StepsThatWouldLoseTheViewAreRefusedWhole)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();
    struct Case { float factor; juce::Point<float> point; const char* what; };

    // All cases run against one canvas. None may be accepted, so the step count and the report
    // list stay at zero throughout.
    for (const auto& c : { Case { nan, { 400.0f, 250.0f }, "NaN" },
                           Case { inf, { 400.0f, 250.0f }, "infinity (a long run of typed digits)" },
                           Case { -inf, { 400.0f, 250.0f }, "minus infinity" },
                           Case { 0.0f, { 400.0f, 250.0f }, "0" },
                           Case { -2.0f, { 400.0f, 250.0f }, "negative: a mirrored view" },
                           Case { 1.0e30f, { 400.0f, 250.0f }, "far above the maximum" },
                           Case { 2.0f, { nan, 250.0f }, "a NaN pivot" },
                           Case { 10.0f, { 1.0e38f, 1.0e38f }, "a pivot whose transform overflows" } })
    {
        const auto before = canvas->getTransform();
        zoomport.zoomOnPoint (c.factor, c.point);

        EXPECT_EQ (canvas->getTransform(), before) << c.what;
        EXPECT_EQ (canvas->zoomSteps, 0) << c.what;
        EXPECT_TRUE (reported.isEmpty()) << c.what;
    }
}

// The canvas sits at (100, 0), so the pivot (230, 140) is content point (130, 140). After a ×3
// zoom, that content point must map to the same place as before.
TEST_F (ZoomportTest, ZoomKeepsThePivotInPlace)
{
    const juce::Point<float> pivot { 230.0f, 140.0f };
    const auto contentPoint = pivot - canvas->getPosition().toFloat();
    const auto before = pivot.transformedBy (canvas->getTransform());

    zoomport.zoomOnPoint (3.0f, pivot);

    const auto after = (contentPoint + canvas->getPosition().toFloat()).transformedBy (canvas->getTransform());
    EXPECT_NEAR (after.x, before.x, 1e-3);
    EXPECT_NEAR (after.y, before.y, 1e-3);
    EXPECT_FLOAT_EQ (zoomport.getScale(), 3.0f);
}

// Deep in, one content pixel is hundreds of screen pixels: the point under
// the pointer must be found to a fraction of a content pixel, or every wheel
// notch throws the view sideways.
TEST_F (ZoomportTest, ZoomAboutAScreenPositionKeepsItsPointAtHighZoom)
{
    // At scale 400 one content pixel covers 400 screen pixels, so a pivot error of even 1/400 of a
    // content pixel would move the point under the pointer by one screen pixel.
    zoomport.zoomOnPoint (400.0f, { 401.0f, 251.0f });

    for (const juce::Point<float> pointer : { juce::Point<float> (437.0f, 263.0f), juce::Point<float> (95.0f, 480.0f) })
    {
        const auto under = canvas->getLocalPoint (nullptr, pointer);

        // A zoom in by 1.2 and then out by 0.9 about the same pointer, through
        // pivotForScreenPosition both times. This ends at scale 400 × 1.08 = 432.
        zoomport.zoomOnPoint (1.2f, zoomport.pivotForScreenPosition (pointer));
        zoomport.zoomOnPoint (0.9f, zoomport.pivotForScreenPosition (pointer));

        const auto after = canvas->localPointToGlobal (under);
        EXPECT_NEAR (after.x, pointer.x, 1.0f);
        EXPECT_NEAR (after.y, pointer.y, 1.0f);
    }
}

// Zooms to 4, then resizes. The refit gives 0.75 × 1200 / 600 = 1.5 and centres the canvas at
// (600, 350). It reports exactly once, but the zoom-step count stays at 1.
TEST_F (ZoomportTest, ResizeRefitsAndDiscardsTheUsersZoom)
{
    zoomport.zoomOnPoint (4.0f, { 300.0f, 100.0f });
    reported.clear();

    zoomport.setSize (1200, 700);

    EXPECT_FLOAT_EQ (zoomport.getScale(), 0.75f * 1200.0f / 600.0f);
    EXPECT_EQ (canvas->getBounds().getCentre(), juce::Point<int> (600, 350));
    ASSERT_EQ (reported.size(), 1);
    EXPECT_FLOAT_EQ (reported[0], 1.5f);
    EXPECT_EQ (canvas->zoomSteps, 1) << "a refit is not a zoom step";
}

TEST_F (ZoomportTest, AFitHoldsForTheContentsChangesOfTheSameRound)
{
    // Right after the fit the canvas grows (a second child reaching further):
    // the view fits and centres the grown canvas.
    second->setBounds (250, 150, 550, 350);
    // The union grows to 800 × 500, so the canvas is 1000 wide with its margins, and the fit
    // becomes 0.75 × 800 / 1000 = 0.6.
    EXPECT_EQ (canvas->getWidth(), 1000);
    EXPECT_FLOAT_EQ (zoomport.getScale(), 0.75f * 800.0f / 1000.0f);
    EXPECT_EQ (canvas->getBounds().getCentre(), juce::Point<int> (400, 250));

    // Zooming in the same round keeps the user's zoom: only the extent counts.
    zoomport.zoomOnPoint (2.0f, { 400.0f, 250.0f });
    // 0.6 × 2 = 1.2: the user's zoom still counts after the extent has changed.
    EXPECT_FLOAT_EQ (zoomport.getScale(), 1.2f);

    // Once the message loop has run, a growing canvas leaves the view alone.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    const auto transform = canvas->getTransform();
    second->setBounds (250, 150, 950, 350);
    // The union is now 1200 wide, so the canvas is 1400, and the transform must not change.
    EXPECT_EQ (canvas->getWidth(), 1400);
    EXPECT_EQ (canvas->getTransform(), transform);
}

// A content that is 0 wide or 0 high must keep its position (3, 4) and its scale-2 transform. Each
// case uses its own zoom port.
TEST_F (ZoomportTest, ResetViewLeavesAnEmptyContentAlone)
{
    for (auto size : { juce::Point<int> (0, 50), juce::Point<int> (50, 0) })
    {
        ZoomportComponent port;
        port.setBounds (0, 0, 800, 500);
        auto* content = new ZoomableComponent();
        content->setBounds (3, 4, size.x, size.y);
        port.setContent (content);
        content->setTransform (juce::AffineTransform::scale (2.0f));

        port.resetView (1.0f);

        EXPECT_EQ (content->getPosition(), juce::Point<int> (3, 4));
        EXPECT_EQ (content->getTransform(), juce::AffineTransform::scale (2.0f));
    }
}

// While panning, the content takes no clicks, either for itself or for its children. Afterwards it
// gets back its own setting, which is true for itself and false for its children. A repeated
// setPanning(false) still calls back.
TEST_F (ZoomportTest, PanModeTakesClicksFromTheContentAndGivesTheOwnSettingsBack)
{
    ZoomportComponent port;
    auto* content = new ZoomableComponent();
    content->setSize (100, 100);
    content->setInterceptsMouseClicks (true, false);
    port.setContent (content);

    juce::Array<bool> told;
    port.onPanningChanged = [&] (bool on) { told.add (on); };

    port.setPanning (true);
    bool self = true, children = true;
    content->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    port.setPanning (false);
    content->getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_FALSE (children);

    port.setPanning (false);
    EXPECT_EQ (told, (juce::Array<bool> { true, false, false })) << "an unchanged state still notifies";
}

//==============================================================================
TEST (CanvasContainerTest, KeepsAMarginAroundTheUnionOfItsChildren)
{
    // The margin is 100: the union's (50, 40) becomes (−50, −60), and its 300 × 220 becomes 500 ×
    // 420. The child that is 0 wide is left out of the union, even at (−500, −500). Every child is
    // shifted by 100 − 50 = 50 and 100 − 40 = 60.
    CanvasContainer canvas;
    auto* a = new juce::Component();
    auto* b = new juce::Component();
    auto* empty = new juce::Component();
    a->setBounds (50, 40, 100, 100);
    b->setBounds (300, 200, 50, 60);
    empty->setBounds (-500, -500, 0, 10);
    canvas.addAndMakeVisible (empty);
    canvas.addAndMakeVisible (a);
    canvas.addAndMakeVisible (b);

    // Union (50, 40)-(350, 260), 300 x 220.
    EXPECT_EQ (canvas.getBounds(), juce::Rectangle<int> (-50, -60, 500, 420));
    EXPECT_EQ (canvas.lastUnionSize, juce::Point<int> (300, 220));

    for (auto* child : { a, b, empty })
        EXPECT_EQ (child->getTransform(), juce::AffineTransform::translation (50.0f, 60.0f));

    EXPECT_EQ (a->getBoundsInParent(), juce::Rectangle<int> (100, 100, 100, 100));
    EXPECT_EQ (a->getBounds(), juce::Rectangle<int> (50, 40, 100, 100)) << "children keep their own bounds";
}

TEST (CanvasContainerTest, MovingAChildWithoutChangingTheUnionSizeChangesNothing)
{
    // Moving a child keeps the union at 100 × 80, so neither the bounds nor the (100, 100) shift
    // is worked out again. Resizing the child to 120 × 80 works them out from the union's top-left
    // at (30, 30): the shift becomes 100 − 30 = 70, and the bounds become (−70, −70, 320, 280).
    CanvasContainer canvas;
    auto* a = new juce::Component();
    a->setBounds (0, 0, 100, 80);
    canvas.addAndMakeVisible (a);
    const auto bounds = canvas.getBounds();

    a->setTopLeftPosition (30, 30);

    EXPECT_EQ (canvas.getBounds(), bounds);
    EXPECT_EQ (a->getTransform(), juce::AffineTransform::translation (100.0f, 100.0f));

    a->setSize (120, 80);
    EXPECT_EQ (canvas.getBounds(), juce::Rectangle<int> (-70, -70, 320, 280));
    EXPECT_EQ (a->getTransform(), juce::AffineTransform::translation (70.0f, 70.0f));
}

TEST (CanvasContainerTest, ChildrenStayWhereTheCanvasWasPutWhenTheirUnionChanges)
{
    // The preview and a grid reaching past it on every side, in a canvas the
    // zoom port's fit has centred somewhere else than the canvas put itself.
    CanvasContainer canvas;
    auto* preview = new juce::Component();
    auto* grid = new juce::Component();
    preview->setBounds (0, 0, 1920, 1080);
    grid->setBounds (-26, -26, 1972, 1132);
    canvas.addAndMakeVisible (preview);
    canvas.addAndMakeVisible (grid);
    canvas.setTopLeftPosition (-606, -378);

    // Adds the canvas position to the child's bounds in its parent, which include the child's
    // translation. This gives where the child ends up in the space the canvas was placed in.
    const auto placeOf = [&canvas] (const juce::Component* c) { return canvas.getPosition() + c->getBoundsInParent().getPosition(); };
    const auto placed = placeOf (preview);

    using R = juce::Rectangle<int>;

    // The grid is shrunk, moved down, grown beyond the preview on every side, and finally placed
    // inside it, where the union is the preview alone. In every case the preview's place must not
    // move, and the union must sit 100 in from each edge.
    for (const auto& bounds : { R (-26, -2, 1972, 1108), R (-26, 188, 1972, 918), R (-326, -300, 2400, 1500), R (100, 100, 10, 10) })
    {
        grid->setBounds (bounds);
        EXPECT_EQ (placeOf (preview).toString(), placed.toString()) << bounds.toString();
        EXPECT_EQ (placeOf (grid).toString(), (placed + bounds.getPosition()).toString()) << bounds.toString();

        const auto unionInCanvas = preview->getBoundsInParent().getUnion (grid->getBoundsInParent());
        EXPECT_EQ (unionInCanvas.getPosition(), juce::Point<int> (100, 100)) << "the margin stays";
        EXPECT_EQ (canvas.getLocalBounds().reduced (100), unionInCanvas);
    }
}

// The canvas takes no clicks itself but lets its children take them. A child added to it is
// deleted when the canvas goes out of scope, which the SafePointer shows by turning null.
TEST (CanvasContainerTest, OwnsItsChildrenAndTakesNoClicksItself)
{
    juce::Component::SafePointer<juce::Component> child;

    {
        CanvasContainer canvas;
        bool self = true, children = false;
        canvas.getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self);
        EXPECT_TRUE (children);

        child = new juce::Component();
        canvas.addAndMakeVisible (child.getComponent());
    }

    EXPECT_EQ (child.getComponent(), nullptr);
}
