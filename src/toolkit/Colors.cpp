#include "toolkit/Colors.h"

#include "BinaryData.h"

namespace Colors
{
namespace Primary
{
const juce::Colour base { juce::Colour (0xff19a9ff).withBrightness (1.0f) };
const juce::Colour darker { juce::Colour (0xff06a2ff).withBrightness (0.5f) };
const juce::Colour darkest { juce::Colour (0xff0080cb).withBrightness (0.2f) };
const juce::Colour brighter { 0xff45baff };
const juce::Colour brightest { 0xff72cafd };
} // namespace Primary

namespace Secondary
{
const juce::Colour base { juce::Colour (0xffff920b).withBrightness (1.0f) };
const juce::Colour darker { juce::Colour (0xffff8c00).withBrightness (0.2f) };
const juce::Colour brighter { 0xffffa73a };
const juce::Colour brightest { 0xffffbc6a };
} // namespace Secondary

namespace Greyscale
{
const juce::Colour base { 0xff1c2c3a };
const juce::Colour darker { 0xff16222d };
const juce::Colour darkest { 0xff152029 };
const juce::Colour brighter { 0xff2d3843 };
const juce::Colour brightest { 0xff99a8b7 };
} // namespace Greyscale

namespace
{
juce::ReferenceCountedObjectPtr<juce::Typeface> makeTypeface (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}

// Function-local statics: made on first use and released by the exit handlers
// in reverse order of their making, so before the framework's own statics
// that were made while they were being built.
const juce::ReferenceCountedObjectPtr<juce::Typeface>& boldTypeface()
{
    static const auto typeface = makeTypeface (BinaryData::OpenSansBold_ttf, BinaryData::OpenSansBold_ttfSize);
    return typeface;
}

const juce::ReferenceCountedObjectPtr<juce::Typeface>& regularTypeface()
{
    static const auto typeface = makeTypeface (BinaryData::OpenSansRegular_ttf, BinaryData::OpenSansRegular_ttfSize);
    return typeface;
}
} // namespace

const EmbeddedTypeface bold { boldTypeface };
const EmbeddedTypeface regular { regularTypeface };
} // namespace Colors

const char* const& temp2 = BinaryData::OpenSansBold_ttf;
const int temp2Size = BinaryData::OpenSansBold_ttfSize;
