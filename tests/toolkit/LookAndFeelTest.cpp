// The flat look-and-feels as a user sees them: everything is rendered into an
// image and judged by its pixels.
#include <gtest/gtest.h>

#include "toolkit/Colors.h"
#include "toolkit/FlatButtonLookAndFeel.h"
#include "toolkit/FlatLookAndFeel.h"
#include "toolkit/IncDecLookAndFeel.h"

namespace
{
juce::Image blank (int width, int height)
{
    // The image is cleared, so any pixel left undrawn has alpha 0; the tests rely on this to tell
    // drawn pixels from untouched ones.
    return juce::Image (juce::Image::ARGB, width, height, true);
}

juce::Image snapshot (juce::Component& component)
{
    auto image = blank (component.getWidth(), component.getHeight());
    juce::Graphics g (image);
    // Paints the component and its children straight into the image, so no window or display is
    // needed.
    component.paintEntireComponent (g, false);
    return image;
}

/** The most opaque pixel of the image: for drawn text, the colour it was drawn in. */
juce::Colour strongestPixel (const juce::Image& image, juce::Rectangle<int> area = {})
{
    // An empty area means the whole image.
    if (area.isEmpty())
        area = image.getBounds();

    // Starting from transparent means an image with no ink returns alpha 0, which the tests use to
    // check that nothing was drawn. The comparison is strict, so of several equally opaque pixels
    // the first one in row order wins.
    juce::Colour best = juce::Colours::transparentBlack;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                best = image.getPixelAt (x, y);

    return best;
}

/** The rows that hold any visible pixel, as (first, last + 1). */
juce::Range<int> inkRows (const juce::Image& image)
{
    // -1 marks that no inked row has been found yet.
    int first = -1, last = -1;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0x40)
            {
                if (first < 0)
                    first = y;
                last = y;
            }

    // For example, ink on rows 5 to 14 gives (5, 15), a length of 10; an image with no ink gives
    // an empty range of length 0.
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}

/** Same colour but for the alpha, allowing for the rounding of premultiplied pixels. */
bool sameRgb (juce::Colour a, juce::Colour b)
{
    // Allows each channel to be off by up to 3, so a half-alpha pixel can still be matched against
    // the full colour.
    return std::abs (a.getRed() - b.getRed()) <= 3 && std::abs (a.getGreen() - b.getGreen()) <= 3
        && std::abs (a.getBlue() - b.getBlue()) <= 3;
}

// Compares the colours as strings, so alpha must match exactly too and a failure prints both
// colours in readable form.
#define EXPECT_COLOUR(actual, expected) EXPECT_EQ ((actual).toString(), (expected).toString())

//==============================================================================
struct FlatFixture : public ::testing::Test
{
    // Declared before the button, so the button is destroyed first and never outlives the
    // look-and-feel it points to.
    FlatLookAndFeel lookAndFeel;
    juce::TextButton button { "Press" };

    FlatFixture()
    {
        button.setLookAndFeel (&lookAndFeel);
        button.setSize (100, 30);
    }

    ~FlatFixture() override { button.setLookAndFeel (nullptr); }

    // Draws only the background, with the button's own buttonColourId, and passes the highlighted
    // and down states directly instead of taking them from the mouse.
    juce::Image background (bool highlighted, bool down)
    {
        auto image = blank (button.getWidth(), button.getHeight());
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), highlighted, down);
        return image;
    }

    // Draws only the caption, never highlighted, so only the down state and the button's own state
    // decide its colour.
    juce::Image caption (bool down)
    {
        auto image = blank (button.getWidth(), button.getHeight());
        juce::Graphics g (image);
        lookAndFeel.drawButtonText (g, button, false, down);
        return image;
    }
};
} // namespace

