/*
 * Builds the FACTORY panel's controls on a content component that the foldable base shows, and
 * keeps them in step with the controller in both directions. Every control's callback runs
 * changed. Only while the panel is open and a controller is set, changed sends the pattern that
 * getPattern reads from all controls at once; it always refreshes the block and repeat labels.
 * updateSequence goes the other way: it loads the controller's current pattern with notifications
 * off, so loading never sends that pattern back. paint draws the background and header, and
 * resized stacks fixed-height rows.
 */
#include "views/FactoryView.h"

#include "model/ChaseController.h"
#include "toolkit/Colors.h"

namespace
{
constexpr int margin = 10;
constexpr int rowHeight = 35;
constexpr int gap = 10;
constexpr int titleLeft = 35;

// Shared set-up of both steppers: only the + and - buttons show, the value goes to a separate
// label, and values are whole numbers from 1 to 8, starting at 1 without a notification.
void setUpStepper (juce::Slider& slider, juce::LookAndFeel& lookAndFeel)
{
    slider.setSliderStyle (juce::Slider::IncDecButtons);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    slider.setRange (1.0, 8.0, 1.0);
    slider.setValue (1.0, juce::dontSendNotification);
    slider.setLookAndFeel (&lookAndFeel);
}

/** A row of label, value and stepper: 60 px for the label (after 8 px), 30 px
    for the value (but its last 2 px), the rest for the + and - buttons. */
void layOutStepperRow (juce::Rectangle<int> row, juce::Label& label, juce::Label& value, juce::Slider& slider)
{
    label.setBounds (row.removeFromLeft (60).withTrimmedLeft (8));
    value.setBounds (row.removeFromLeft (30).withTrimmedRight (2));
    slider.setBounds (row);
}
} // namespace

FactoryView::FactoryView()
    : FoldableComponent (true)
{
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, Colors::Primary::darker);

    controlsContent = new FoldableContent();
    controlsContent->setSize (0, contentHeight);

    // The item ids are GridPattern's own grain values, since getPattern stores the selected id as
    // the grain.
    grainBox.addItem ("Horizontal", GridPattern::horizontal);
    grainBox.addItem ("Vertical", GridPattern::vertical);
    grainBox.addItem ("Row", GridPattern::row);
    grainBox.addItem ("Column", GridPattern::column);
    grainBox.setJustificationType (juce::Justification::centred);
    // Asynchronous on purpose: the change arrives while the panel is still
    // folded, so it only fills in the value labels.
    grainBox.setSelectedId (GridPattern::horizontal);
    grainBox.onChange = [this] { changed(); };

    // Each click flips the button's state before onClick runs, so changed reads the new state.
    for (auto* button : { &flipXButton, &flipYButton, &mirrorXButton, &mirrorYButton, &randomButton })
    {
        button->setClickingTogglesState (true);
        button->onClick = [this] { changed(); };
    }

    setUpStepper (repeatSlider, incDecLookAndFeel);
    setUpStepper (blockSlider, incDecLookAndFeel);
    repeatSlider.onValueChange = [this] { changed(); };
    blockSlider.onValueChange = [this] { changed(); };

    repeatValueLabel.setJustificationType (juce::Justification::centredRight);
    blockValueLabel.setJustificationType (juce::Justification::centredRight);

    resetGridButton.onClick = [this]
    {
        // Empty lists let the grid place its borders automatically again.
        if (controller != nullptr)
            controller->setGridBorders ({}, {});
    };

    // The controls are children of the content component that setContent hands to the base, not of
    // this view.
    for (auto* control : std::initializer_list<juce::Component*> {
             &grainBox, &flipXButton, &flipYButton, &mirrorXButton, &mirrorYButton,
             &repeatSlider, &blockSlider, &repeatLabel, &blockLabel, &repeatValueLabel,
             &blockValueLabel, &randomButton, &resetGridButton })
        controlsContent->addAndMakeVisible (control);

    setContent (controlsContent);
    controlsContent->setSize (0, contentHeight);
}

FactoryView::~FactoryView()
{
    // The look-and-feel member goes first; the sliders must not outlive it using it.
    repeatSlider.setLookAndFeel (nullptr);
    blockSlider.setLookAndFeel (nullptr);
}

//==============================================================================
GridPattern FactoryView::getPattern() const
{
    GridPattern pattern;
    pattern.grain = grainBox.getSelectedId();
    pattern.flipX = flipXButton.getToggleState();
    pattern.flipY = flipYButton.getToggleState();
    // The sliders hold doubles; with a step of 1 between 1 and 8, these casts are exact.
    pattern.repeat = (int) repeatSlider.getValue();
    pattern.block = (int) blockSlider.getValue();
    pattern.mirrorX = mirrorXButton.getToggleState();
    pattern.mirrorY = mirrorYButton.getToggleState();
    pattern.random = randomButton.getToggleState();
    return pattern;
}

