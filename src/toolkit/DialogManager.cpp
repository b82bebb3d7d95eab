/*
 * Keeps one lazily made manager that shows modal message dialogs, gives each dialog it runs its
 * colours and refuses a second dialog for a message already open. show records the message, then
 * asks the test responder or builds a DialogComponent and runs it through runModally, which turns
 * the modal result into a button index and calls onDialogClosed. The record is undone once the
 * dialog returns.
 */
#include "toolkit/DialogManager.h"

#include "toolkit/DialogComponent.h"

namespace
{
// Released by the exit handlers.
std::unique_ptr<DialogManager> me;
} // namespace

DialogManager* DialogManager::getInstance()
{
    if (me == nullptr)
        me = std::make_unique<DialogManager>();

    return me.get();
}

void DialogManager::applyColours (DialogComponent& dialog)
{
    dialog.backgroundColour = backgroundColour;
    dialog.accentColour = accentColour;
    dialog.textColour = textColour;

    dialog.getTitleLabel().setColour (juce::Label::textColourId, accentColour.withSaturation (0.75f));
    dialog.getMessageLabel().setColour (juce::Label::textColourId, textColour);
    dialog.getMessageViewport().getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, accentColour);
}

int DialogManager::show (juce::String title, juce::String message, juce::StringArray buttons)
{
    // A caller that runs again from a timer while its dialog is still up must
    // not stack a second one, even when another dialog was opened above it.
    if (message == currentMessage || openMessages.contains (message))
        return -1;

    // Without a button a DialogComponent has nothing that ends its modal loop.
    if (buttons.isEmpty())
        buttons.add ("Ok");

    openMessages.add (message);
    currentMessage = message;
    const auto result = testResponder != nullptr ? testResponder (title, message, buttons)
                                                 : runDialog (title, message, buttons);
    // Only this call's entry goes: with "A" then "B" open, closing "B" leaves currentMessage as
    // "A".
    openMessages.remove (openMessages.indexOf (message));
    currentMessage = openMessages.isEmpty() ? juce::String() : openMessages[openMessages.size() - 1];
    return result;
}

void DialogManager::showLater (juce::String title, juce::String message)
{
    // The moved strings belong to the lambda, so the notice outlives its caller.
    juce::MessageManager::callAsync ([title = std::move (title), message = std::move (message)]
    {
        getInstance()->show (title, message, { "Ok" });
    });
}

int DialogManager::runDialog (const juce::String& title, const juce::String& message, const juce::StringArray& buttons)
{
    DialogComponent dialog (title, message, buttons);
    return runModally (dialog);
}

int DialogManager::runModally (DialogComponent& dialog)
{
    applyColours (dialog);
    // A click on button 2 ends the loop with 3, read back as 2; a result of 0 becomes noChoice.
    const auto choice = DialogComponent::choiceFromModalResult (dialog.runModalLoop());

    if (onDialogClosed != nullptr)
        onDialogClosed();

    return choice;
}

void DialogManager::setTestResponder (Responder responder)
{
    testResponder = std::move (responder);
}