//==============================================================================
TEST_F (FlatFixture, ButtonIsAPillWithoutOutline)
{
    const auto image = snapshot (button);
    const auto fill = Colors::Primary::darker;

    // The button is 100 by 30, so the ends are half-circles of radius 15: (2, 15) lies inside the
    // round end, and (1, 1) and (98, 28) lie outside the corners.
    EXPECT_COLOUR (image.getPixelAt (50, 2), fill) << "top edge inside";
    EXPECT_COLOUR (image.getPixelAt (2, 15), fill) << "the round end reaches the left edge at mid height";
    EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << "corners stay clear";
    EXPECT_EQ (image.getPixelAt (98, 28).getAlpha(), 0);
    EXPECT_COLOUR (image.getPixelAt (50, 28), fill) << "no outline colour along the bottom";
}

TEST_F (FlatFixture, ButtonBackgroundColourFollowsItsState)
{
    const auto off = Colors::Primary::darker;
    const auto on = Colors::Secondary::base;

    struct Case
    {
        const char* name;
        bool enabled, toggled, highlighted, down;
        juce::Colour expected;
    };

    // Pressing or toggling gives the "on" colour and highlighting raises the saturation by 1.3;
    // disabling does not change which colour is chosen.
    const Case cases[] = {
        { "off", true, false, false, false, off },
        { "toggled on", true, true, false, false, on },
        { "pressed", true, false, false, true, on },
        { "disabled", false, false, false, false, off },
        { "disabled but on", false, true, false, false, on },
        { "highlighted", true, false, true, false, off.withMultipliedSaturation (1.3f) },
        { "highlighted and on", true, true, true, false, on.withMultipliedSaturation (1.3f) },
    };

    for (const auto& c : cases)
    {
        button.setEnabled (c.enabled);
        button.setToggleState (c.toggled, juce::dontSendNotification);
        // The centre pixel lies well inside the pill whatever its shape, so only the colour is
        // being tested.
        EXPECT_COLOUR (background (c.highlighted, c.down).getPixelAt (50, 15), c.expected) << c.name;
    }

    // A disabled button takes its button colour, not the colour it was handed.
    button.setEnabled (false);
    button.setToggleState (false, juce::dontSendNotification);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::green);
    auto image = blank (100, 30);
    {
        juce::Graphics g (image);
        // Red is handed in, but green, set as buttonColourId, is the colour expected.
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, false, false);
    }
    EXPECT_COLOUR (image.getPixelAt (50, 15), juce::Colours::green);
}

TEST_F (FlatFixture, ButtonCaptionColourFollowsItsState)
{
    const auto textOff = Colors::Primary::brighter;
    const auto textOn = Colors::Primary::darker;

    EXPECT_COLOUR (strongestPixel (caption (false)), textOff);
    // Pressed and toggled captions both switch to the darker primary, which shows against the "on"
    // fill.
    EXPECT_COLOUR (strongestPixel (caption (true)), textOn) << "pressed";

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_COLOUR (strongestPixel (caption (false)), textOn) << "toggled on";

    button.setToggleState (false, juce::dontSendNotification);
    button.setEnabled (false);
    const auto dimmed = strongestPixel (caption (false));
    EXPECT_TRUE (sameRgb (dimmed, textOff));
    // Dimmed text keeps the RGB of normal text but is drawn at half alpha, 0x80 give or take 2 for
    // rounding.
    EXPECT_NEAR (dimmed.getAlpha(), 0x80, 2) << "disabled text at half alpha";
}

TEST_F (FlatFixture, ButtonWithoutRoomForTextDrawsNone)
{
    // At 4 pixels wide there is no room for any caption; at 20 wide some ink appears.
    button.setSize (4, 30);
    EXPECT_EQ (strongestPixel (caption (false)).getAlpha(), 0);

    button.setSize (20, 30);
    EXPECT_GT (strongestPixel (caption (false)).getAlpha(), 0);
}

