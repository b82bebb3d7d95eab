// The SVG button rendered into an image: which colour and which shape it
// draws in each state.

#include <gtest/gtest.h>

#include "BinaryData.h"
#include "toolkit/SvgButton.h"

namespace
{
// A 10 x 10 square and a triangle pointing right, as the icons are: filled
// shapes without strokes.
const char squareSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><path d="M0 0H10V10H0Z"/></svg>)";
// Its apex at (10, 5) leaves the top right corner uncovered, which the toggle test checks at pixel
// (37, 3) of the 40 x 40 button.
const char triangleSvg[] = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><path d="M0 0L10 5L0 10Z"/></svg>)";

// Four opaque, distinct colours, so each pixel check shows which state painted it; colours left at
// their default draw nothing, as a later test shows.
const juce::Colour normal { 0xff102030 }, over { 0xff405060 }, down { 0xff708090 }, disabled { 0xffa0b0c0 };

// Parses the SVG into a Drawable and returns its outline as one path, the form the button's onPath
// takes.
juce::Path outlineOf (const char* svg)
{
    return juce::Drawable::createFromImageData (svg, strlen (svg))->getOutlineAsPath();
}

class SvgButtonTest : public ::testing::Test
{
protected:
    // Every state gets its own colour, and the button sits inside a parent, so disabling the
    // parent later changes what the button paints.
    SvgButtonTest()
    {
        button.normalColour = normal;
        button.overColour = over;
        button.downColour = down;
        button.disabledColour = disabled;
        parent.addAndMakeVisible (button);
        parent.setBounds (0, 0, 100, 100);
        // The 10 x 10 square scales by four to fill the whole 40 x 40 button, so pixel (20, 20)
        // lies inside it.
        button.setBounds (0, 0, 40, 40);
    }

    // Paints straight into a cleared ARGB image of the button's size: highlighted and down come
    // from the arguments, while enabled and toggled come from the button's own state.
    juce::Image render (bool highlighted, bool isDown)
    {
        juce::Image image (juce::Image::ARGB, button.getWidth(), button.getHeight(), true);
        juce::Graphics g (image);
        button.paintButton (g, highlighted, isDown);
        return image;
    }

    juce::Component parent;
    // Starts with the square; the toggled-on shape stays unset until a test assigns onPath.
    SvgButton button { squareSvg, (int) strlen (squareSvg) };
};
} // namespace

TEST_F (SvgButtonTest, StateColoursInTheirOrderOfPrecedence)
{
    // Each row sets the button's state, renders it and expects one colour at the centre; the rows
    // show that toggled gives the down colour and that disabled overrides every other flag.
    struct Case { bool enabled, toggled, highlighted, isDown; juce::Colour expected; const char* what; };
    const Case cases[] = {
        { true,  false, false, false, normal,   "at rest" },
        { true,  false, true,  false, over,     "under the mouse" },
        { true,  false, true,  true,  down,     "pressed" },
        { true,  true,  false, false, down,     "toggled on" },
        { false, true,  true,  true,  disabled, "disabled beats toggled and pressed" },
    };

    for (const auto& c : cases)
    {
        button.setEnabled (c.enabled);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        EXPECT_EQ (render (c.highlighted, c.isDown).getPixelAt (20, 20), c.expected) << c.what;
    }

    // Puts the button back to enabled and untoggled, so only the parent's state can explain the
    // disabled colour.
    button.setEnabled (true);
    button.setToggleState (false, juce::dontSendNotification);
    parent.setEnabled (false);
    EXPECT_EQ (render (true, false).getPixelAt (20, 20), disabled) << "a disabled parent disables it";
}

TEST_F (SvgButtonTest, ColoursLeftAtZeroDrawNothing)
{
    // A fresh button with no colours assigned, painted highlighted and pressed, must still leave
    // the centre fully transparent.
    SvgButton plain { squareSvg, (int) strlen (squareSvg) };
    plain.setBounds (0, 0, 20, 20);
    juce::Image image (juce::Image::ARGB, 20, 20, true);
    juce::Graphics g (image);
    plain.paintButton (g, true, true);

    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0);
}