void FactoryView::updateSequence()
{
    // Without a controller, the controls keep what they already show.
    if (controller == nullptr)
        return;

    const auto pattern = controller->getCurrentGridPattern();

    // Every setter is silent, because a notification would run changed and write the loaded
    // pattern straight back to the controller.
    grainBox.setSelectedId (pattern.grain, juce::dontSendNotification);
    flipXButton.setToggleState (pattern.flipX, juce::dontSendNotification);
    flipYButton.setToggleState (pattern.flipY, juce::dontSendNotification);
    mirrorXButton.setToggleState (pattern.mirrorX, juce::dontSendNotification);
    mirrorYButton.setToggleState (pattern.mirrorY, juce::dontSendNotification);
    randomButton.setToggleState (pattern.random, juce::dontSendNotification);
    blockSlider.setValue (pattern.block, juce::dontSendNotification);
    repeatSlider.setValue (pattern.repeat, juce::dontSendNotification);
    // The silent setters skip changed, so the labels are refreshed here.
    showValues();
}

void FactoryView::changed()
{
    // A folded panel leaves the document alone.
    if (! folded && controller != nullptr)
        controller->setGridPattern (getPattern());

    // The labels follow the controls even while the panel is folded.
    showValues();
}

void FactoryView::showValues()
{
    const auto block = (int) blockSlider.getValue();
    const auto repeat = (int) repeatSlider.getValue();

    blockValueLabel.setText (juce::String (block), juce::dontSendNotification);
    // A repeat of 1 means the generator wraps nothing.
    repeatValueLabel.setText (repeatSlider.getValue() == 1.0 ? juce::String ("OFF") : juce::String (repeat),
                              juce::dontSendNotification);
}

//==============================================================================
void FactoryView::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // When the component is shorter than headerHeight, the header fills the whole component.
    const auto header = juce::jmin (getHeight(), headerHeight);

    // The background is dark grey at alpha 0xbf, so whatever lies below shows through a little.
    g.setColour (Colors::Greyscale::darker.withAlpha ((juce::uint8) 0xbf));
    g.fillRoundedRectangle (bounds, 10.0f);

    g.setColour (Colors::Primary::base);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) getWidth(), (float) header, 10.0f);

    g.setColour (Colors::Primary::darkest);
    g.setFont (juce::Font (Colors::bold.getPointer()).withHeight (18.0f).withStyle (juce::Font::bold));
    // The title leaves the first 35 px of the header free, and its width is clamped at 0 for very
    // narrow panels.
    g.drawText ("FACTORY", juce::Rectangle<int> (titleLeft, 0, juce::jmax (0, getWidth() - titleLeft), header),
                juce::Justification::centredLeft, true);

    const auto h = (float) header;
    drawFoldTriangle (g, { 0.1f * h, 0.1f * h }, { 20.0f, h / 2.0f }, 3.0f);
}

void FactoryView::resized()
{
    // There is nothing to lay out until the constructor has created the content.
    if (controlsContent == nullptr)
        return;

    // The rows keep their size when the panel is shorter than its content (a
    // small window, or the fold animation): the viewport scrolls instead of
    // squeezing the lower controls to nothing.
    auto area = getLocalBounds()
                    .withHeight (juce::jmax (getHeight(), controlsContent->getHeight()))
                    .reduced (margin);

    // Seven rows of 35 px, four 10 px gaps and one 20 px gap add up to 375 px. With the 10 px
    // margins at top and bottom that makes 395 px, within the content's 400.
    grainBox.setBounds (area.removeFromTop (rowHeight));
    area.removeFromTop (gap);
    flipXButton.setBounds (area.removeFromTop (rowHeight));
    flipYButton.setBounds (area.removeFromTop (rowHeight));
    area.removeFromTop (gap);
    layOutStepperRow (area.removeFromTop (rowHeight), blockLabel, blockValueLabel, blockSlider);
    layOutStepperRow (area.removeFromTop (rowHeight), repeatLabel, repeatValueLabel, repeatSlider);
    area.removeFromTop (gap);
    mirrorXButton.setBounds (area.removeFromTop (rowHeight));
    mirrorYButton.setBounds (area.removeFromTop (rowHeight));
    area.removeFromTop (gap);
    randomButton.setBounds (area.removeFromTop (rowHeight));
    // Reset Grid sits apart from the pattern controls by a double gap.
    area.removeFromTop (2 * gap);
    resetGridButton.setBounds (area.removeFromTop (rowHeight));
}
