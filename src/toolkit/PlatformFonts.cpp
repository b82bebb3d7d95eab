#include "toolkit/PlatformFonts.h"

namespace PlatformFonts
{
juce::Font verdana (float height, int styleFlags)
{
    static const bool installed = juce::Font::findAllTypefaceNames().contains ("Verdana");
    return { installed ? juce::String ("Verdana") : juce::Font::getDefaultSansSerifFontName(), height, styleFlags };
}
} // namespace PlatformFonts
