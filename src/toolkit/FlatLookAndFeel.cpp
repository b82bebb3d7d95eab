/*
 * A flat, rounded look for widgets: pill-shaped buttons, labels, editors and combo boxes, plain
 * popup menus with dot ticks, and linear sliders drawn as a stroked track with a round thumb or
 * pointers. Button, label and menu text take one font, built in the constructor from the typeface
 * data temp2 and resized per widget, and colours come from the scheme set there from the Colors
 * palette. Each popup menu window this look prepares is recorded and listened to, so that its
 * deletion fires onPopupMenuClosed; the destructor detaches from windows still open.
 * drawLinearSlider hands the pointers of multi-value styles to drawSliderPointers.
 */
#include "toolkit/FlatLookAndFeel.h"

#include "toolkit/Colors.h"

namespace
{
// The true argument counts focus held by the component or by any child of it, so a button whose
// inner part has focus still highlights.
bool hasFocusInside (const juce::Component& component)
{
    return component.hasKeyboardFocus (true);
}
} // namespace

//==============================================================================
FlatLookAndFeel::FlatLookAndFeel()
    : font { juce::Font (juce::Typeface::createSystemTypefaceFor (temp2, static_cast<size_t> (temp2Size)))
                 .withHeight (14.0f) }
{
    // The scheme must be set first: LookAndFeel_V4 derives its default colours from it, so the two
    // menu colours set after it override those defaults instead of being overwritten by them.
    setColourScheme ({ Colors::Primary::darkest,    // window background
                       Colors::Primary::darker,     // widget background
                       Colors::Primary::base,       // menu background
                       Colors::Primary::darkest,    // outline
                       Colors::Primary::brighter,   // default text
                       Colors::Primary::base,       // default fill
                       Colors::Primary::darker,     // highlighted text
                       Colors::Secondary::base,     // highlighted fill
                       Colors::Primary::brighter }); // menu text

    // Highlighted menu items show the base fill with darker text, instead of the scheme's
    // secondary highlighted fill.
    setColour (juce::PopupMenu::highlightedBackgroundColourId, Colors::Primary::base);
    setColour (juce::PopupMenu::highlightedTextColourId, Colors::Primary::darker);
}

FlatLookAndFeel::~FlatLookAndFeel()
{
    // A menu still open outlives its look (it holds it weakly) and must not
    // report to it later.
    for (auto& window : popupWindows)
        if (window != nullptr)
            window->removeComponentListener (this);
}

//==============================================================================
void FlatLookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    // The base preparation runs first; the window is then recorded so the destructor can detach
    // from it, and listened to so its deletion reaches componentBeingDeleted.
    juce::LookAndFeel_V4::preparePopupMenuWindow (window);
    popupWindows.add (&window);
    window.addComponentListener (this);
}

void FlatLookAndFeel::componentBeingDeleted (juce::Component& window)
{
    // Drops the dying window together with any entries already gone null, so the list holds no
    // dead entries; each deletion of a prepared window then fires the callback, which may be
    // unset.
    popupWindows.removeIf ([&window] (const auto& w) { return w == nullptr || w == &window; });

    if (onPopupMenuClosed != nullptr)
        onPopupMenuClosed();
}

//==============================================================================
juce::Path FlatLookAndFeel::getTickShape (float height)
{
    // The tick is a filled circle of the given diameter at the origin; drawPopupMenuItem asks for
    // diameter 1 and scales it to its icon area.
    juce::Path dot;
    dot.addEllipse (0.0f, 0.0f, height, height);
    return dot;
}

void FlatLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // Colour precedence, lowest to highest: the given background, the disabled colour, the on
    // colour, then the saturation boost for hover or focus.
    auto colour = backgroundColour;

    if (! button.isEnabled())
        colour = button.findColour (juce::TextButton::buttonColourId);

    // After the disabled colour on purpose: a disabled button that is on still shows as on.
    if (shouldDrawButtonAsDown || button.getToggleState())
        colour = button.findColour (juce::TextButton::buttonOnColourId);

    // Saturation times 1.3 strengthens a coloured button on hover or keyboard focus; a grey one,
    // having no saturation, looks the same.
    if (shouldDrawButtonAsHighlighted || hasFocusInside (button))
        colour = colour.withMultipliedSaturation (1.3f);

    // A half-pixel inset with one pixel less each way keeps the edge on pixel centres, and jmax
    // stops a zero-sized button giving a negative size; with radius half the height, a 30x21
    // button draws as a 29x20 pill of radius 10.
    const auto width = juce::jmax (0.0f, (float) button.getWidth() - 1.0f);
    const auto height = juce::jmax (0.0f, (float) button.getHeight() - 1.0f);

    g.setColour (colour);
    g.fillRoundedRectangle (0.5f, 0.5f, width, height, height / 2.0f);
}

