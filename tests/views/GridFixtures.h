#pragma once

// Reading and reaching the grid overlay's borders on screen.

#include "views/ResizableGridComponent.h"

namespace kintra::test
{
/** A border's value: the centre of its line in composition pixels. */
inline int borderValue (const ResizableGridComponent& overlay, const GridBorderComponent& b)
{
    return b.vertical ? overlay.getX() + b.getX() + b.getWidth() / 2
                      : overlay.getY() + b.getY() + b.getHeight() / 2;
}

/** The values of the borders on one axis, sorted as the overlay commits them. */
inline juce::Array<int> shownBorders (const ResizableGridComponent& overlay, bool vertical)
{
    juce::Array<int> result;

    for (auto* b : vertical ? overlay.columnBorders : overlay.rowBorders)
        result.add (borderValue (overlay, *b));

    result.sort();
    return result;
}

/** A screen point on a border, halfway between the first two borders across it. */
inline juce::Point<int> pointOnBorder (const ResizableGridComponent& overlay, const GridBorderComponent& b)
{
    const auto& across = b.vertical ? overlay.rowBorders : overlay.columnBorders;
    const auto centre = [&b] (const GridBorderComponent* c) { return b.vertical ? c->getBounds().getCentreY()
                                                                                : c->getBounds().getCentreX(); };
    const auto along = (centre (across[0]) + centre (across[1])) / 2;

    return overlay.localPointToGlobal (b.vertical ? juce::Point<int> (b.getBounds().getCentreX(), along)
                                                  : juce::Point<int> (along, b.getBounds().getCentreY()));
}
} // namespace kintra::test
