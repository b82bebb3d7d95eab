// The sequence bar's layout and buttons, and the copy guide's drawing, without
// a display: the components are laid out and painted into images.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "achievements/Achievements.h"
#include "model/ControllerTestSupport.h"
#include "toolkit/Colors.h"
#include "views/SequencerSupport.h"

using namespace kintra::test;

namespace
{
struct SequencerLayout : ::testing::Test
{
    juce::Component parent;
    BarOnParent b { parent, { 30, 300, 1000, 100 } };

    void SetUp() override { parent.setSize (1100, 500); }
};
} // namespace

TEST_F (SequencerLayout, ABarOfThousandByHundredPlacesItsParts)
{
    auto& bar = b.bar;
    EXPECT_EQ (bar.numberField.getBounds(), juce::Rectangle<int> (10, 58, 25, 25));
    EXPECT_EQ (bar.nameField.getBounds(), juce::Rectangle<int> (37, 58, 113, 25));
    EXPECT_EQ (bar.previousButton->getBounds(), juce::Rectangle<int> (12, 5, 26, 51));
    EXPECT_EQ (bar.playButton->getBounds(), juce::Rectangle<int> (60, 8, 40, 45));
    EXPECT_EQ (bar.nextButton->getBounds(), juce::Rectangle<int> (122, 5, 26, 51));
    EXPECT_EQ (bar.plusButton->getBounds(), juce::Rectangle<int> (163, 18, 24, 14));
    EXPECT_EQ (bar.stepCountField.getBounds(), juce::Rectangle<int> (160, 35, 30, 30));
    EXPECT_EQ (bar.minusButton->getBounds(), juce::Rectangle<int> (163, 68, 24, 14));
    EXPECT_EQ (bar.stepViewport.getBounds(), juce::Rectangle<int> (200, 10, 780, 80));

    // The guide sits on the bar's parent, reaching 50 px above the bar, hidden.
    EXPECT_EQ (bar.copyGuide->getParentComponent(), &parent);
    EXPECT_EQ (bar.copyGuide->getBounds(), juce::Rectangle<int> (230, 250, 780, 100));
    EXPECT_FALSE (bar.copyGuide->isVisible());

    // A window that only changes its height moves the bar without resizing it.
    bar.setTopLeftPosition (30, 200);
    EXPECT_EQ (bar.copyGuide->getBounds(), juce::Rectangle<int> (230, 150, 780, 100));
    bar.setTopLeftPosition (30, 300);

    // 16 steps: side 48, numbered from 1, touching, centred in the row.
    ASSERT_EQ (bar.stepper->buttons.size(), 16);
    EXPECT_EQ (bar.stepper->buttonSize, 48);
    EXPECT_EQ (bar.stepper->getBounds(), juce::Rectangle<int> (0, 0, 768, 80));
    EXPECT_EQ (b.step (0).getName(), "1");
    EXPECT_EQ (b.step (15).getName(), "16");
    EXPECT_EQ (b.step (3).getBounds(), juce::Rectangle<int> (144, 16, 48, 48));

    // 32 steps: the minimum side of 40, the row scrolls and leaves room for the scroll bar.
    b.controller.setLastStep (31);
    EXPECT_EQ (bar.stepper->buttons.size(), 32);
    EXPECT_EQ (bar.stepper->buttonSize, 40);
    EXPECT_EQ (bar.stepper->getWidth(), 1280);
    EXPECT_EQ (bar.stepper->getHeight(), bar.stepViewport.getMaximumVisibleHeight());
    EXPECT_LT (bar.stepper->getHeight(), 80);

    // The cursor's step is scrolled into its share of the row.
    b.controller.currentStep = 31;
    bar.updateStep();
    EXPECT_EQ (bar.stepViewport.getViewPositionX(), 1280 - 780);
}

TEST_F (SequencerLayout, SmallBarsNeverGetNegativeSizes)
{
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (60, 30), juce::Point<int> (150, 40) })
    {
        b.bar.setSize (size.x, size.y);

        for (auto* child : b.bar.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0) << size.toString();
            EXPECT_GE (child->getHeight(), 0) << size.toString();
        }
    }
}

TEST_F (SequencerLayout, BeatStepsAreDrawnFullSizeAndTheOthersInset)
{
    // A point 4 px inside the square's edge: on a beat step, not on an inset one.
    const auto colourNearEdge = [] (StepperButton& button)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        button.paintButton (g, false, false);
        return image.getPixelAt (button.getWidth() / 2, 5);
    };

    // The cursor's step is selected by a posted click.
    EXPECT_FALSE (b.step (0).getToggleState());
    ASSERT_TRUE (pumpUntil ([this] { return b.step (0).getToggleState(); }));

    for (int i = 0; i < 8; ++i)
    {
        const auto pixel = colourNearEdge (b.step (i));

        if (i % 4 == 0)
            EXPECT_EQ (pixel, i == 0 ? Colors::Secondary::base : Colors::Primary::base) << i;
        else
            EXPECT_EQ (pixel.getAlpha(), 0) << i;
    }
}

//==============================================================================
namespace
{
/** Clicks a bar button as the framework posts it, and lets it arrive. */
void clickAndWait (juce::Button& button)
{
    button.triggerClick();
    pumpFor (30);
}

int countOf (ChaseController& c, const Achievement& entry)
{
    return c.achievementManager.getAchievement (entry)->count;
}
} // namespace

