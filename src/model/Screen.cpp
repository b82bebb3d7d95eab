/*
 * Converts a Screen to and from a ValueTree node. The screen's id, name and enabled flag become
 * properties, and each slice becomes a child. That child holds an inputRect node, with its points
 * and orientation, and a mask node. fromValueTree reads that layout back, and every coordinate
 * goes through readFloat, so unreadable or out-of-range values become 0.
 */
#include "model/Screen.h"

#include "model/DataIdentifiers.h"
#include "toolkit/ExternalXml.h"

#include <cmath>
#include <limits>

namespace
{
const juce::Identifier screenType { "screen" };
const juce::Identifier inputRectType { "inputRect" };
const juce::Identifier maskType { "mask" };
// Points are children of this type, in list order, each with x and y stored as double.
const juce::Identifier pointType { "point" };
const juce::Identifier xProperty { "x" };
const juce::Identifier yProperty { "y" };
const juce::Identifier orientationProperty { "orientation" };

juce::ValueTree pointsToTree (const juce::Identifier& type, const juce::Array<juce::Point<float>>& points)
{
    juce::ValueTree tree (type);

    for (const auto& p : points)
    {
        juce::ValueTree point (pointType);
        point.setProperty (xProperty, static_cast<double> (p.x), nullptr);
        point.setProperty (yProperty, static_cast<double> (p.y), nullptr);
        tree.appendChild (point, nullptr);
    }

    return tree;
}

/** A coordinate or angle as float. Read from a document it is text: the
    framework's own reading of an exponent of many digits overflows, and a
    value beyond the range of float cannot be converted, so text goes through
    the guarded reader (0 for what does not fit). */
float readFloat (const juce::var& value)
{
    if (value.isString())
        return ExternalXml::readFloat (value.toString()).value_or (0.0f);

    // Numbers outside float range become 0 instead of overflowing: 1e40 exceeds float's maximum of
    // about 3.4e38, so it reads as 0, as do NaN and infinity.
    const auto number = static_cast<double> (value);
    return std::isfinite (number) && std::abs (number) <= std::numeric_limits<float>::max() ? static_cast<float> (number) : 0.0f;
}

juce::Array<juce::Point<float>> pointsFromTree (const juce::ValueTree& tree)
{
    juce::Array<juce::Point<float>> points;

    // Each child is read as a point whatever its type, and a missing x or y reads as 0.
    for (const auto& point : tree)
        points.add ({ readFloat (point.getProperty (xProperty, 0.0)), readFloat (point.getProperty (yProperty, 0.0)) });

    return points;
}
} // namespace

juce::ValueTree Screen::toValueTree() const
{
    juce::ValueTree tree (screenType);
    tree.setProperty (DataIdentifiers::UniqueId, uniqueId, nullptr);
    tree.setProperty (DataIdentifiers::Name, name, nullptr);
    tree.setProperty (DataIdentifiers::Enabled, enabled, nullptr);

    for (const auto& slice : slices)
    {
        juce::ValueTree sliceTree (DataIdentifiers::Slice);
        sliceTree.setProperty (DataIdentifiers::Name, slice.name, nullptr);
        sliceTree.setProperty (DataIdentifiers::UniqueId, slice.uniqueId, nullptr);
        sliceTree.setProperty (DataIdentifiers::Enabled, slice.enabled, nullptr);

        auto inputRect = pointsToTree (inputRectType, slice.inputRect);
        // The orientation lives on the inputRect node, so it is read back only when that node
        // exists.
        inputRect.setProperty (orientationProperty, static_cast<double> (slice.inputOrientation), nullptr);
        sliceTree.appendChild (inputRect, nullptr);
        sliceTree.appendChild (pointsToTree (maskType, slice.mask), nullptr);

        tree.appendChild (sliceTree, nullptr);
    }

    return tree;
}

Screen Screen::fromValueTree (juce::ValueTree tree)
{
    Screen screen;
    // A node without an id yields 0, which no lookup by host id can tell apart from a real zero.
    screen.uniqueId = static_cast<juce::int64> (tree.getProperty (DataIdentifiers::UniqueId, 0));
    screen.name = tree.getProperty (DataIdentifiers::Name).toString();
    screen.enabled = static_cast<bool> (tree.getProperty (DataIdentifiers::Enabled, false));

    // Each child becomes a slice without checking its type, so any other child would add a slice
    // with empty values.
    for (const auto& child : tree)
    {
        Slice slice;
        slice.name = child.getProperty (DataIdentifiers::Name).toString();
        slice.uniqueId = static_cast<juce::int64> (child.getProperty (DataIdentifiers::UniqueId, 0));
        slice.enabled = static_cast<bool> (child.getProperty (DataIdentifiers::Enabled, false));

        // Without an inputRect child, the slice keeps an empty rectangle and orientation 0.
        if (auto inputRect = child.getChildWithName (inputRectType); inputRect.isValid())
        {
            slice.inputOrientation = readFloat (inputRect.getProperty (orientationProperty, 0.0));
            slice.inputRect = pointsFromTree (inputRect);
        }

        if (auto mask = child.getChildWithName (maskType); mask.isValid())
            slice.mask = pointsFromTree (mask);

        screen.slices.add (std::move (slice));
    }

    return screen;
}