TEST_F (FlatFixture, FontsStopGrowingAtTwenty)
{
    juce::Label label;

    // Button and label fonts are half the height, capped at 20: 20 gives 10, 30 gives 15, 40 and
    // 90 both give 20.
    for (const auto& [height, expected] : { std::pair { 20, 10.0f }, { 30, 15.0f }, { 40, 20.0f }, { 90, 20.0f } })
    {
        label.setSize (100, height);
        EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, height).getHeight(), expected) << height;
        EXPECT_FLOAT_EQ (lookAndFeel.getLabelFont (label).getHeight(), expected) << height;
    }

    const auto font = lookAndFeel.getPopupMenuFont();
    EXPECT_FLOAT_EQ (font.getHeight(), 20.0f);
    EXPECT_EQ (font.getTypefaceName(), "Open Sans");
    EXPECT_EQ (font.getTypefaceStyle(), "Bold");
    // The menu font must use its own Open Sans Bold typeface object, not the shared one in Colors.
    EXPECT_NE (font.getTypefacePtr().get(), Colors::bold.get()) << "a typeface of the look-and-feel's own";
}

TEST_F (FlatFixture, SchemeColoursReachTheWidgets)
{
    juce::Component parent;
    // The children have no look-and-feel of their own, so findColour on each one falls back to the
    // colours of the parent's look.
    parent.setLookAndFeel (&lookAndFeel);
    juce::TextEditor editor;
    juce::Label label;
    juce::ComboBox box;
    juce::Slider slider;
    for (auto* child : std::initializer_list<juce::Component*> { &editor, &label, &box, &slider })
        parent.addAndMakeVisible (child);

    EXPECT_COLOUR (editor.findColour (juce::TextEditor::backgroundColourId), Colors::Primary::darker);
    EXPECT_COLOUR (editor.findColour (juce::TextEditor::outlineColourId), Colors::Primary::darkest);
    EXPECT_EQ (label.findColour (juce::Label::backgroundColourId).getAlpha(), 0);
    EXPECT_COLOUR (label.findColour (juce::Label::textColourId), Colors::Primary::brighter);
    EXPECT_COLOUR (box.findColour (juce::ComboBox::backgroundColourId), Colors::Primary::darker);
    EXPECT_COLOUR (slider.findColour (juce::Slider::thumbColourId), Colors::Primary::base);
    EXPECT_COLOUR (slider.findColour (juce::Slider::trackColourId), Colors::Secondary::base);
    // Popup menu colours are looked up on the look-and-feel itself, since no menu component exists
    // here.
    EXPECT_COLOUR (lookAndFeel.findColour (juce::PopupMenu::textColourId), Colors::Primary::brighter);
    EXPECT_COLOUR (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId), Colors::Primary::base);
    EXPECT_COLOUR (lookAndFeel.findColour (juce::PopupMenu::highlightedTextColourId), Colors::Primary::darker);

    parent.setLookAndFeel (nullptr);
}

//==============================================================================
TEST_F (FlatFixture, TextEditorIsAPillWithASquareOutline)
{
    juce::TextEditor editor;
    editor.setLookAndFeel (&lookAndFeel);
    editor.setSize (120, 30);
    const auto image = snapshot (editor);

    EXPECT_COLOUR (image.getPixelAt (60, 15), Colors::Primary::darker);
    // The square outline reaches the very corner at (0, 0), while (3, 3) lies in the clear gap
    // between the outline and the rounded pill inside it.
    EXPECT_COLOUR (image.getPixelAt (0, 0), Colors::Primary::darkest) << "outline in the corner, outside the pill";
    EXPECT_COLOUR (image.getPixelAt (60, 29), Colors::Primary::darkest);
    EXPECT_EQ (image.getPixelAt (3, 3).getAlpha(), 0) << "between outline and pill";
    editor.setLookAndFeel (nullptr);
}

TEST_F (FlatFixture, LabelDrawsPillAndTextButOnlyThePillWhileEdited)
{
    juce::Label label ({}, "WWWWW");
    label.setLookAndFeel (&lookAndFeel);
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setSize (120, 30);

    const auto shown = snapshot (label);
    EXPECT_EQ (shown.getPixelAt (1, 1).getAlpha(), 0) << "rounded";
    // The black background is fully opaque, and the scan reaches it before it reaches the text in
    // the middle, so the strongest pixel is the background colour.
    EXPECT_COLOUR (strongestPixel (shown), juce::Colours::black);
    bool anyText = false;
    // Wide "W" glyphs make sure the middle row crosses some white text.
    for (int x = 0; x < 120; ++x)
        anyText = anyText || shown.getPixelAt (x, 15).getBrightness() > 0.9f;
    EXPECT_TRUE (anyText);

    label.showEditor();
    ASSERT_TRUE (label.isBeingEdited());
    auto edited = blank (120, 30);
    {
        juce::Graphics g (edited);
        // Drawn directly while the editor is open: the pill is expected, but no bright text
        // anywhere along the middle row.
        lookAndFeel.drawLabel (g, label);
    }
    for (int x = 0; x < 120; ++x)
        EXPECT_LT (edited.getPixelAt (x, 15).getBrightness(), 0.1f) << "no text at x " << x;

    // Passing true discards the edit, so the label text stays unchanged.
    label.hideEditor (true);
    label.setLookAndFeel (nullptr);
}

