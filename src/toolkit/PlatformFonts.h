#pragma once

#include <juce_graphics/juce_graphics.h>

/** Fonts the system asks the platform for by name. */
namespace PlatformFonts
{
/** "Verdana" at the given height and style where it is installed. Elsewhere
    (Linux has no Verdana) the platform's default sans: asking for a missing
    family by name gives glyphs of a fallback face without its bold weight,
    and the dialog titles and buttons must stay bold. */
juce::Font verdana (float height, int styleFlags);

/** "Impact" (the pixel map's labels) where it is installed, else the
    platform's default sans, for the same reason as verdana(). */
juce::Font impact (float height, int styleFlags);
} // namespace PlatformFonts
