#include "views/Sequencer.h"

#include "BinaryData.h"
#include "achievements/Achievements.h"
#include "toolkit/ExternalXml.h"
#include "model/ChaseController.h"
#include "toolkit/Colors.h"

namespace
{
/** A typed number read as the C library reads it (leading blanks, a sign,
    the digits that follow; 0 without digits). A number too long for any
    count reads as 0, so it is refused like any other out-of-range value. */
juce::int64 typedNumber (const juce::String& text)
{
    return ExternalXml::readInt64 (text).value_or (0);
}
} // namespace

//==============================================================================
Sequencer::Sequencer()
    : nameField (Colors::Primary::base, Colors::Primary::darkest),
      numberField (Colors::Primary::base, Colors::Primary::darkest),
      stepCountField (Colors::Primary::base, Colors::Primary::darkest)
{
    // The viewport owns the row.
    stepper = new Stepper (UpdateableComponent::controller);
    stepViewport.setViewedComponent (stepper, true);
    stepViewport.setScrollBarsShown (false, true);
    stepViewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, Colors::Primary::darker);
    addAndMakeVisible (stepViewport);

    playButton = makeButton (BinaryData::bar_play_svg, BinaryData::bar_play_svgSize);
    playButton->onPath = SvgButton::outlineOf (BinaryData::bar_pause_svg, BinaryData::bar_pause_svgSize);
    playButton->setClickingTogglesState (true);
    previousButton = makeButton (BinaryData::bar_previous_svg, BinaryData::bar_previous_svgSize);
    nextButton = makeButton (BinaryData::bar_next_svg, BinaryData::bar_next_svgSize);
    plusButton = makeButton (BinaryData::bar_plus_svg, BinaryData::bar_plus_svgSize);
    minusButton = makeButton (BinaryData::bar_minus_svg, BinaryData::bar_minus_svgSize);

    addAndMakeVisible (nameField);
    nameField.onTextEntered = [this] (juce::String text) { nameEntered (text); };
    addAndMakeVisible (numberField);
    numberField.onTextEntered = [this] (juce::String text) { numberEntered (text); };
    addAndMakeVisible (stepCountField);
    stepCountField.onTextEntered = [this] (juce::String text) { stepCountEntered (text); };

    // Not a child of the bar: it lives on the bar's parent so that its
    // curves can rise above the bar (see resized).
    copyGuide = std::make_unique<CopyGuideComponent>();

    stepper->onCopyDrag = [this] (juce::Array<int> centres, int source, int target)
    {
        const auto scrolled = stepViewport.getViewPositionX();

        for (auto& x : centres)
            x -= scrolled;

        copyGuide->centres = centres;
        copyGuide->source = source;
        copyGuide->target = target;

        if (! copyGuide->isVisible())
            copyGuide->setVisible (true);

        // Follows the row: a drag between the squares leaves an armed
        // multi-copy armed, and the guide keeps showing it.
        copyGuide->multiCopy = stepper->multiCopy;
        copyGuide->repaint();
    };
    stepper->onMultiCopyArmed = [this]
    {
        copyGuide->multiCopy = true;
        copyGuide->repaint();
    };
    stepper->onCopyEnd = [this] { copyGuide->setVisible (false); };
}

Sequencer::~Sequencer() = default;

std::unique_ptr<SvgButton> Sequencer::makeButton (const char* svgData, int numBytes)
{
    auto button = std::make_unique<SvgButton> (svgData, numBytes);
    button->normalColour = Colors::Primary::base;
    button->overColour = Colors::Primary::brighter;
    button->downColour = Colors::Secondary::base;
    button->disabledColour = Colors::Primary::darkest;
    // The arrow keys belong to the window's step navigation.
    button->setWantsKeyboardFocus (false);
    addAndMakeVisible (*button);
    button->addListener (this);
    return button;
}