TEST_F (FlatFixture, DisabledLabelTextAtHalfAlpha)
{
    juce::Label label ({}, "WWWWW");
    label.setLookAndFeel (&lookAndFeel);
    label.setSize (120, 30);
    label.setEnabled (false);
    // With no background set, the strongest pixel is the text itself, drawn at half alpha.
    const auto text = strongestPixel (snapshot (label));
    EXPECT_TRUE (sameRgb (text, Colors::Primary::brighter));
    EXPECT_NEAR (text.getAlpha(), 0x80, 2);
    label.setLookAndFeel (nullptr);
}

TEST_F (FlatFixture, ComboBoxIsAPillWithAnArrowFadedWhenDisabled)
{
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
    box.setSize (150, 30);

    const auto arrowAlphaAt = [&] {
        auto image = blank (150, 30);
        juce::Graphics g (image);
        lookAndFeel.drawComboBox (g, 150, 30, false, 0, 0, 0, 0, box);
        EXPECT_COLOUR (image.getPixelAt (60, 15), Colors::Primary::darker);
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0);
        // The arrow's middle point: (width - 18, height / 2 + 3) minus a pixel into the stroke.
        return image.getPixelAt (150 - 18, 15 + 2).getBrightness();
    };

    // The arrow must be clearly bright when enabled and at least 0.3 darker when disabled, while
    // the pill fill is checked on every draw.
    const auto enabled = arrowAlphaAt();
    box.setEnabled (false);
    const auto disabled = arrowAlphaAt();
    EXPECT_GT (enabled, 0.7f);
    EXPECT_LT (disabled, enabled - 0.3f);
    box.setLookAndFeel (nullptr);
}

//==============================================================================
namespace
{
struct MenuItem
{
    // The defaults describe a plain, active item; "WWWW" gives wide glyphs so the text shows
    // plenty of ink.
    bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
    const juce::Drawable* icon = nullptr;
    juce::String text = "WWWW";
};

juce::Image drawItem (FlatLookAndFeel& lookAndFeel, const MenuItem& item, int width = 200, int height = 30)
{
    auto image = blank (width, height);
    juce::Graphics g (image);
    // Each item is drawn straight into its own image, with no shortcut text and no custom text
    // colour.
    lookAndFeel.drawPopupMenuItem (g, image.getBounds(), item.separator, item.active, item.highlighted, item.ticked,
                                   item.subMenu, item.text, {}, item.icon, nullptr);
    return image;
}
} // namespace

