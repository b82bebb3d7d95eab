#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** One square of the step row, named with its 1-based step number.

    Beat steps (every fourth, from the first) are drawn full size, the others
    inset. A drag does not move the button out of its pressed state: the row
    follows the pointer itself through onDrag, and the release still clicks
    the pressed step wherever the pointer ends up.
*/
class StepperButton : public juce::Button
{
public:
    StepperButton (const juce::String& name, int stepIndex);
    ~StepperButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    std::function<void()> onPress;
    std::function<void (const juce::MouseEvent&)> onDrag;
    /** Called after the release of a press that moved the pointer. */
    std::function<void()> onRelease;

    int index = 0;
    /** Set while (and after) a copy drag points at this step: it shows its number. */
    bool copyTarget = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepperButton)
};
