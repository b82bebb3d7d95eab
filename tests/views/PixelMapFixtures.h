#pragma once

// Slices, screens and pixel probes for the pixel map's tests.

#include <juce_graphics/juce_graphics.h>

#include "TestSupport.h"
#include "model/Screen.h"

#include <initializer_list>

namespace kintra::test::pixelmap
{
/** A slice whose input rectangle is the given box (no mask). */
inline Slice rectSlice (const juce::String& name, float x, float y, float w, float h, float orientation = 0.0f)
{
    Slice slice;
    slice.name = name;
    slice.inputRect = points ({ { x, y }, { x + w, y }, { x + w, y + h }, { x, y + h } });
    slice.inputOrientation = orientation;
    return slice;
}

inline Screen screenOf (std::initializer_list<Slice> slices, bool enabled = true)
{
    Screen screen;
    screen.name = "Screen";
    screen.enabled = enabled;

    for (const auto& s : slices)
        screen.slices.add (s);

    return screen;
}

inline juce::Array<Screen> screensOf (std::initializer_list<Screen> screens)
{
    juce::Array<Screen> result;

    for (const auto& s : screens)
        result.add (s);

    return result;
}

inline const juce::Colour red { 255, 0, 0 };
inline const juce::Colour redDarkened { 182, 0, 0 };

/** Counts the checks a straight run of pixels crosses: colour changes
    between the two checker colours plus one. Pixels of any other colour
    (the lines, the circle, their anti-aliased edges) are skipped. */
inline int checksAlong (const juce::Image& image, juce::Point<int> from, juce::Point<int> step, int length,
                        juce::Colour first, juce::Colour second)
{
    int checks = 0;
    juce::Colour last;

    for (int i = 0; i < length; ++i)
    {
        const auto p = from + step * i;
        const auto c = image.getPixelAt (p.x, p.y);

        if (c != first && c != second)
            continue;

        if (checks == 0 || c != last)
            ++checks;

        last = c;
    }

    return checks;
}

/** Whether every pixel of the area is fully transparent. */
inline bool transparent (const juce::Image& image, juce::Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;

    return true;
}
} // namespace kintra::test::pixelmap
