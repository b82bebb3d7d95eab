#pragma once

#include <juce_graphics/juce_graphics.h>

/** The outline half of a shaped button: the outline's points, normalised to
    the composition size, and the path built from them. A plain data part
    without virtual operations; the button that inherits it fills the path. */
class PathButton
{
public:
    /** Keeps every point divided by the size; the path starts empty. An axis
        of size 0 or less is kept as it is (a composition without a size
        must not turn the outline into infinities). */
    PathButton (const juce::Array<juce::Point<float>>& outline, juce::Point<int> size);

    /** The divisor used for one axis of the composition size. */
    static float axisScale (int length) noexcept { return length > 0 ? (float) length : 1.0f; }

    juce::Path path;
    juce::Array<juce::Point<float>> points;
};
