#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** An icon button: the outline of an embedded SVG, filled in one of four
    colours that follow the button's state. While toggled on it can show a
    second shape (the play button's pause bars).

    The owner sets the colours after construction; left at their default
    (transparent black) the button is invisible.
*/
class SvgButton : public juce::Button
{
public:
    SvgButton (const char* svgData, int numBytes);
    ~SvgButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;
    void resized() override;

    /** The outline of an SVG image, or an empty path when it cannot be read. */
    static juce::Path outlineOf (const char* svgData, int numBytes);

    juce::Path path;
    juce::Path onPath;

    juce::Colour normalColour, overColour, downColour, disabledColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgButton)
};
