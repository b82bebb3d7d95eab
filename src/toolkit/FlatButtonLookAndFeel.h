#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** The text buttons of the message dialogs: no background, bold "Verdana"
    captions (the platform's sans where Verdana is missing), and a short white
    separator at the right edge of a button connected on its right. */
class FlatButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    FlatButtonLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatButtonLookAndFeel)
};