TEST_F (SequencerLayout, NextAndPreviousWrapRoundTheSequences)
{
    auto& c = b.controller;
    clickAndWait (*b.bar.previousButton);
    EXPECT_EQ (c.currentSequence, 15);
    EXPECT_EQ (b.bar.numberField.editor.getText(), "16");

    clickAndWait (*b.bar.nextButton);
    EXPECT_EQ (c.currentSequence, 0);
    clickAndWait (*b.bar.nextButton);
    EXPECT_EQ (c.currentSequence, 1);
    EXPECT_EQ (b.bar.nameField.editor.getText(), "Sequence 2");
}

TEST_F (SequencerLayout, PlusAndMinusStopAtTheEndsAndPlusAlwaysCountsRsi)
{
    auto& c = b.controller;
    clickAndWait (*b.bar.plusButton);
    EXPECT_EQ (c.getLastStepIndex(), 16);
    EXPECT_EQ (b.bar.stepCountField.editor.getText(), "17");
    EXPECT_EQ (b.bar.stepper->buttons.size(), 17);

    c.setLastStep (0);
    clickAndWait (*b.bar.minusButton);
    EXPECT_EQ (c.getLastStepIndex(), 0);

    c.setLastStep (1023);
    const auto rsi = countOf (c, Achievements::RSI);
    clickAndWait (*b.bar.plusButton);
    EXPECT_EQ (c.getLastStepIndex(), 1023);
    EXPECT_EQ (countOf (c, Achievements::RSI), rsi + 1);
}

//==============================================================================
namespace
{
/** The guide over 16 steps of 48 px, painted into an image. */
struct GuideImage : ::testing::Test
{
    GuideImage()
    {
        guide.setBounds (0, 0, 780, 100);

        for (int i = 0; i < 16; ++i)
            guide.centres.add (i * 48 + 24);
    }

    juce::Image paint()
    {
        juce::Image image (juce::Image::ARGB, guide.getWidth(), guide.getHeight(), true);
        juce::Graphics g (image);
        guide.paint (g);
        return image;
    }

    /** The alpha on the ring drawn round a step's end of a curve. */
    static int ringAlpha (const juce::Image& image, int centre)
    {
        return image.getPixelAt (centre + 5, 75).getAlpha();
    }

    static bool blank (const juce::Image& image)
    {
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() != 0)
                    return false;

        return true;
    }

    CopyGuideComponent guide;
};
} // namespace

TEST_F (GuideImage, MultiCopyCurvesFadeWithDistanceNearestFirst)
{
    guide.source = 2;
    guide.target = 5;
    guide.multiCopy = true;

    // Five targets: 1 (distance 1), 5, 8, 11, 14; drawn in that order from
    // alpha 1.0 down by 0.15 each.
    // The renderer's premultiplied pixels may be one off.
    const auto image = paint();
    EXPECT_EQ (ringAlpha (image, guide.centres[1]), 255);
    EXPECT_NEAR (ringAlpha (image, guide.centres[5]), 217, 1);
    EXPECT_NEAR (ringAlpha (image, guide.centres[8]), 178, 1);
    EXPECT_NEAR (ringAlpha (image, guide.centres[11]), 140, 1);
    EXPECT_NEAR (ringAlpha (image, guide.centres[14]), 102, 1);

    for (const auto untouched : { 3, 4, 6, 7, 9, 10, 12, 13, 15 })
        EXPECT_EQ (ringAlpha (image, guide.centres[untouched]), 0) << untouched;

    const auto farthest = image.getPixelAt (guide.centres[14] + 5, 75);
    EXPECT_NEAR (farthest.getRed(), Colors::Secondary::base.getRed(), 2);
    EXPECT_NEAR (farthest.getGreen(), Colors::Secondary::base.getGreen(), 2);
    EXPECT_NEAR (farthest.getBlue(), Colors::Secondary::base.getBlue(), 2);
}

TEST_F (GuideImage, TwoOrThreeTargetsAreAllOpaque)
{
    guide.multiCopy = true;

    struct Case { int source, target; std::vector<int> targets; };
    for (const auto& c : { Case { 0, 6, { 6, 12 } }, Case { 3, 8, { 8, 13, 2 } } })
    {
        guide.source = c.source;
        guide.target = c.target;
        const auto image = paint();

        for (const auto t : c.targets)
            EXPECT_EQ (ringAlpha (image, guide.centres[t]), 255) << c.source << "->" << t;
    }
}

TEST_F (GuideImage, ASingleCopyDrawsOneCurveAndNothingWithoutATarget)
{
    guide.source = 2;
    guide.target = 9;
    auto image = paint();
    EXPECT_EQ (ringAlpha (image, guide.centres[2]), 255);
    EXPECT_EQ (ringAlpha (image, guide.centres[9]), 255);
    EXPECT_EQ (ringAlpha (image, guide.centres[5]), 0);

    // Back on the source, or a target lost by leaving the row: nothing to point at.
    for (const auto target : { 2, -1, 16 })
    {
        guide.target = target;
        EXPECT_TRUE (blank (paint())) << target;
    }

    guide.multiCopy = true;
    guide.target = 2;
    EXPECT_TRUE (blank (paint())) << "multi-copy at distance 0";
}

TEST_F (SequencerLayout, AStepBeyondTheThousandthCannotBeSelected)
{
    auto& c = b.controller;
    c.setLastStep (1023);
    ASSERT_EQ (b.bar.stepper->buttons.size(), 1024);

    clickAndWait (b.step (999));
    EXPECT_EQ (c.currentStep, 999);
    clickAndWait (b.step (1000));
    EXPECT_EQ (c.currentStep, 999);
    EXPECT_TRUE (b.step (999).getToggleState()) << "the row still shows the cursor's step";
    EXPECT_FALSE (b.step (1000).getToggleState());
}
