#pragma once

#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

class DialogComponent;

//==============================================================================
/** The one process-wide object through which the system shows its message
    dialogs: it styles every dialog with its three colours and never stacks a
    second dialog for the message already on screen.
*/
class DialogManager
{
public:
    /** The instance, made on first use and deleted at process exit. */
    static DialogManager* getInstance();

    /** Gives the dialog the manager's colours: background, accent (the title,
        at saturation 0.75, and the message's scroll-bar thumb) and text. */
    void applyColours (DialogComponent&);

    /** Shows a modal dialog with the title, the message and one button per
        text, and returns once it has closed: with the index of the pressed
        button in the list, or DialogComponent::noChoice (-1) when it ended
        without a click (the application quitting while it asked).

        A request whose message equals that of any dialog this manager has
        open (also one under a dialog opened from inside it) returns -1 at
        once; so does an empty message while no dialog is open. An empty button list gets an
        "Ok" button, since nothing else could close the dialog.
    */
    int show (juce::String title, juce::String message, juce::StringArray buttons);

    /** Shows a notice with an "Ok" button once the message being handled now
        is done: for what is found inside a write's outcome, the store's or
        the controller's start or a watcher's tick, where the window may not
        be there yet, a modal loop would deliver further ticks, and the
        caller may be gone by the time the notice shows. */
    static void showLater (juce::String title, juce::String message);

    /** Gives the dialog the manager's colours, runs it modally and returns
        what was chosen in it: the index of the button or picture clicked, or
        DialogComponent::noChoice when the loop ended without a click. Every
        dialog the system shows goes through here, the host chooser too. */
    int runModally (DialogComponent& dialog);

    /** Called each time a dialog run by runModally has closed, before its
        window goes. On X without a window manager the closing window leaves
        the input focus on the root window, and no window gets a key until
        the user clicks one: whoever owns the keys of the window beneath takes
        the focus back from here (once the window has gone). */
    std::function<void()> onDialogClosed;

    //==============================================================================
    /** Test hook: answers a dialog instead of the user. */
    using Responder = std::function<int (const juce::String& title, const juce::String& message,
                                         const juce::StringArray& buttons)>;

    /** Test hook. While a responder is set, show() builds no window: it calls
        the responder (with the same guard on the current message) and returns
        what the responder returns as the index of the pressed button. Pass an
        empty function to show real dialogs again. */
    void setTestResponder (Responder responder);

    //==============================================================================
    juce::Colour backgroundColour { 0xff19abff };
    juce::Colour accentColour { 0xffff9200 };
    juce::Colour textColour { juce::Colours::whitesmoke };

    /** The message of the dialog show() opened last while it is open, else empty. */
    juce::String currentMessage;

private:
    Responder testResponder;

    /** The messages of every dialog show() has open, innermost last. */
    juce::StringArray openMessages;

    int runDialog (const juce::String& title, const juce::String& message, const juce::StringArray& buttons);
};
