#pragma once

#include "toolkit/FlatLookAndFeel.h"

//==============================================================================
/** For sliders in the IncDecButtons style: their + and - buttons show only
    their captions, large, with no background at all. */
class IncDecLookAndFeel : public FlatLookAndFeel
{
public:
    IncDecLookAndFeel() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IncDecLookAndFeel)
};
