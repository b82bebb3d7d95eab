#include "views/GridBorderComponent.h"

#include "toolkit/Colors.h"

GridBorderComponent::GridBorderComponent (int position, bool isVertical)
    : vertical (isVertical)
{
    // Centred on the position; the overlay stretches it across the grid.
    if (vertical)
        setBounds (position - thickness / 2, 0, thickness, 1);
    else
        setBounds (0, position - thickness / 2, 1, thickness);
}

GridBorderComponent::~GridBorderComponent() = default;

//==============================================================================
void GridBorderComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto inset = (float) (thickness / 2);

    // A 2 px line through the middle, stopping short of both ends by half the
    // band, so that crossing borders leave the corners of the grid open.
    const auto line = vertical
        ? juce::Rectangle<float> (w / 2.0f - 1.0f, inset, 2.0f, juce::jmax (0.0f, h - (float) thickness))
        : juce::Rectangle<float> (inset, h / 2.0f - 1.0f, juce::jmax (0.0f, w - (float) thickness), 2.0f);

    const auto colour = (hovered || isMouseOver()) ? Colors::Secondary::brightest : Colors::Primary::base;

    // Checks 4 px long along the line and as thick as it: 4 px dashes, 4 px gaps.
    g.fillCheckerBoard (line, vertical ? 2.0f : 4.0f, vertical ? 4.0f : 2.0f,
                        colour, juce::Colours::transparentBlack);
}

void GridBorderComponent::resized()
{
}

//==============================================================================
void GridBorderComponent::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    toFront (false);

    if (onHover)
        onHover();

    repaint();
}

void GridBorderComponent::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void GridBorderComponent::mouseDown (const juce::MouseEvent& e)
{
    copied = false;
    pressPosition = getPosition();
    dragger.startDraggingComponent (this, e);
}

void GridBorderComponent::mouseDrag (const juce::MouseEvent& e)
{
    // The copy is made before this border moves, so it stays where the drag began.
    if (e.mods.isAltDown() && ! copied)
    {
        copied = true;

        if (onDragStart)
            onDragStart (vertical);
    }

    dragger.dragComponent (this, e, nullptr);

    if (vertical)
        setTopLeftPosition (getX(), pressPosition.y);
    else
        setTopLeftPosition (pressPosition.x, getY());

    // The commit behind onMove rebuilds views; keep the callback alive on the
    // stack in case it ends up replacing this border.
    if (const auto move = onMove)
        move();
}

void GridBorderComponent::mouseUp (const juce::MouseEvent&)
{
}