juce::Font FlatLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    // Half the button height capped at 20: a 24-pixel button gets 12, a 50-pixel one 20.
    return font.withHeight (juce::jmin (0.5f * (float) buttonHeight, 20.0f));
}

void FlatLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                      bool /*shouldDrawButtonAsHighlighted*/, bool shouldDrawButtonAsDown)
{
    // The font comes through getTextButtonFont, so a subclass overriding it sizes the text here
    // too.
    const auto buttonFont = getTextButtonFont (button, button.getHeight());
    g.setFont (buttonFont);

    // Down or toggled on uses the on text colour at full strength; otherwise the off colour is
    // halved in alpha when disabled.
    if (shouldDrawButtonAsDown || button.getToggleState())
        g.setColour (button.findColour (juce::TextButton::textColourOnId));
    else
        g.setColour (button.findColour (juce::TextButton::textColourOffId)
                         .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // For a 100x30 button with a 15-pixel font: yIndent min(4, 9) = 4, cornerSize 15, fontHeight
    // round(9) = 9, leftIndent min(9, 2 + 15/2) = 9; a side connected to a neighbour takes a
    // quarter of the corner instead, 2 + 3 = 5.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const auto fontHeight = juce::roundToInt (buttonFont.getHeight() * 0.6f);
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const auto textWidth = button.getWidth() - leftIndent - rightIndent;

    // A button narrower than its two indents draws no text; otherwise the text may wrap to two
    // lines.
    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          juce::Justification::centred, 2);
}

//==============================================================================
void FlatLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::backgroundColourId));
    // The width argument is ignored: the editor's own bounds are filled as a pill whose radius is
    // half the given height.
    g.fillRoundedRectangle (editor.getLocalBounds().toFloat(), (float) height / 2.0f);
}

void FlatLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    g.setColour (editor.findColour (juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
}

//==============================================================================
void FlatLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    // Menus take the window background colour (darkest in this scheme), not the scheme's menu
    // background.
    g.setColour (findColour (juce::ResizableWindow::backgroundColourId));
    g.fillRect (0, 0, width, height);
}

void FlatLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                         bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                         bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                                         const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        // A separator is a one-pixel line inset 5 each side at the vertical middle: an 11-pixel
        // row skips round(5.0) = 5 rows, then fills the sixth.
        auto r = area.reduced (5, 0);
        r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));

        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (r.removeFromTop (1));
        return;
    }

    // A caller-given text colour wins over the menu text colour, but not over the highlighted text
    // colour of an active highlighted item.
    const auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    // Only an active item shows the highlight; an inactive one draws at half alpha even under the
    // mouse.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // A horizontal margin of a twentieth of the width, at most 5: a 60-wide item gets 3 each side.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);

    auto itemFont = getPopupMenuFont();
    // The font is capped so text fits the row with 30% headroom: a 20-pixel row allows about 15.4,
    // below the 20 of getPopupMenuFont; the same cap sets the width of the square icon column.
    const auto maxFontHeight = (float) r.getHeight() / 1.3f;

    if (itemFont.getHeight() > maxFontHeight)
        itemFont.setHeight (maxFontHeight);

    g.setFont (itemFont);

    // The icon column is reserved even with neither icon nor tick, so item texts line up.
    const auto iconArea = r.removeFromLeft (juce::roundToInt (maxFontHeight)).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        // An icon adds a further half column of gap before the text; a tick does not.
        r.removeFromLeft (juce::roundToInt (maxFontHeight * 0.5f));
    }
    else if (isTicked)
    {
        const auto dot = getTickShape (1.0f);
        // The unit circle is fitted, keeping proportions, into the icon column narrowed by a third
        // each side, so the dot is at most a third of the column wide.
        g.fillPath (dot, dot.getTransformToScaleToFit (iconArea.reduced (iconArea.getWidth() / 3.0f, 0.0f), true));
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the unreduced menu font's ascent, not from itemFont, which may
        // have been shrunk.
        const auto arrowH = 0.6f * getPopupMenuFont().getAscent();
        // Room for the arrow is taken from the right before the text is placed, so long text stops
        // short of it; the chevron is 0.6 of its size wide.
        const auto x = (float) r.removeFromRight ((int) arrowH).getX();
        const auto halfH = (float) r.getCentreY();

        juce::Path arrow;
        arrow.startNewSubPath (x, halfH - arrowH * 0.5f);
        arrow.lineTo (x + arrowH * 0.6f, halfH);
        arrow.lineTo (x, halfH + arrowH * 0.5f);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    // After a 3-pixel right gap, text and shortcut share r: the text left-aligned on one line, the
    // shortcut right-aligned over the same area.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        auto shortcutFont = itemFont;
        // Shortcut text is three quarters of the item font's height and slightly condensed.
        shortcutFont.setHeight (shortcutFont.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

juce::Font FlatLookAndFeel::getPopupMenuFont()
{
    // A fixed 20-pixel height; drawPopupMenuItem shrinks it for rows too short for it.
    return font.withHeight (20.0f);
}

//==============================================================================
void FlatLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    // Integer halving of the height: a 25-pixel box gets radius 12 and an arrow centre line at y
    // 12.
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, (float) (height / 2));

    const auto c = (float) (height / 2);
    juce::Path arrow;
    // A downward chevron 9 pixels wide, ending 13 pixels from the right edge, from 2 above to 3
    // below the centre line; the arrow-zone parameters are ignored, so its place is fixed whatever
    // the box's layout.
    arrow.startNewSubPath ((float) width - 22.0f, c - 2.0f);
    arrow.lineTo ((float) width - 18.0f, c + 3.0f);
    arrow.lineTo ((float) width - 13.0f, c - 2.0f);

    // Alpha is set, not multiplied: a disabled box's arrow is 0.2 opaque whatever the arrow
    // colour's own alpha.
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}

