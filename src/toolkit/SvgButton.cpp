/*
 * Reads the embedded SVG into a path once, at construction. Each paint then fills that path, or
 * onPath while toggled on, in the colour the button's state picks, scaled to fit the button and
 * centred in it.
 */
#include "toolkit/SvgButton.h"

//==============================================================================
SvgButton::SvgButton (const char* svgData, int numBytes)
    : juce::Button ({}),
      path (outlineOf (svgData, numBytes))
{
}

SvgButton::~SvgButton() = default;

juce::Path SvgButton::outlineOf (const char* svgData, int numBytes)
{
    if (svgData == nullptr || numBytes <= 0)
        return {};

    if (auto drawable = juce::Drawable::createFromImageData (svgData, static_cast<size_t> (numBytes)))
        return drawable->getOutlineAsPath();

    return {};
}

void SvgButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                             bool shouldDrawButtonAsDown)
{
    const auto toggled = getToggleState();
    // onPath counts only when it differs from an empty path; otherwise a toggled button shows
    // path.
    auto shape = (toggled && onPath != juce::Path()) ? onPath : path;

    if (shape.isEmpty())
        return;

    auto colour = normalColour;

    // Disabled wins over pressed or toggled, and those win over hover.
    if (! isEnabled())
        colour = disabledColour;
    else if (shouldDrawButtonAsDown || toggled)
        colour = downColour;
    else if (shouldDrawButtonAsHighlighted)
        colour = overColour;

    const auto shapeBounds = shape.getBounds();
    juce::AffineTransform transform;

    // Scaling is tried only when both the shape's box and the button have area; otherwise the path
    // is filled at its own coordinates.
    if (! shapeBounds.isEmpty() && ! getLocalBounds().isEmpty())
        transform = shape.getTransformToScaleToFit (getLocalBounds().toFloat(), true, juce::Justification::centred);

    g.setColour (colour);
    g.fillPath (shape, transform);
}

// Nothing to lay out: each paint fits the shape to the current bounds.
void SvgButton::resized()
{
}
