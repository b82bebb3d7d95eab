// The sequence bar in a real window, driven with the real mouse and keys
// through the X server: selecting and drag-copying steps, the fields, and
// playback. What a gesture changed is checked in the document file on disk.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "achievements/Achievements.h"
#include "model/ControllerTestSupport.h"
#include "toolkit/Colors.h"
#include "toolkit/WidgetHarness.h"
#include "views/SequencerSupport.h"

using namespace kintra::test;

namespace
{
const StepSlices source { 101, 102, 103 };

class SequencerGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        window.background = Colors::Greyscale::base;
        b = std::make_unique<BarOnParent> (window, juce::Rectangle<int> (50, 150, 1000, 100));
        ASSERT_TRUE (window.open());
        ASSERT_TRUE (pumpUntil ([this] { return b->step (0).getToggleState(); }));
    }

    void TearDown() override
    {
        b.reset();
    }

    ChaseController& controller() { return b->controller; }
    Sequencer& bar() { return b->bar; }
    juce::Point<int> stepCentre (int index) { return centreOnScreen (b->step (index)); }

    /** A point in the row above the squares, on no step. */
    juce::Point<int> besideTheSquares (int index)
    {
        return onScreen (*bar().stepper, { b->step (index).getBounds().getCentreX(), 4 });
    }

    /** Gives step 2 some content and lets its write go out. */
    void fillSourceStep()
    {
        controller().setStep (0, 2, source);
        controller().save();
    }

    /** The step as the document file holds it after the delayed write. */
    StepSlices onDisk (int step)
    {
        pumpFor (1300);
        waitForWrite (controller());
        return stepOnDisk (controller().dataManager.documentFile, 0, step);
    }

    bool cursorAt (int step)
    {
        return pumpUntil ([this, step] { return controller().currentStep == step
                                                && b->step (step).getToggleState(); }, 2000);
    }

    HarnessWindow window { 1100, 300 };
    std::unique_ptr<BarOnParent> b;
};
} // namespace

TEST_F (SequencerGui, ClickSelectsAStepAndADragCopiesItOntoTheTarget)
{
    saveWindowShot (window, "sequencer-bar");

    input::click (stepCentre (2));
    EXPECT_TRUE (cursorAt (2)) << "the step numbered 3";

    fillSourceStep();
    input::moveTo (stepCentre (2));
    input::press();
    input::moveTo (stepCentre (2) + juce::Point<int> (10, 0));
    input::moveTo (stepCentre (4));
    input::moveTo (stepCentre (6));
    EXPECT_TRUE (bar().copyGuide->isVisible());
    EXPECT_EQ (bar().copyGuide->target, 6);
    EXPECT_TRUE (b->step (6).copyTarget);
    EXPECT_FALSE (b->step (4).copyTarget);
    saveWindowShot (window, "sequencer-copy-drag", 50);
    input::release();

    EXPECT_FALSE (bar().copyGuide->isVisible());
    EXPECT_EQ (controller().getStep (0, 6), source);
    EXPECT_TRUE (cursorAt (6)) << "the target becomes the cursor's step";
    EXPECT_TRUE (b->step (6).copyTarget) << "it keeps showing its number";
    EXPECT_FALSE (counted (controller(), Achievements::Waltzing));
    EXPECT_FALSE (counted (controller(), Achievements::Level));
    EXPECT_EQ (onDisk (6), source);
    EXPECT_TRUE (onDisk (5).isEmpty());
}

TEST_F (SequencerGui, RestingOnTheTargetArmsAMultiCopyThatWrapsRound)
{
    fillSourceStep();
    input::moveTo (stepCentre (2));
    input::press();
    input::moveTo (stepCentre (3));
    input::moveTo (stepCentre (5));
    pumpFor (300);
    EXPECT_FALSE (bar().copyGuide->multiCopy) << "armed only after 500 ms";

    // A movement over the target starts the wait again.
    input::moveTo (stepCentre (5) + juce::Point<int> (3, 0));
    pumpFor (300);
    EXPECT_FALSE (bar().copyGuide->multiCopy);
    EXPECT_TRUE (pumpUntil ([this] { return bar().copyGuide->multiCopy; }, 2000));
    EXPECT_TRUE (bar().stepper->multiCopy);

    // Any movement over the target disarms it and needs another rest.
    input::moveTo (stepCentre (5));
    EXPECT_FALSE (bar().stepper->multiCopy);
    EXPECT_FALSE (bar().copyGuide->multiCopy);
    EXPECT_TRUE (pumpUntil ([this] { return bar().copyGuide->multiCopy; }, 2000));

    // Moving between the squares keeps it armed, and the guide says so.
    input::moveTo (besideTheSquares (5));
    EXPECT_TRUE (bar().copyGuide->multiCopy);
    saveWindowShot (window, "sequencer-multi-copy", 50);
    input::release();

    for (int i = 0; i < 16; ++i)
    {
        const auto written = i == 1 || i == 2 || i == 5 || i == 8 || i == 11 || i == 14;
        EXPECT_EQ (controller().getStep (0, i), written ? source : StepSlices()) << i;
    }

    EXPECT_TRUE (counted (controller(), Achievements::Waltzing));
    EXPECT_FALSE (counted (controller(), Achievements::Level));
    EXPECT_TRUE (cursorAt (5));

    for (const auto i : { 1, 5, 8, 11, 14 })
        EXPECT_EQ (onDisk (i), source) << i;

    EXPECT_TRUE (onDisk (4).isEmpty());
}

