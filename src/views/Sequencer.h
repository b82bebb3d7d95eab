#pragma once

#include "model/UpdateableComponent.h"
#include "toolkit/FlatTextEditor.h"
#include "toolkit/NoKeyViewport.h"
#include "toolkit/SvgButton.h"
#include "views/CopyGuideComponent.h"
#include "views/Stepper.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Achievement;

//==============================================================================
/** The sequence bar along the bottom of the window: previous, play and next,
    the sequence's number and name, the step count with plus and minus, and
    the step row in a horizontally scrolling viewport.

    Plays the current sequence at one step per 250 ms. It puts the copy guide
    on its own parent (so that the curves can reach above the bar) at its
    first layout after it has a parent.
*/
class Sequencer : public juce::Component,
                  private juce::Button::Listener,
                  private juce::Timer,
                  public UpdateableComponent
{
public:
    Sequencer();
    ~Sequencer() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;

    void updateStep() override;

    static constexpr int playbackIntervalMs = 250;

    //==============================================================================
    Stepper* stepper = nullptr; // owned by stepViewport
    NoKeyViewport stepViewport;
    std::unique_ptr<CopyGuideComponent> copyGuide;
    std::unique_ptr<SvgButton> playButton, nextButton, previousButton, minusButton, plusButton;
    FlatTextEditor nameField, numberField, stepCountField;

private:
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    std::unique_ptr<SvgButton> makeButton (const char* svgData, int numBytes);
    void placeCopyGuide();
    void nameEntered (const juce::String& text);
    void numberEntered (const juce::String& text);
    void stepCountEntered (const juce::String& text);
    void countTheZorbinAgain();
    void trigger (const Achievement& entry);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Sequencer)
};