void Sequencer::trigger (const Achievement& entry)
{
    controller->achievementManager.getAchievement (entry)->trigger();
}

//==============================================================================
void Sequencer::buttonClicked (juce::Button* button)
{
    if (controller == nullptr)
        return;

    auto& c = *controller;

    if (button == playButton.get())
    {
        if (playButton->getToggleState())
            startTimer (playbackIntervalMs);
        else
            stopTimer();

        trigger (Achievements::TheZorbin);
        return;
    }

    // Only uninterrupted clicks of the play button count.
    c.achievementManager.getAchievement (Achievements::TheZorbin)->count = 0;

    if (button == nextButton.get())
    {
        c.skipToSequence (c.currentSequence < c.getLastSequenceIndex() ? c.currentSequence + 1 : 0);
    }
    else if (button == previousButton.get())
    {
        c.skipToSequence (c.currentSequence > 0 ? c.currentSequence - 1 : c.getLastSequenceIndex());
    }
    else if (button == minusButton.get())
    {
        c.setLastStep (c.getLastStepIndex() - 1);
    }
    else if (button == plusButton.get())
    {
        c.setLastStep (c.getLastStepIndex() + 1);
        trigger (Achievements::RSI);
    }
}

void Sequencer::timerCallback()
{
    if (controller == nullptr)
        return;

    const auto before = controller->currentStep;
    controller->skipToNextStep();

    if (controller->currentStep < before)
        trigger (Achievements::Looper);
}

//==============================================================================
void Sequencer::nameEntered (const juce::String& text)
{
    if (controller == nullptr)
        return;

    auto& c = *controller;
    auto& undo = c.getUndoManager();
    undo.beginNewTransaction ("Change Name");

    auto sequence = c.dataManager.getSequenceTree (c.currentSequence);

    if (! sequence.isValid())
        sequence = c.createSequence (c.currentSequence, c.currentStep);

    sequence.setProperty ("name", text, &undo);
    c.save();

    if (text == "BlinkyBlink")
        trigger (Achievements::BlinkyBlink);

    for (int i = 0; i < c.listeners.size(); ++i)
        c.listeners.getUnchecked (i)->updateSequence();
}

void Sequencer::numberEntered (const juce::String& text)
{
    if (controller == nullptr)
        return;

    const auto number = typedNumber (text);

    if (number >= 1 && number <= 513)
        controller->skipToSequence (static_cast<int> (number) - 1);

    // A refused number, and one that names the sequence already shown on its
    // first step (no refresh follows then, e.g. "3abc" on sequence 3), leave
    // the typed text: show the number itself.
    numberField.setText (juce::String (controller->currentSequence + 1));
}

void Sequencer::stepCountEntered (const juce::String& text)
{
    if (controller == nullptr)
        return;

    const auto count = typedNumber (text);

    // The controller refuses counts beyond 1024 itself.
    if (count > 0)
        controller->setLastStep (static_cast<int> (juce::jmin<juce::int64> (count, 1 << 20)) - 1);

    stepCountField.setText (juce::String (controller->getLastStepIndex() + 1));
}

//==============================================================================
void Sequencer::updateStep()
{
    if (controller == nullptr)
        return;

    auto& c = *controller;
    const auto lastStep = c.getLastStepIndex();

    if (stepper->buttons.size() != lastStep + 1)
        stepper->updateButtons();

    if (juce::isPositiveAndBelow (c.currentStep, stepper->buttons.size()))
        if (auto* button = stepper->buttons[c.currentStep]; ! button->getToggleState())
            button->triggerClick();

    stepCountField.setText (juce::String (lastStep + 1));

    const auto sequence = c.dataManager.getSequenceTree (c.currentSequence);
    nameField.setText (sequence.getProperty ("name", "Sequence " + juce::String (c.currentSequence + 1)).toString());
    numberField.setText (juce::String (c.currentSequence + 1));

    resized();

    const auto share = lastStep == 0 ? 0.0 : static_cast<double> (c.currentStep) / lastStep;
    const auto x = juce::roundToInt ((stepper->getWidth() - stepViewport.getWidth()) * share);
    const auto y = juce::roundToInt ((stepper->getHeight() - stepViewport.getHeight()) * 0.5);
    stepViewport.setViewPosition (juce::jmax (x, 0), juce::jmax (y, 0));
}

