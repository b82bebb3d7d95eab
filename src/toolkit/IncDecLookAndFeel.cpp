#include "toolkit/IncDecLookAndFeel.h"

void IncDecLookAndFeel::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
{
}

void IncDecLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool shouldDrawButtonAsDown)
{
    // The + and - stay readable even on the small buttons of a slider: never below 20.
    const auto height = (float) button.getHeight();
    g.setFont (getTextButtonFont (button, button.getHeight()).withHeight (juce::jmax (0.75f * height, 20.0f)));

    // The look-and-feel's own colours: what the slider sets on its buttons is not read.
    if (shouldDrawButtonAsDown)
        g.setColour (findColour (juce::TextButton::buttonOnColourId));
    else
        g.setColour (findColour (juce::TextButton::textColourOffId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 2);
}
