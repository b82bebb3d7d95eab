/*
 * Stores each outline point divided by the composition size, axis by axis, as fractions of it.
 */
#include "views/PathButton.h"

PathButton::PathButton (const juce::Array<juce::Point<float>>& outline, juce::Point<int> size)
{
    const auto sx = axisScale (size.x);
    const auto sy = axisScale (size.y);

    points.ensureStorageAllocated (outline.size());

    for (const auto& p : outline)
        points.add ({ p.x / sx, p.y / sy });
}
