#pragma once

#include <functional>

#include "toolkit/DialogComponent.h"

//==============================================================================
/** The host chooser: the message dialog titled "Choose your flavor..." with a
    row of large pictures instead of text buttons. Clicking a picture
    chooses its number: 0 for Resolume Arena 6, 1 for Resolume Arena 7 and,
    only when built with the Maverick choice, 2 for Maverick.
*/
class VersionSelectorComponent : public DialogComponent
{
public:
    explicit VersionSelectorComponent (bool withMaverick);
    ~VersionSelectorComponent() override;

    void resized() override;

    /** Builds a chooser, gives it the dialog manager's colours, runs it
        modally and destroys it: the answer is the number of the picture
        clicked, or DialogComponent::noChoice when the chooser ended without
        a click (the application quitting while it asked). */
    static int ask (bool withMaverick);

    //==============================================================================
    /** Test hook. While a responder is set, ask() builds no window and returns
        what the responder returns for the given withMaverick. Pass an empty
        function to ask the user again. */
    using Responder = std::function<int (bool withMaverick)>;
    static void setTestResponder (Responder responder);

    //==============================================================================
    juce::OwnedArray<juce::ImageButton> imageButtons;

private:
    void addPicture (const void* pngData, int pngSize, int result);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VersionSelectorComponent)
};
