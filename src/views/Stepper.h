#pragma once

#include "views/StepperButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class ChaseController;

//==============================================================================
/** The row of step buttons of the current sequence.

    A click selects a step. Pressing a step and releasing over another copies
    the pressed step there; resting 500 ms on the target first turns the copy
    into a multi-copy onto every step at that distance, wrapping round the end
    of the sequence. The row reports the drag through three callbacks so that
    its owner can draw the copy guide.
*/
class Stepper : public juce::Component,
                private juce::Button::Listener,
                private juce::Timer
{
public:
    /** The controller is the owner's pointer, read at each use: the owner
        gets it only when it is registered, after the row was built. */
    explicit Stepper (ChaseController*& controllerOfOwner);
    ~Stepper() override;

    /** Makes one button per step of the current sequence. */
    void updateButtons();

    void paint (juce::Graphics& g) override;
    void resized() override;

    //==============================================================================
    /** Every drag event over the row: the buttons' centres (x, row coordinates,
        step order), the pressed step and the step under the pointer. */
    std::function<void (juce::Array<int> centres, int source, int target)> onCopyDrag;
    std::function<void()> onMultiCopyArmed;
    /** The drag ended, left the row or came back to the pressed step. */
    std::function<void()> onCopyEnd;

    int sourceStep = -1;
    int targetStep = -1;
    bool multiCopy = false;

    juce::OwnedArray<StepperButton> buttons;

private:
    ChaseController*& controller;

public:
    /** Side of a step button; the owner sets it before sizing the row. */
    int buttonSize = 0;

    /** How long the pointer rests on a target before a multi-copy is armed. */
    static constexpr int restBeforeMultiCopyMs = 500;

private:
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    void copyPressed (int index);
    void copyDragged (const juce::MouseEvent& e);
    void copyReleased();
    void showCursorStep (juce::Button* refused);
    void tellViewsStepChanged();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Stepper)
};
