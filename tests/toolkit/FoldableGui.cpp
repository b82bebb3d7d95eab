// Foldable panels in a real window: folded and opened with real clicks on
// their headers, inside an outline that follows their size.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "toolkit/Colors.h"
#include "toolkit/FoldableComponent.h"
#include "toolkit/ListComponent.h"
#include "toolkit/OutlineComponent.h"
#include "toolkit/WidgetHarness.h"

using namespace kintra::test;

namespace
{
juce::Component* sliceRow (const juce::String& name)
{
    auto* label = new juce::Label ({}, name);
    label->setColour (juce::Label::textColourId, Colors::Greyscale::brightest);
    label->setSize (160, 20);
    return label;
}

FoldableComponent* screenRow (const juce::String& name, int slices)
{
    auto* screen = new FoldableComponent (false);
    screen->setName (name);
    screen->headerHeight = 25;
    screen->setBounds (0, 0, 160, 25);

    juce::Array<juce::Component*> rows;
    for (int i = 1; i <= slices; ++i)
        rows.add (sliceRow ("Slice " + juce::String (i)));

    auto* list = new ListComponent();
    list->setItems (rows);
    screen->setContent (list);
    return screen;
}

bool animationsDone (juce::Component& c)
{
    return pumpUntil ([&] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (&c); }, 3000);
}
} // namespace

TEST (FoldableGui, HeadersFoldAndOpenTheirPanelsAndTheOutlineFollows)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    HarnessWindow window { 420, 360 };
    window.background = Colors::Primary::darkest;

    // A folded panel with a fixed maximum size, as the factory panel.
    FoldableComponent factory { true };
    factory.setName ("Factory");
    auto* controls = new FoldableContent();
    controls->setSize (0, 400);
    factory.setContent (controls);
    window.addAndMakeVisible (factory);
    factory.setTopLeftPosition (20, 20);
    factory.setMaximumSize (130, 300);

    // An open panel of screens and their slices, framed, as the stage browser.
    OutlineComponent outline { 10 };
    auto* stage = new FoldableComponent (false);
    stage->setName ("Stage");
    stage->setBounds (0, 0, 160, 0);
    auto* screens = new ListComponent();
    auto* screenA = screenRow ("Screen A", 3);
    auto* screenB = screenRow ("Screen B", 2);
    screens->setItems ({ screenA, screenB });
    stage->setContent (screens);
    outline.setContent (stage);
    window.addAndMakeVisible (outline);
    outline.setTopLeftPosition (220, 20);

    ASSERT_TRUE (window.open());
    EXPECT_EQ (factory.getBounds(), juce::Rectangle<int> (20, 20, 130, 30));
    EXPECT_EQ (stage->getHeight(), 50 + (25 + 60) + (25 + 40));
    EXPECT_EQ (outline.getBounds(), juce::Rectangle<int> (220, 20, 180, stage->getHeight() + 20));
    saveWindowShot (window, "foldable-at-rest");

    // Fold the first screen: the stage and its outline shrink with it.
    input::click (onScreen (*screenA, { 60, 12 }));
    input::settle (60);
    saveWindowShot (window, "foldable-folding", 30); // half way
    ASSERT_TRUE (animationsDone (*screenA));
    input::settle (50);

    EXPECT_TRUE (screenA->isFolded());
    EXPECT_EQ (screenA->getHeight(), 25);
    EXPECT_EQ (screenB->getY(), 25);
    EXPECT_EQ (stage->getHeight(), 50 + 25 + 65);
    EXPECT_EQ (outline.getHeight(), stage->getHeight() + 20);

    // Open the factory panel up to its maximum height; its content scrolls.
    juce::Array<bool> told;
    factory.onFoldChanged = [&] (bool open) { told.add (open); };
    input::click (onScreen (factory, { 60, 15 }));
    ASSERT_TRUE (animationsDone (factory));
    EXPECT_EQ (factory.getBounds(), juce::Rectangle<int> (20, 20, 130, 300));
    EXPECT_EQ (told, (juce::Array<bool> { true }));
    EXPECT_TRUE (factory.viewport.getVerticalScrollBar().isVisible());
    saveWindowShot (window, "foldable-opened");

    // A click on the content does not fold the panel.
    input::click (onScreen (*screenB, { 60, 40 }));
    pumpFor (100);
    EXPECT_FALSE (screenB->isFolded());
}

TEST (OutlineComponentTest, FramesItsChildWithTheMarginAndFollowsItsSize)
{
    OutlineComponent outline { 10 };
    outline.setTopLeftPosition (5, 6);
    juce::Component::SafePointer<juce::Component> first = new juce::Component();
    first->setBounds (10, 10, 100, 50); // already where the outline puts it
    outline.setContent (first.getComponent());
    EXPECT_EQ (outline.getBounds(), juce::Rectangle<int> (5, 6, 120, 70));

    first->setSize (140, 80);
    EXPECT_EQ (outline.getBounds(), juce::Rectangle<int> (5, 6, 160, 100));

    outline.setSize (60, 15); // too small for the margin: the child gets no size
    EXPECT_EQ (first->getBounds(), juce::Rectangle<int> (10, 10, 40, 0));

    auto* second = new juce::Component();
    second->setBounds (0, 0, 30, 30);
    outline.setContent (second);
    EXPECT_EQ (first.getComponent(), nullptr) << "the previous child is deleted";
    EXPECT_EQ (second->getPosition(), juce::Point<int> (10, 10));
    EXPECT_EQ (outline.getBounds(), juce::Rectangle<int> (5, 6, 50, 50));

    juce::Image image (juce::Image::ARGB, 50, 50, true);
    {
        juce::Graphics g (image);
        outline.paint (g);
    }
    const auto painted = image.getPixelAt (25, 5);
    const auto expected = Colors::Greyscale::darker.withAlpha ((juce::uint8) 0xbf);
    EXPECT_EQ (painted.getAlpha(), 0xbf);
    EXPECT_NEAR (painted.getRed(), expected.getRed(), 1); // premultiplied in the image
    EXPECT_NEAR (painted.getGreen(), expected.getGreen(), 1);
    EXPECT_NEAR (painted.getBlue(), expected.getBlue(), 1);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corners";
}