TEST_F (FlatFixture, PopupMenuItemColours)
{
    MenuItem plain;
    auto image = drawItem (lookAndFeel, plain);
    // x 190 lies past the end of the text, so only a background fill could colour it.
    EXPECT_EQ (image.getPixelAt (190, 15).getAlpha(), 0) << "no fill";
    EXPECT_COLOUR (strongestPixel (image), Colors::Primary::brighter);

    MenuItem highlighted;
    highlighted.highlighted = true;
    image = drawItem (lookAndFeel, highlighted);
    EXPECT_COLOUR (image.getPixelAt (190, 15), Colors::Primary::base);
    // The highlight is filled one pixel in from the edges, so the corner pixel stays clear.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "filled one pixel in";
    bool darkText = false;
    for (int x = 0; x < 100; ++x)
        darkText = darkText || image.getPixelAt (x, 15) == Colors::Primary::darker;
    EXPECT_TRUE (darkText);

    MenuItem inactive;
    inactive.active = false;
    inactive.highlighted = true;
    image = drawItem (lookAndFeel, inactive);
    // An inactive item keeps no fill even when it is asked to highlight, and its text is drawn at
    // half alpha.
    EXPECT_EQ (image.getPixelAt (190, 15).getAlpha(), 0) << "an inactive item is never highlighted";
    EXPECT_NEAR (strongestPixel (image).getAlpha(), 0x80, 2);

    MenuItem separator;
    separator.separator = true;
    // In a 10-high item the separator is a single line on row 4, at alpha 0x4c in the text colour.
    // It starts 5 pixels in, so x 2 is clear.
    image = drawItem (lookAndFeel, separator, 200, 10);
    EXPECT_EQ (image.getPixelAt (100, 4).getAlpha(), 0x4c);
    EXPECT_TRUE (sameRgb (image.getPixelAt (100, 4), Colors::Primary::brighter));
    EXPECT_EQ (image.getPixelAt (100, 5).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (2, 4).getAlpha(), 0) << "indented by 5";
}

TEST_F (FlatFixture, TickedItemShowsADotUnlessItHasAnIcon)
{
    // 200 x 30: the icon area runs from x 6 over 22 pixels; its middle third holds the dot.
    MenuItem ticked;
    ticked.ticked = true;
    ticked.text = {};
    auto image = drawItem (lookAndFeel, ticked);
    // The dot is centred at x 17, which is 6 + 11. The middle third of the 22-pixel area runs from
    // about x 13 to x 21, so x 11 and x 23 are clear, and y 8, 7 rows above the centre, is outside
    // the round dot.
    EXPECT_COLOUR (image.getPixelAt (17, 15), Colors::Primary::brighter);
    EXPECT_EQ (image.getPixelAt (11, 15).getAlpha(), 0) << "only the middle third";
    EXPECT_EQ (image.getPixelAt (23, 15).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (17, 8).getAlpha(), 0) << "round, not a bar";

    // The icon itself is fully transparent, so any ink at all would mean the dot had still been
    // drawn next to it.
    juce::DrawableRectangle invisibleIcon;
    invisibleIcon.setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0, 0, 10, 10)));
    invisibleIcon.setFill (juce::Colours::transparentBlack);
    ticked.icon = &invisibleIcon;
    image = drawItem (lookAndFeel, ticked);
    EXPECT_EQ (strongestPixel (image).getAlpha(), 0);
}

TEST_F (FlatFixture, MenuItemTextShrinksOnlyInLowItems)
{
    MenuItem item;
    item.text = "H";
    // "H" has no descender, so its ink height tracks the font size directly.
    const auto inTall = inkRows (drawItem (lookAndFeel, item, 200, 60)).getLength();
    const auto atLimit = inkRows (drawItem (lookAndFeel, item, 200, 28)).getLength();
    const auto inLow = inkRows (drawItem (lookAndFeel, item, 200, 16)).getLength();

    EXPECT_EQ (atLimit, inTall) << "height 20 fits an item 28 high";
    // Text keeps its full size in items 28 high or taller, but an item 16 high makes it at least 4
    // rows shorter.
    EXPECT_LT (inLow, inTall - 3);
}

