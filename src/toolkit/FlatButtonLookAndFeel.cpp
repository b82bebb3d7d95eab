/*
 * Dialog buttons get no fill, only a white divider where joined on the right, and bold captions
 * scaled to their height.
 */
#include "toolkit/FlatButtonLookAndFeel.h"

#include "toolkit/PlatformFonts.h"

void FlatButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    if (! button.isConnectedOnRight())
        return;

    const auto x = (float) button.getWidth();
    const auto h = (float) button.getHeight();

    g.setColour (juce::Colours::white);
    // A vertical stroke a quarter of the height long, centred on the right edge: a 24-pixel button
    // gives y 9 to 15.
    g.drawLine (x, h / 2.0f - h / 8.0f, x, h / 2.0f + h / 8.0f, 1.0f);
}

juce::Font FlatButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return PlatformFonts::verdana (juce::jmin (0.6f * (float) buttonHeight, 15.0f), juce::Font::bold);
}