TEST_F (SvgButtonTest, ToggledOnShowsTheSecondShapeOnlyWhenThereIsOne)
{
    button.setToggleState (true, juce::dontSendNotification);

    // Without a second shape the square stays, in the down colour.
    auto image = render (false, false);
    // (37, 3) is inside the square but outside the triangle, so it tells which shape was drawn.
    EXPECT_EQ (image.getPixelAt (37, 3), down);

    // The triangle leaves the top right corner empty.
    button.onPath = outlineOf (triangleSvg);
    image = render (false, false);
    EXPECT_EQ (image.getPixelAt (37, 3).getAlpha(), 0);
    // (5, 20) sits near the left edge, halfway down: it is inside the triangle, whose corners
    // scale to (0, 0), (40, 20) and (0, 40).
    EXPECT_EQ (image.getPixelAt (5, 20), down);

    button.setToggleState (false, juce::dontSendNotification);
    EXPECT_EQ (render (false, false).getPixelAt (37, 3), normal) << "toggled off: the first shape again";
}

TEST_F (SvgButtonTest, ShapeIsScaledToFitAndCentred)
{
    // The 10 x 10 viewBox scales to the smaller side, 20, and is centred: columns 20 to 40 are
    // filled, so 18 and 42 fall outside and 22 and 38 inside.
    button.setBounds (0, 0, 60, 20); // wide: a 20 x 20 square in the middle
    auto image = render (false, false);
    EXPECT_EQ (image.getPixelAt (18, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (22, 10), normal);
    EXPECT_EQ (image.getPixelAt (38, 10), normal);
    EXPECT_EQ (image.getPixelAt (42, 10).getAlpha(), 0);

    // The same in the other direction: rows 20 to 40 are filled.
    button.setBounds (0, 0, 20, 60); // tall
    image = render (false, false);
    EXPECT_EQ (image.getPixelAt (10, 18).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 22), normal);
    EXPECT_EQ (image.getPixelAt (10, 42).getAlpha(), 0);
}

TEST_F (SvgButtonTest, EmbeddedIconsAreOneFilledShapeEach)
{
    struct Icon { const char* data; int size; const char* name; };

    // Each embedded icon must load into a non-empty path wider than 15 units, so an icon whose
    // outline comes out empty or tiny fails here.
    for (auto icon : { Icon { BinaryData::compress_svg, BinaryData::compress_svgSize, "compress" },
                       Icon { BinaryData::hand_svg, BinaryData::hand_svgSize, "hand" },
                       Icon { BinaryData::magnifier_svg, BinaryData::magnifier_svgSize, "magnifier" } })
    {
        SvgButton iconButton { icon.data, icon.size };
        EXPECT_FALSE (iconButton.path.isEmpty()) << icon.name;
        EXPECT_GT (iconButton.path.getBounds().getWidth(), 15.0f) << icon.name;
    }

    // The magnifier's lens is a ring: its middle stays empty under the
    // non-zero fill rule that a combined outline gets.
    SvgButton magnifier { BinaryData::magnifier_svg, BinaryData::magnifier_svgSize };
    // Both points are in the icon's own unscaled coordinates, since path holds the outline before
    // any fitting to bounds.
    EXPECT_FALSE (magnifier.path.contains (10.0f, 10.0f));
    EXPECT_TRUE (magnifier.path.contains (10.0f, 3.5f));
}

TEST_F (SvgButtonTest, DataThatIsNoImageGivesAnEmptyButton)
{
    const char junk[] = "not an image";
    // Construction must still succeed, just leaving the path empty.
    SvgButton broken { junk, (int) strlen (junk) };
    EXPECT_TRUE (broken.path.isEmpty());
}
