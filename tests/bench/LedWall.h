#pragma once

// An LED wall as the host lays it out at large installations: rectangles and
// 8-point polygons in rows and columns over a 4000 x 8800 composition, split
// over four screens.

#include "model/ChaseController.h"
#include "model/DataIdentifiers.h"
#include "model/Screen.h"

#include <cmath>

namespace kintra::bench
{
constexpr int compositionWidth = 4000;
constexpr int compositionHeight = 8800;
constexpr juce::int64 firstSliceId = 1000000;

/** Columns and rows of the wall for that many slices, about square cells. */
inline juce::Point<int> wallGrid (int sliceCount)
{
    const auto columns = (int) std::ceil (std::sqrt ((double) sliceCount * compositionWidth / compositionHeight));
    return { columns, (sliceCount + columns - 1) / columns };
}

/** Slice number `index`: every other one a rectangle, the rest an 8-point
    polygon inside the same cell (its mask). */
inline Slice makeWallSlice (int index, int columns, int rows)
{
    const auto cellW = (float) compositionWidth / (float) columns;
    const auto cellH = (float) compositionHeight / (float) rows;
    const auto cell = juce::Rectangle<float> ((float) (index % columns) * cellW, (float) (index / columns) * cellH,
                                              cellW, cellH).reduced (cellW * 0.1f, cellH * 0.1f);
    Slice slice;
    slice.name = "LED " + juce::String (index + 1);
    slice.uniqueId = firstSliceId + index;
    slice.inputRect.add (cell.getTopLeft(), cell.getTopRight(), cell.getBottomRight(), cell.getBottomLeft());

    if (index % 2 != 0)
    {
        for (int i = 0; i < 8; ++i)
        {
            const auto angle = juce::MathConstants<float>::twoPi * (float) i / 8.0f;
            slice.mask.add ({ cell.getCentreX() + std::cos (angle) * cell.getWidth() / 2.0f,
                              cell.getCentreY() + std::sin (angle) * cell.getHeight() / 2.0f });
        }
    }

    return slice;
}

/** The document's "screens" node of a wall of that many slices. */
inline juce::ValueTree makeWallScreens (int sliceCount)
{
    const auto grid = wallGrid (sliceCount);
    juce::ValueTree node (DataIdentifiers::Screens);
    node.setProperty ("x", compositionWidth, nullptr);
    node.setProperty ("y", compositionHeight, nullptr);

    for (int s = 0; s < 4; ++s)
    {
        Screen screen;
        screen.uniqueId = s + 1;
        screen.name = "Screen " + juce::String (s + 1);
        screen.enabled = true;

        for (int i = s * sliceCount / 4; i < (s + 1) * sliceCount / 4; ++i)
            screen.slices.add (makeWallSlice (i, grid.x, grid.y));

        node.appendChild (screen.toValueTree(), nullptr);
    }

    return node;
}

/** The same node as it reads back from the document file: every value text,
    as the window has it after a start. */
inline juce::ValueTree asReadFromFile (const juce::ValueTree& node)
{
    const auto xml = node.createXml();
    const auto parsed = juce::parseXML (xml->toString());
    return juce::ValueTree::fromXml (*parsed);
}

/** Writes a chase document holding the wall where a controller opens it
    when no document was used before: the new-document file of the app's folder. */
inline void writeWallDocument (int sliceCount)
{
    juce::ValueTree root ("Kintra");
    root.setProperty ("version", KintraVersion::current, nullptr);
    root.appendChild (makeWallScreens (sliceCount), nullptr);

    const auto file = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                          .getChildFile ("Kintra/NewKintraDocument.xml");
    file.getParentDirectory().createDirectory();
    root.createXml()->writeTo (file);
}
} // namespace kintra::bench