TEST_F (SequencerGui, BackOnThePressedStepOrOutOfTheRowCopiesNothing)
{
    fillSourceStep();

    // Back onto the pressed step: the guide goes at once.
    input::moveTo (stepCentre (2));
    input::press();
    input::moveTo (stepCentre (4));
    input::moveTo (stepCentre (6));
    ASSERT_TRUE (bar().copyGuide->isVisible());
    input::moveTo (stepCentre (2));
    EXPECT_FALSE (bar().copyGuide->isVisible());
    input::release();
    EXPECT_TRUE (cursorAt (2));

    // Out of the row, above the bar.
    input::moveTo (stepCentre (2));
    input::press();
    input::moveTo (stepCentre (6));
    input::moveTo (stepCentre (6) - juce::Point<int> (0, 90));
    EXPECT_FALSE (bar().copyGuide->isVisible());
    EXPECT_EQ (bar().stepper->targetStep, -1);
    input::release();

    // A new press forgets the target of the gesture before (step 2, where
    // the first drag ended): a drag that never touches a step copies nothing.
    input::moveTo (stepCentre (2));
    input::press();
    input::moveTo (stepCentre (6));
    input::moveTo (stepCentre (2));
    input::release();
    input::moveTo (stepCentre (9));
    input::press();
    input::moveTo (besideTheSquares (9));
    input::release();

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (controller().getStep (0, i), i == 2 ? source : StepSlices()) << i;

    for (const auto i : { 6, 9 })
        EXPECT_TRUE (onDisk (i).isEmpty()) << i;

    EXPECT_EQ (onDisk (2), source);

    // Past the end of what the viewport shows of a longer row (scrolled to
    // the cursor's step 9): the steps there are out of sight, so the pointer
    // has left the row.
    controller().setLastStep (31);
    controller().setStep (0, 9, source);
    const auto hidden = (bar().stepViewport.getViewPositionX() + bar().stepViewport.getWidth() + 40) / 40;
    ASSERT_LT (hidden, 32);
    input::moveTo (stepCentre (9));
    input::press();
    input::moveTo (stepCentre (12));
    ASSERT_EQ (bar().stepper->targetStep, 12);
    input::moveTo (stepCentre (hidden));
    EXPECT_FALSE (bar().copyGuide->isVisible());
    EXPECT_EQ (bar().stepper->targetStep, -1);
    input::release();
    EXPECT_TRUE (controller().getStep (0, hidden).isEmpty()) << hidden;
}

TEST_F (SequencerGui, ADistanceOfOneWritesEveryStepAndCountsLevel)
{
    fillSourceStep();
    input::moveTo (stepCentre (2));
    input::press();
    input::moveTo (stepCentre (3));
    ASSERT_TRUE (pumpUntil ([this] { return bar().copyGuide->multiCopy; }, 2000));
    input::release();

    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (controller().getStep (0, i), source) << i;

    EXPECT_TRUE (counted (controller(), Achievements::Level));
    EXPECT_EQ (onDisk (15), source);
}

TEST_F (SequencerGui, ARefusedStepLeavesTheCursorsStepSelected)
{
    // Steps beyond the thousandth never take the cursor: a click on one, and
    // a copy onto one, leave the row showing the step the cursor is on.
    controller().setLastStep (1023);
    ASSERT_EQ (b->bar.stepper->buttons.size(), 1024);
    const auto showSteps990On = [this] { bar().stepViewport.setViewPosition (990 * bar().stepper->buttonSize, 0); };

    showSteps990On();
    input::click (stepCentre (998));
    ASSERT_TRUE (cursorAt (998));

    const auto onlyTheCursorsStepSelected = [this]
    {
        for (auto* button : bar().stepper->buttons)
            if (button->getToggleState() != (button->index == 998))
                return false;
        return true;
    };

    showSteps990On();
    input::click (stepCentre (1005));
    pumpFor (100);
    EXPECT_EQ (controller().currentStep, 998);
    EXPECT_TRUE (onlyTheCursorsStepSelected()) << "after a click on the step numbered 1006";
    saveWindowShot (window, "sequencer-refused-step");

    controller().setStep (0, 998, source);
    controller().save();
    showSteps990On();
    input::drag (stepCentre (998), stepCentre (1002), 4);
    pumpFor (100);
    EXPECT_EQ (controller().getStep (0, 1002), source) << "the copy itself is written";
    EXPECT_EQ (controller().currentStep, 998);
    EXPECT_TRUE (onlyTheCursorsStepSelected()) << "after a copy onto the step numbered 1003";
}