void FlatLookAndFeel::drawComboBoxTextWhenNothingSelected (juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (0.5f));

    // The label's own look supplies the font, which may differ from this one, while the border
    // comes from this look.
    const auto labelFont = label.getLookAndFeel().getLabelFont (label);
    g.setFont (labelFont);

    const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
    // Lines allowed are the area's height over the font height, at least 1: a 40-pixel area with a
    // 15-pixel font allows 2.
    g.drawFittedText (box.getTextWhenNothingSelected(), area, juce::Justification::centred,
                      juce::jmax (1, (int) ((float) area.getHeight() / labelFont.getHeight())),
                      label.getMinimumHorizontalScale());
}

//==============================================================================
void FlatLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::backgroundColourId));
    // The background is drawn before the editing check, so a label being edited keeps its pill
    // behind the editor.
    g.fillRoundedRectangle (label.getLocalBounds().toFloat(), 0.5f * (float) label.getHeight());

    // While editing, the editor component shows the text; drawing it here too would show it twice.
    if (label.isBeingEdited())
        return;

    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;
    // A 40-pixel label gets a 20-pixel font and so room for 2 lines.
    const auto labelFont = getLabelFont (label);

    g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
    g.setFont (labelFont);
    // Lines truncate to 0 for a label lower than its font; the framework then lays out one line.
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(),
                      (int) ((float) label.getHeight() / labelFont.getHeight()), 1.0f);
}

juce::Font FlatLookAndFeel::getLabelFont (juce::Label& label)
{
    // Half the label height capped at 20, the same sizing as buttons.
    return font.withHeight (juce::jmin (0.5f * (float) label.getHeight(), 20.0f));
}

