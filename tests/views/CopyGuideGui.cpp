// The copy guide over the step row in a real window, driven with the real
// mouse, while something else rebuilds the row under the pointer.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "toolkit/Colors.h"
#include "toolkit/WidgetHarness.h"
#include "views/SequencerSupport.h"

using namespace kintra::test;

TEST (CopyGuideGui, ARebuildOfTheRowDuringACopyDragClearsTheGuide)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    HarnessWindow window { 1100, 300 };
    window.background = Colors::Greyscale::base;
    BarOnParent b (window, { 50, 150, 1000, 100 });
    ASSERT_TRUE (window.open());

    const StepSlices source { 101, 102 };
    b.controller.setStep (0, 2, source);
    b.controller.save();

    auto& bar = b.bar;
    input::moveTo (centreOnScreen (b.step (2)));
    input::press();
    input::moveTo (centreOnScreen (b.step (4)));
    input::moveTo (centreOnScreen (b.step (6)));
    ASSERT_TRUE (bar.copyGuide->isVisible());

    // The step count changes under the held button (a takeover of the host's
    // setup does the same): the pressed button goes, and its release with it.
    b.controller.setLastStep (11);
    ASSERT_EQ (bar.stepper->buttons.size(), 12);
    EXPECT_FALSE (bar.copyGuide->isVisible());

    // Resting where the target was arms nothing, and the release copies nothing.
    input::settle (Stepper::restBeforeMultiCopyMs + 300);
    EXPECT_FALSE (bar.copyGuide->isVisible());
    EXPECT_FALSE (bar.stepper->multiCopy);
    input::release();
    input::moveTo (centreOnScreen (b.step (8)));
    EXPECT_FALSE (bar.copyGuide->isVisible());
    saveWindowShot (window, "copy-guide-after-rebuild", 50);

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (b.controller.getStep (0, i), i == 2 ? source : StepSlices()) << i;

    // The next drag works as ever.
    input::moveTo (centreOnScreen (b.step (2)));
    input::press();
    input::moveTo (centreOnScreen (b.step (3)));
    input::moveTo (centreOnScreen (b.step (5)));
    EXPECT_TRUE (bar.copyGuide->isVisible());
    input::release();
    EXPECT_FALSE (bar.copyGuide->isVisible());
    EXPECT_EQ (b.controller.getStep (0, 5), source);
}