//==============================================================================
namespace
{
/** Clicks into a field, types and commits with Return. */
void typeInto (FlatTextEditor& field, const juce::String& text)
{
    input::click (centreOnScreen (field));
    ASSERT_TRUE (pumpUntil ([&field] { return field.editor.hasKeyboardFocus (false); }));
    input::type (text);
    input::key ("Return");
}
} // namespace

TEST_F (SequencerGui, FieldsTakeTypedNumbersAndNamesWithReturn)
{
    struct Case { const char* typed; int lastStep; const char* shown; };
    for (const auto& c : { Case { "0", 15, "16" }, Case { "abc", 15, "16" },
                           Case { "2000", 15, "16" }, Case { "12abc", 11, "12" } })
    {
        typeInto (bar().stepCountField, c.typed);
        EXPECT_EQ (controller().getLastStepIndex(), c.lastStep) << c.typed;
        EXPECT_EQ (bar().stepCountField.editor.getText(), c.shown) << c.typed;
    }

    EXPECT_EQ (bar().stepper->buttons.size(), 12);

    typeInto (bar().numberField, "600");
    EXPECT_EQ (controller().currentSequence, 0);
    EXPECT_EQ (bar().numberField.editor.getText(), "1");
    EXPECT_FALSE (counted (controller(), Achievements::More));

    typeInto (bar().numberField, "17");
    EXPECT_EQ (controller().currentSequence, 16);
    EXPECT_EQ (bar().numberField.editor.getText(), "17");
    EXPECT_EQ (bar().nameField.editor.getText(), "Sequence 17");
    EXPECT_TRUE (counted (controller(), Achievements::More));

    // The sequence already shown, on its first step: nothing to move, the number is shown clean.
    typeInto (bar().numberField, "17abc");
    EXPECT_EQ (controller().currentSequence, 16);
    EXPECT_EQ (bar().numberField.editor.getText(), "17");

    typeInto (bar().nameField, "blinkyblink");
    EXPECT_FALSE (counted (controller(), Achievements::BlinkyBlink));
    typeInto (bar().nameField, "BlinkyBlink");
    EXPECT_TRUE (counted (controller(), Achievements::BlinkyBlink));
    EXPECT_EQ (ChaseControllerTestAccess::undoManager (controller()).getUndoDescription(), "Change Name");

    pumpFor (1300);
    waitForWrite (controller());
    EXPECT_EQ (sequenceNameOnDisk (controller().dataManager.documentFile, 16), "BlinkyBlink");
}

TEST_F (SequencerGui, PlaybackLoopsTheSequenceAndCountsEveryWrap)
{
    controller().setLastStep (3);
    b->cursor.steps.clear();
    const auto looperBefore = controller().achievementManager.getAchievement (Achievements::Looper)->count;

    input::click (centreOnScreen (*bar().playButton));
    ASSERT_TRUE (bar().playButton->getToggleState());
    saveWindowShot (window, "sequencer-playing", 50);
    ASSERT_TRUE (pumpUntil ([this] { return b->cursor.steps.size() >= 9; }, 10000));
    input::click (centreOnScreen (*bar().playButton));
    EXPECT_FALSE (bar().playButton->getToggleState());

    const juce::Array<int> expected { 1, 2, 3, 0, 1, 2, 3, 0, 1 };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (b->cursor.steps[i], expected[i]) << i;

    const auto wraps = b->cursor.steps.size() / 4;
    EXPECT_EQ (controller().achievementManager.getAchievement (Achievements::Looper)->count, looperBefore + wraps);

    // Stopped: the cursor stays.
    const auto stoppedAt = controller().currentStep;
    pumpFor (600);
    EXPECT_EQ (controller().currentStep, stoppedAt);

    // Two play clicks in a row count; any other button starts the count again.
    EXPECT_EQ (controller().achievementManager.getAchievement (Achievements::TheZorbin)->count, 2);
    input::click (centreOnScreen (*bar().previousButton));
    EXPECT_EQ (controller().currentSequence, 15) << "previous on the first goes to the last";
    EXPECT_EQ (bar().numberField.editor.getText(), "16");
    EXPECT_EQ (controller().achievementManager.getAchievement (Achievements::TheZorbin)->count, 0);
}