//==============================================================================
void FlatLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                        float sliderPos, float minSliderPos, float maxSliderPos,
                                        juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto horizontal = slider.isHorizontal();

    if (slider.isBar())
    {
        // Bar styles fill from the start edge up to the value and return; the tracks, thumb and
        // pointers below are for the other styles.
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.fillRect (horizontal ? juce::Rectangle<float> ((float) x, (float) y + 0.5f, sliderPos - (float) x, (float) height - 1.0f)
                               : juce::Rectangle<float> ((float) x + 0.5f, sliderPos, (float) width - 1.0f, (float) y + ((float) height - sliderPos)));
        return;
    }

    const auto isTwoValue = style == juce::Slider::TwoValueVertical || style == juce::Slider::TwoValueHorizontal;
    const auto isThreeValue = style == juce::Slider::ThreeValueVertical || style == juce::Slider::ThreeValueHorizontal;
    // Track thickness is a quarter of the cross dimension, at most 6: a horizontal slider 16
    // pixels high gets 4.
    const auto trackWidth = juce::jmin (6.0f, horizontal ? (float) height * 0.25f : (float) width * 0.25f);
    const juce::PathStrokeType trackStroke { trackWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };

    // The track runs along the centre line, left to right when horizontal and bottom to top when
    // vertical, so start is the minimum end.
    const juce::Point<float> start { horizontal ? (float) x : (float) x + (float) width * 0.5f,
                                     horizontal ? (float) y + (float) height * 0.5f : (float) (height + y) };
    const juce::Point<float> end { horizontal ? (float) (width + x) : start.x,
                                   horizontal ? start.y : (float) y };

    juce::Path backgroundTrack;
    backgroundTrack.startNewSubPath (start);
    backgroundTrack.lineTo (end);
    // The whole track uses the track colour; the value part is stroked over it in the text box
    // text colour.
    g.setColour (findColour (juce::Slider::trackColourId));
    g.strokePath (backgroundTrack, trackStroke);

    juce::Point<float> minPoint, maxPoint, thumbPoint;

    // The multi-value points carry no x or y offset, as the framework's own drawing has it.
    if (isTwoValue || isThreeValue)
    {
        const auto along = [&] (float pos) {
            return horizontal ? juce::Point<float> { pos, (float) height * 0.5f }
                              : juce::Point<float> { (float) width * 0.5f, pos };
        };
        minPoint = along (minSliderPos);
        maxPoint = along (maxSliderPos);
        thumbPoint = along (sliderPos);
    }
    else
    {
        // A single-value slider fills from the minimum end up to the value.
        minPoint = start;
        maxPoint = horizontal ? juce::Point<float> { sliderPos, (float) y + (float) height * 0.5f }
                              : juce::Point<float> { (float) x + (float) width * 0.5f, sliderPos };
    }

    juce::Path valueTrack;
    valueTrack.startNewSubPath (minPoint);
    // Three-value styles fill from the minimum to the middle value, not to the maximum.
    valueTrack.lineTo (isThreeValue ? thumbPoint : maxPoint);
    g.setColour (findColour (juce::Slider::textBoxTextColourId));
    g.strokePath (valueTrack, trackStroke);

    // Two-value styles get no round thumb, only pointers; the others draw a thumb at the value, in
    // the track colour.
    if (! isTwoValue)
    {
        // The thumb radius the look reports is used as the circle's diameter.
        const auto thumbSize = (float) getSliderThumbRadius (slider);
        g.setColour (findColour (juce::Slider::trackColourId));
        g.fillEllipse (juce::Rectangle<float> (thumbSize, thumbSize).withCentre (isThreeValue ? thumbPoint : maxPoint));
    }

    if (isTwoValue || isThreeValue)
        drawSliderPointers (g, x, y, width, height, minSliderPos, maxSliderPos, trackWidth, slider);
}

void FlatLookAndFeel::drawSliderPointers (juce::Graphics& g, int x, int y, int width, int height,
                                          float minSliderPos, float maxSliderPos, float trackWidth, juce::Slider& slider)
{
    const auto horizontal = slider.isHorizontal();
    // sr is the track width limited to 40% of the cross dimension; it offsets the min pointer
    // along the track.
    const auto sr = juce::jmin (trackWidth, (horizontal ? (float) height : (float) width) * 0.4f);
    const auto colour = slider.findColour (juce::Slider::thumbColourId);
    // Each pointer fills a square twice the track width on a side.
    const auto size = trackWidth * 2.0f;

    if (horizontal)
    {
        // The min pointer sits above the centre line, clamped at 0, and the max pointer below it,
        // clamped inside the bottom edge, each given its own direction argument.
        drawPointer (g, minSliderPos - sr, juce::jmax (0.0f, (float) y + (float) height * 0.5f - size), size, colour, 2);
        drawPointer (g, maxSliderPos - trackWidth, juce::jmin ((float) (y + height) - size, (float) y + (float) height * 0.5f),
                     size, colour, 4);
    }
    else
    {
        // Vertically the min pointer goes left of the centre line and the max pointer right of it,
        // clamped the same way.
        drawPointer (g, juce::jmax (0.0f, (float) x + (float) width * 0.5f - size), minSliderPos - trackWidth, size, colour, 1);
        drawPointer (g, juce::jmin ((float) (x + width) - size, (float) x + (float) width * 0.5f), maxSliderPos - sr,
                     size, colour, 3);
    }
}
