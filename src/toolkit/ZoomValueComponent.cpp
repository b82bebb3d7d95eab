/*
 * Builds the zoom bar's percent field: a flat text editor taking only digits and '%', beside a
 * disabled magnifier icon, over a pill-shaped background.
 */
#include "toolkit/ZoomValueComponent.h"

#include "BinaryData.h"
#include "toolkit/Colors.h"

ZoomValueComponent::ZoomValueComponent()
{
    textField = std::make_unique<FlatTextEditor> (Colors::Primary::base, Colors::Primary::darkest);
    // A maximum length of 0 sets no limit; with no '.' or '-' allowed, only whole, non-negative
    // percentages can be typed.
    textField->editor.setInputRestrictions (0, "1234567890%");
    addAndMakeVisible (*textField);

    magnifierIcon = std::make_unique<SvgButton> (BinaryData::magnifier_svg, BinaryData::magnifier_svgSize);
    magnifierIcon->normalColour = Colors::Primary::darker;
    magnifierIcon->overColour = Colors::Primary::darker;
    magnifierIcon->downColour = Colors::Primary::darker;
    magnifierIcon->disabledColour = Colors::Primary::darker;
    // All four colours match and the button is disabled, so the icon never reacts to the mouse.
    magnifierIcon->setEnabled (false);
    addAndMakeVisible (*magnifierIcon);
}

ZoomValueComponent::~ZoomValueComponent() = default;

void ZoomValueComponent::paint (juce::Graphics& g)
{
    g.setColour (Colors::Primary::base);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) getHeight() / 2.0f);
}

void ZoomValueComponent::resized()
{
    // Text on the left, the 8 px magnifier right of it, 12 px free at the end.
    const auto width = getWidth() - juce::jmin (12, getWidth());
    // A 60 px field gives width 48: the icon takes x 40 to 48 and the text 0 to 40.
    const auto iconWidth = juce::jmin (8, width);

    magnifierIcon->setBounds (width - iconWidth, -1, iconWidth, getHeight());
    textField->setBounds (0, 0, width - iconWidth, getHeight());
}