//==============================================================================
TEST (IncDecLookAndFeel, DrawsOnlyLargeCaptionsInItsOwnColours)
{
    IncDecLookAndFeel lookAndFeel;
    juce::TextButton button ("+");
    button.setLookAndFeel (&lookAndFeel);
    button.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::red);
    button.setToggleState (true, juce::dontSendNotification);

    const auto captionRows = [&] (int height, bool down) {
        button.setSize (60, height);
        // The image is 80 high and drawing starts 20 rows down, so a caption that spills beyond a
        // short button's bounds is still captured.
        auto image = blank (60, 80);
        juce::Graphics g (image);
        g.setOrigin (0, 20);
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, true, down);
        lookAndFeel.drawButtonText (g, button, true, down);
        return image;
    };

    const auto small = captionRows (10, false);
    // The red text and "on" colours set on the button are ignored in favour of the look-and-feel's
    // own colours.
    EXPECT_COLOUR (strongestPixel (small), Colors::Primary::brighter) << "not the button's colours, not its toggle";
    EXPECT_EQ (inkRows (small).getLength(), inkRows (captionRows (26, false)).getLength()) << "never below 20";
    EXPECT_GT (inkRows (captionRows (40, false)).getLength(), inkRows (small).getLength());

    // A pressed caption switches to the secondary colour.
    EXPECT_COLOUR (strongestPixel (captionRows (30, true)), Colors::Secondary::base);

    button.setEnabled (false);
    // A disabled caption is drawn at half alpha.
    EXPECT_NEAR (strongestPixel (captionRows (30, false)).getAlpha(), 0x80, 2);
    button.setLookAndFeel (nullptr);
}

TEST (FlatButtonLookAndFeel, SeparatorOnlyOnButtonsConnectedOnTheRight)
{
    FlatButtonLookAndFeel lookAndFeel;
    juce::TextButton button ("Ok");
    button.setSize (100, 60);

    const auto drawn = [&] {
        auto image = blank (100, 60);
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, true, true);
        return image;
    };

    // With no connected edge nothing is drawn, even when the button is highlighted and pressed.
    EXPECT_EQ (strongestPixel (drawn()).getAlpha(), 0);

    button.setConnectedEdges (juce::Button::ConnectedOnRight);
    const auto image = drawn();
    // From y 30 - 7.5 to 30 + 7.5, centred on the right edge: its inner half shows in the last column.
    EXPECT_TRUE (sameRgb (image.getPixelAt (99, 30), juce::Colours::white));
    EXPECT_GT (image.getPixelAt (99, 30).getAlpha(), 0x60);
    EXPECT_GT (image.getPixelAt (99, 24).getAlpha(), 0x60);
    EXPECT_EQ (image.getPixelAt (99, 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (99, 40).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 30).getAlpha(), 0);

    // The font depends on the height passed in, giving 15 at 60 and 12 at 20, and it is bold.
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 60).getHeight(), 15.0f);
    EXPECT_FLOAT_EQ (lookAndFeel.getTextButtonFont (button, 20).getHeight(), 12.0f);
    EXPECT_TRUE (lookAndFeel.getTextButtonFont (button, 60).isBold());
}

TEST_F (FlatFixture, SliderTracksAndThumbInTheLookAndFeelsColours)
{
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&lookAndFeel);
    // Colours set on the slider are not what the flat look draws its tracks in.
    slider.setColour (juce::Slider::trackColourId, juce::Colours::red);
    slider.setColour (juce::Slider::backgroundColourId, juce::Colours::red);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5, juce::dontSendNotification);
    slider.setSize (200, 24);

    const auto image = snapshot (slider);
    const auto thumbX = juce::roundToInt (slider.getPositionOfValue (0.5));
    // The thumb and the background track share the secondary colour, so the samples sit on the
    // thumb centre and 30 pixels to either side.
    EXPECT_COLOUR (image.getPixelAt (thumbX, 12), Colors::Secondary::base) << "thumb";
    EXPECT_COLOUR (image.getPixelAt (thumbX - 30, 12), Colors::Primary::brighter) << "value track";
    EXPECT_COLOUR (image.getPixelAt (thumbX + 30, 12), Colors::Secondary::base) << "background track";
    slider.setLookAndFeel (nullptr);

    juce::Slider bar (juce::Slider::LinearBar, juce::Slider::NoTextBox);
    bar.setLookAndFeel (&lookAndFeel);
    bar.setColour (juce::Slider::trackColourId, juce::Colours::green);
    bar.setRange (0.0, 1.0);
    bar.setValue (0.5, juce::dontSendNotification);
    bar.setSize (200, 24);
    // A bar slider is the exception: it fills with the trackColourId set on the slider.
    EXPECT_COLOUR (snapshot (bar).getPixelAt (20, 12), juce::Colours::green) << "a bar fills in the slider's track colour";
    bar.setLookAndFeel (nullptr);
}