//==============================================================================
void Sequencer::paint (juce::Graphics& g)
{
    g.setColour (Colors::Greyscale::darker.withAlpha (static_cast<juce::uint8> (0xbf)));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void Sequencer::resized()
{
    using juce::jmax;
    using juce::jmin;

    const auto w = jmax (getWidth() - 20, 0);
    const auto h = jmax (getHeight() - 20, 0);

    // Left column: transport above, number and name below.
    const auto d = jmin (w, 140);
    const auto b = jmin (h, 25);
    const auto t = h - b;
    const auto e = jmin (d, 25);
    const auto g = jmin (d - e, 2);
    numberField.setBounds (10, 3 + h - b, e, b);
    nameField.setBounds (10 + e + g, 3 + h - b, d - e - g, b);

    auto left = d;
    auto x = 10;
    const auto take = [&left, &x] (int wanted)
    {
        const auto width = jmin (left, wanted);
        left -= width;
        x += width;
        return width;
    };

    const auto previousWidth = take (30);
    previousButton->setBounds (12, 5, jmax (previousWidth - 4, 0), jmax (t - 4, 0));
    take (15);
    const auto playX = x;
    const auto playWidth = take (50);
    playButton->setBounds (playX + 5, 8, jmax (playWidth - 10, 0), jmax (t - 10, 0));
    take (15);
    const auto nextX = x;
    const auto nextWidth = take (30);
    nextButton->setBounds (nextX + 2, 5, jmax (nextWidth - 4, 0), jmax (t - 4, 0));

    // Second column: plus, the step count, minus.
    left = w - d;
    x = 10 + d;
    take (10);
    const auto x2 = x;
    const auto a = take (30);
    const auto c = jmin (h, 20);
    const auto f = jmin (h - c, 30);
    const auto m = jmin (h - c - f, 20);
    plusButton->setBounds (x2 + 3, 18, jmax (a - 6, 0), jmax (c - 6, 0));
    stepCountField.setBounds (x2, 15 + c, a, f);
    minusButton->setBounds (x2 + 3, 18 + c + f, jmax (a - 6, 0), jmax (m - 6, 0));

    // The step row takes the rest, less a gap on either side.
    take (10);
    const auto x3 = x;
    const auto rowWidth = left - jmin (left, 10);
    stepViewport.setBounds (x3, 10, rowWidth, h);

    placeCopyGuide();

    const auto steps = controller != nullptr ? controller->getLastStepIndex() + 1 : 0;
    const auto side = steps > 0 ? jmax (40, jmin (rowWidth / steps, h)) : 40;
    stepper->buttonSize = side;
    stepper->setBounds (x3, 10, steps * side, stepViewport.getMaximumVisibleHeight());

    // The scroll bar may just have come or gone.
    if (stepper->getHeight() != stepViewport.getMaximumVisibleHeight())
        stepper->setBounds (x3, 10, steps * side, stepViewport.getMaximumVisibleHeight());
}

void Sequencer::moved()
{
    // The main content moves the bar without resizing it when only the
    // window's height changes; the guide on the parent has to come along.
    placeCopyGuide();
}

void Sequencer::placeCopyGuide()
{
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    if (copyGuide->getParentComponent() == nullptr)
        parent->addChildComponent (*copyGuide);

    // Over the step row, reaching 50 px above the bar.
    const auto row = stepViewport.getBounds();
    copyGuide->setBounds (getX() + row.getX(), getY() - 50, row.getWidth(), 100);
}
