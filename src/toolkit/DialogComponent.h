#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "toolkit/FlatButtonLookAndFeel.h"

//==============================================================================
/** The system's message box: a borderless 800 x 450 window with a large title,
    a scrollable message and a row of text buttons at the bottom right.

    The constructor puts it on the desktop, centred, but it stays invisible
    until it is run modally (through DialogManager::runModally); a button
    press ends the loop with the button's index in the list. Normally shown
    through DialogManager::show, which also styles it.
*/
class DialogComponent : public juce::Component,
                        public juce::Button::Listener
{
public:
    /** Needs at least one button text: without one nothing ends the modal loop. */
    DialogComponent (juce::String title, juce::String message, juce::StringArray buttonTexts);
    ~DialogComponent() override;

    //==============================================================================
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getMessageLabel() noexcept { return messageLabel; }
    juce::Viewport& getMessageViewport() noexcept { return messageViewport; }
    const juce::OwnedArray<juce::TextButton>& getButtons() const noexcept { return buttons; }

    //==============================================================================
    /** What a dialog ended without a click answers: no button and no picture. */
    static constexpr int noChoice = -1;

    /** The choice a modal result of a dialog stands for: the index given to
        endWithChoice, or noChoice. The framework ends a modal loop with 0
        when nobody clicked (the application quitting, a signal, the loop
        cancelled), so 0 can never be a choice of its own. */
    static int choiceFromModalResult (int modalResult) noexcept;

    /** Set by DialogManager::applyColours; paint reads the background and the text colour. */
    juce::Colour backgroundColour { 0xff19abff };
    juce::Colour accentColour { 0xffff9200 };
    juce::Colour textColour { juce::Colours::whitesmoke };

protected:
    /** Ends the modal loop with the index of what was clicked (a button, a
        picture), kept apart from the framework's result for no click. */
    void endWithChoice (int index);

private:
    /** Draws its text wrapped as the dialog measured it, so that the label's
        height holds every line. The framework's fitted text wraps differently
        (lines of equal length, the rest squeezed into the last one), which
        would end a long message in an ellipsis and lose its end. */
    class MessageLabel : public juce::Label
    {
    public:
        juce::TextLayout layOut (float width) const;
        void paint (juce::Graphics&) override;
    };

    MessageLabel messageLabel;
    juce::Viewport messageViewport { {} };
    juce::Label titleLabel;
    juce::OwnedArray<juce::TextButton> buttons;
    FlatButtonLookAndFeel buttonLookAndFeel;

    void layOutMessage();
    void layOutButtons (int contentX, int contentWidth, int stripHeight);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogComponent)
};
