#include "toolkit/FlatTextEditor.h"

#include "toolkit/Colors.h"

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
}

FlatTextEditor::~FlatTextEditor() = default;

//==============================================================================
void FlatTextEditor::editorChanged()
{
    if (editor.getText() != lastText)
    {
        if (onTextEntered)
            onTextEntered (editor.getText());

        // Read again: the owner may have put a text of its own in meanwhile.
        lastText = editor.getText();
    }

    leave();
}

void FlatTextEditor::setText (const juce::String& newText)
{
    // Compared with what is shown as well, so that an owner can put its own
    // value back from inside onTextEntered (a refused number), when the field
    // still shows the refused text but lastText is not updated yet.
    if (newText != lastText || newText != editor.getText())
    {
        editor.setText (newText, false);
        lastText = newText;
        adjustFontToFit();
    }

    leave();
}

void FlatTextEditor::restore()
{
    editor.setText (lastText, false);
    leave();
}

void FlatTextEditor::leave()
{
    editor.setCaretPosition (0);

    // Only a field that has the focus hands it on. One that lost it to a
    // click elsewhere (another field, say) must not take it from there, and
    // a refresh of a field nobody edits must not take it from the one that
    // is being edited.
    if (! editor.hasKeyboardFocus (false))
        return;

    // The framework's focus order visits a component's children right after
    // it, so the next component after this field would be its own inner
    // editor, and the edit would simply go on. Step over it.
    editor.setWantsKeyboardFocus (false);
    moveKeyboardFocusToSibling (true);
    editor.setWantsKeyboardFocus (true);

    // Nothing else in the window takes the focus: still leave the field.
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
