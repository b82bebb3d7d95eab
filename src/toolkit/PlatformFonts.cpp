/*
 * Builds fonts by family name, falling back to the platform's default sans family when the named
 * family is not among the installed typefaces.
 */
#include "toolkit/PlatformFonts.h"

namespace PlatformFonts
{
namespace
{
juce::Font installedOrDefaultSans (const juce::String& family, bool installed, float height, int styleFlags)
{
    return { installed ? family : juce::Font::getDefaultSansSerifFontName(), height, styleFlags };
}
} // namespace

juce::Font verdana (float height, int styleFlags)
{
    // Looked up once on first call, so a font installed while running stays unseen.
    static const bool installed = juce::Font::findAllTypefaceNames().contains ("Verdana");
    return installedOrDefaultSans ("Verdana", installed, height, styleFlags);
}

juce::Font impact (float height, int styleFlags)
{
    static const bool installed = juce::Font::findAllTypefaceNames().contains ("Impact");
    return installedOrDefaultSans ("Impact", installed, height, styleFlags);
}
} // namespace PlatformFonts
