#include "toolkit/FlatTextEditor.h"

#include "toolkit/Colors.h"

#include <utility>

FlatTextEditor::FlatTextEditor (juce::Colour background, juce::Colour text)
    : backgroundColour (background),
      textColour (text)
{
    addAndMakeVisible (editor);

    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::textColourId, textColour);
    editor.setColour (juce::TextEditor::highlightColourId, textColour);
    editor.setColour (juce::CaretComponent::caretColourId, textColour);
    editor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::whitesmoke);

    editor.setJustification (juce::Justification::centred);
    editor.setSelectAllWhenFocused (true);

    editor.onReturnKey = [this] { editorChanged(); };
    editor.onFocusLost = [this] { editorChanged(); };
    editor.onEscapeKey = [this] { restore(); };
    editor.onFocusGained = [this] (FocusChangeType cause) { editorFocused (cause); };
}

void FlatTextEditor::InnerEditor::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusGained (cause);

    if (onFocusGained != nullptr)
        onFocusGained (cause);
}

FlatTextEditor::~FlatTextEditor() = default;

//==============================================================================
void FlatTextEditor::editorChanged()
{
    // Texts the owner shows meanwhile (its own value put back, a refresh the
    // commit causes) are shown at once.
    const juce::ScopedValueSetter<bool> inCommit (committing, true);

    if (editor.getText() != lastText)
    {
        // The typed text wins over anything a refresh wanted to show during
        // the edit: the owner answers it from here on.
        textWaiting.reset();

        if (onTextEntered)
            onTextEntered (editor.getText());

        // Read again: the owner may have put a text of its own in meanwhile.
        lastText = editor.getText();
    }

    showWaitingText();
    leave();
}

void FlatTextEditor::setText (const juce::String& newText)
{
    // A refresh while the user types (the sequence bar refreshes every step
    // of a playback) must not throw the typing away: the text waits until
    // the edit ends.
    if (isBeingEdited())
    {
        textWaiting = newText;
        return;
    }

    show (newText);
    leave();
}

bool FlatTextEditor::isBeingEdited() const
{
    return ! committing && editor.hasKeyboardFocus (false);
}

void FlatTextEditor::show (const juce::String& newText)
{
    textWaiting.reset();

    // Compared with what is shown as well, so that an owner can put its own
    // value back from inside onTextEntered (a refused number), when the field
    // still shows the refused text but lastText is not updated yet.
    if (newText != lastText || newText != editor.getText())
    {
        editor.setText (newText, false);
        lastText = newText;
        adjustFontToFit();
    }
}

void FlatTextEditor::showWaitingText()
{
    if (! textWaiting.has_value())
        return;

    const auto waiting = *std::exchange (textWaiting, std::nullopt);
    show (waiting);
}

void FlatTextEditor::restore()
{
    editor.setText (lastText, false);
    showWaitingText();
    leave();
}

void FlatTextEditor::editorFocused (FocusChangeType cause)
{
    // When the window gets the input focus back (after a menu, say), the
    // framework gives the keyboard focus to whatever had it when the window
    // lost it. A field that had it was left then, and has committed; opened
    // again, with its text selected, it would take the next keys as a new
    // text. It opens only when the user clicks it.
    if (cause == focusChangedDirectly && ! open)
    {
        leave();
        return;
    }

    open = true;
}

void FlatTextEditor::leave()
{
    open = false;
    editor.setCaretPosition (0);

    // Only a field that has the focus hands it on. One that lost it to a
    // click elsewhere (another field, say) must not take it from there, and
    // a refresh of a field nobody edits must not take it from the one that
    // is being edited.
    if (! editor.hasKeyboardFocus (false))
        return;

    // The keys go back to whoever handles them around the field (the main
    // window's content), never on to a neighbouring field: the next keys
    // would silently edit a name or a number the user never opened.
    for (auto* owner = getParentComponent(); owner != nullptr; owner = owner->getParentComponent())
    {
        if (owner->getWantsKeyboardFocus() && owner->isShowing())
        {
            owner->grabKeyboardFocus();
            break;
        }
    }

    // Nothing around the field takes keys: still leave it.
    if (editor.hasKeyboardFocus (false))
        editor.giveAwayKeyboardFocus();
}

//==============================================================================
void FlatTextEditor::applyFont (float height)
{
    if (typeface == nullptr)
        typeface = juce::Typeface::createSystemTypefaceFor (temp2, (size_t) temp2Size);

    editor.applyFontToAllText (juce::Font (typeface).withHeight (height), true);
}

void FlatTextEditor::adjustFontToFit()
{
    const auto height = (float) getHeight();
    auto factor = initialFactor;
    applyFont (height * factor);

    // Measured against the inner editor as the previous fit left it.
    const auto limit = (float) (editor.getWidth() - editor.getHeight() / 2);
    const auto textWidth = [this] { return editor.getFont().getStringWidthFloat (editor.getText()); };

    if (textWidth() > limit)
    {
        do
        {
            factor *= shrinkFactor;
            applyFont (height * factor);
        }
        while (textWidth() > limit && factor > smallestFactor);
    }

    const auto lineHeight = 1.25f * editor.getFont().getHeight();
    editor.setBounds (0, 0, getWidth(), juce::jmax (0, (int) lineHeight));
    editor.setCentreRelative (0.5f, 0.5f);
    editor.setTopLeftPosition (editor.getX(), editor.getY() - (int) (lineHeight * 0.125f));
}

//==============================================================================
void FlatTextEditor::paint (juce::Graphics& g)
{
    g.setColour (backgroundColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) getHeight() / 2.0f);
}

void FlatTextEditor::resized()
{
    adjustFontToFit();
}
