/*
 * Pins each palette entry in Colors to a fixed ARGB value and requires it to be opaque. Checks
 * that the bold and regular typefaces load with the expected family and style and actually draw,
 * and that the embedded bold font data temp2 matches the font file in the source tree byte for
 * byte. Faces are told apart by rendering the same text into blank 200x40 images and counting the
 * pixels that differ.
 */
#include <gtest/gtest.h>

#include "toolkit/Colors.h"

namespace
{
// The colour is held by reference, so each entry reads the object that Colors itself defines.
struct PaletteEntry
{
    const char* name;
    const juce::Colour& colour;
    juce::uint32 expected;
};

const PaletteEntry palette[] = {
    { "Primary::base", Colors::Primary::base, 0xff19a9ff },
    { "Primary::darker", Colors::Primary::darker, 0xff035180 },
    { "Primary::darkest", Colors::Primary::darkest, 0xff002033 },
    { "Primary::brighter", Colors::Primary::brighter, 0xff45baff },
    { "Primary::brightest", Colors::Primary::brightest, 0xff72cafd },
    { "Secondary::base", Colors::Secondary::base, 0xffff920b },
    { "Secondary::darker", Colors::Secondary::darker, 0xff331c00 },
    { "Secondary::brighter", Colors::Secondary::brighter, 0xffffa73a },
    { "Secondary::brightest", Colors::Secondary::brightest, 0xffffbc6a },
    { "Greyscale::base", Colors::Greyscale::base, 0xff1c2c3a },
    { "Greyscale::darker", Colors::Greyscale::darker, 0xff16222d },
    { "Greyscale::darkest", Colors::Greyscale::darkest, 0xff152029 },
    { "Greyscale::brighter", Colors::Greyscale::brighter, 0xff2d3843 },
    { "Greyscale::brightest", Colors::Greyscale::brightest, 0xff99a8b7 },
};

// Resolves a font file in the resources/fonts folder under KINTRA_SOURCE_DIR.
juce::File sourceFont (const char* name)
{
    return juce::File (KINTRA_SOURCE_DIR).getChildFile ("resources/fonts").getChildFile (name);
}

/** Renders text in the given typeface and returns the image, so that two faces can be told apart by what they draw. */
juce::Image render (const juce::Typeface::Ptr& face, const juce::String& text)
{
    // The image starts fully transparent, and a 30-high font on baseline 32 keeps the glyphs
    // within its 40 rows.
    juce::Image image (juce::Image::ARGB, 200, 40, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (face).withHeight (30.0f));
    g.drawSingleLineText (text, 2, 32);
    return image;
}

// Walks a's dimensions only, so b must be at least as large; every caller passes images of the
// same size.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}
} // namespace

TEST (Colors, EveryPaletteEntryHasItsValueAndIsOpaque)
{
    for (const auto& entry : palette)
    {
        EXPECT_EQ (entry.colour.getARGB(), entry.expected) << entry.name;
        EXPECT_TRUE (entry.colour.isOpaque()) << entry.name;
    }
}

TEST (Colors, TypefacesAreTheEmbeddedBoldAndRegularFaces)
{
    ASSERT_NE (Colors::bold.get(), nullptr);
    ASSERT_NE (Colors::regular.get(), nullptr);
    EXPECT_EQ (Colors::bold->getName(), "Open Sans");
    EXPECT_EQ (Colors::bold->getStyle(), "Bold");
    EXPECT_EQ (Colors::regular->getName(), "Open Sans");
    EXPECT_EQ (Colors::regular->getStyle(), "Regular");
    // Two reads returning one pointer show the typeface is created once and shared.
    EXPECT_EQ (Colors::bold.get(), Colors::bold.get()) << "made once";

    const juce::Font titleFont (Colors::bold);
    EXPECT_EQ (titleFont.getTypefacePtr().get(), Colors::bold.get());

    // Both really draw, and differently: neither fell back to another face.
    const auto boldText = render (Colors::bold, "Kintra 1234");
    const auto regularText = render (Colors::regular, "Kintra 1234");
    // More than 200 inked pixels against a blank image show the bold face drew something. More
    // than 100 differences from the regular rendering show the two are distinct faces.
    EXPECT_GT (differingPixels (boldText, juce::Image (juce::Image::ARGB, 200, 40, true)), 200);
    EXPECT_GT (differingPixels (boldText, regularText), 100);
}

TEST (Colors, Temp2HoldsTheBoldFace)
{
    juce::MemoryBlock committed;
    ASSERT_TRUE (sourceFont ("OpenSans-Bold.ttf").loadFileAsData (committed));
    // The sizes are compared first, so the memcmp below reads no further than either buffer.
    ASSERT_EQ (static_cast<size_t> (temp2Size), committed.getSize());
    EXPECT_EQ (std::memcmp (temp2, committed.getData(), committed.getSize()), 0);

    const auto fromTemp2 = juce::Typeface::createSystemTypefaceFor (temp2, static_cast<size_t> (temp2Size));
    ASSERT_NE (fromTemp2, nullptr);
    // The face made from temp2 is a separate object, yet the zero-pixel difference below shows it
    // draws the same glyphs as Colors::bold.
    EXPECT_NE (fromTemp2.get(), Colors::bold.get()) << "a typeface of its own";
    EXPECT_EQ (fromTemp2->getName(), "Open Sans");
    EXPECT_EQ (fromTemp2->getStyle(), "Bold");
    EXPECT_EQ (differingPixels (render (fromTemp2, "Kintra"), render (Colors::bold, "Kintra")), 0);
}
