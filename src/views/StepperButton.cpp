/*
 * Makes each step button hand its press, drag and release to the row's callbacks, and draws it.
 * The base class still handles press and release, but mouseDrag never reaches it. paintButton
 * picks the colour, size and label from the beat, selection, hover and copy-target state.
 */
#include "views/StepperButton.h"

#include "toolkit/Colors.h"

StepperButton::StepperButton (const juce::String& name, int stepIndex)
    : juce::Button (name),
      index (stepIndex)
{
}

StepperButton::~StepperButton() = default;

//==============================================================================
void StepperButton::mouseDown (const juce::MouseEvent& e)
{
    // The base class takes the press first, so the button is already down when onPress runs.
    juce::Button::mouseDown (e);

    if (onPress)
        onPress();
}

void StepperButton::mouseDrag (const juce::MouseEvent& e)
{
    // The button's own drag handling would let go of the pressed state when
    // the pointer leaves; the copy gesture keeps the source pressed.
    if (onDrag)
        onDrag (e);
}

void StepperButton::mouseUp (const juce::MouseEvent& e)
{
    // The base class handles the release, including any click it triggers, before onRelease runs.
    // A release with no drag reaches only the base class.
    juce::Button::mouseUp (e);

    if (e.mouseWasDraggedSinceMouseDown() && onRelease)
        onRelease();
}

//==============================================================================
void StepperButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                 bool shouldDrawButtonAsDown)
{
    // index is 0-based, so indexes 0, 4, 8… are beats. A toggled (selected) step takes the
    // secondary colour whatever its beat.
    const auto isBeat = index % 4 == 0;
    auto colour = isBeat ? (shouldDrawButtonAsHighlighted ? Colors::Primary::brightest : Colors::Primary::base)
                         : (shouldDrawButtonAsHighlighted ? Colors::Primary::base : Colors::Primary::darker);

    if (getToggleState())
        colour = shouldDrawButtonAsHighlighted ? Colors::Secondary::brightest : Colors::Secondary::base;

    // The square's side is the smaller of width and height, less 5, centred on integer halves. A
    // 40 x 40 button gives side 35 and x0 = y0 = 20 - 17.5 = 2.5.
    const auto side = static_cast<float> (juce::jmin (getWidth(), getHeight()) - 5);
    const auto x0 = static_cast<float> (getWidth() / 2) - side / 2.0f;
    const auto y0 = static_cast<float> (getHeight() / 2) - side / 2.0f;

    juce::Path shape;

    if (isBeat)
    {
        shape.addRoundedRectangle (x0, y0, side, side, 5.0f);
    }
    else
    {
        // Off-beat squares are inset by 5 on each side, clamped at 0 on tiny buttons. With side
        // 35, the inner square is 25 wide at 7.5.
        const auto inner = juce::jmax (side - 10.0f, 0.0f);
        shape.addRoundedRectangle (x0 + 5.0f, y0 + 5.0f, inner, inner, 5.0f);
    }

    g.setColour (colour);

    if (shouldDrawButtonAsDown)
        g.fillPath (shape, juce::AffineTransform::scale (0.9f, 0.9f, x0 + side / 2.0f, y0 + side / 2.0f));
    else
        g.fillPath (shape);

    // The number's font is a quarter of the button's height (10 for 40), and its box is raised by
    // one pixel.
    if (getToggleState() || isMouseOverOrDragging() || copyTarget)
    {
        g.setColour (Colors::Primary::darkest);
        g.setFont (juce::Font (Colors::bold).withHeight (0.25f * static_cast<float> (getHeight())).boldened());
        g.drawText (getName(), juce::Rectangle<float> (x0, y0 - 1.0f, side, side), juce::Justification::centred, false);
    }
}
