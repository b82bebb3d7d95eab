#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

//==============================================================================
/** A one-line text field drawn as a coloured pill with centred bold text that
    follows the field's height and shrinks for long texts.

    A typed text counts only when it is committed (Return or leaving the field)
    and differs from the text committed or shown before; Escape takes the edit
    back. setText shows a text of the owner's without calling back; while the
    user is typing in the field, the text waits until the edit ends. Every
    commit and Escape hands the keyboard focus back to the nearest enclosing
    component that takes keys (the window's content), never to another field.
*/
class FlatTextEditor : public juce::Component
{
public:
    FlatTextEditor (juce::Colour background, juce::Colour text);
    ~FlatTextEditor() override;

    /** Shows a text without calling onTextEntered. While the field is being
        edited, the text is kept back and shown when the edit ends (Escape or
        a commit of an unchanged text); a commit of a changed text drops it,
        since the owner answers that commit itself. */
    void setText (const juce::String& newText);

    /** Sizes the font to the field (shrinking it for long texts) and places
        the inner editor. */
    void adjustFontToFit();

    /** The commit of the inner editor's Return and focus loss. */
    void editorChanged();

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void (juce::String)> onTextEntered;

    /** The framework's text editor, telling its field how it got the focus. */
    class InnerEditor : public juce::TextEditor
    {
    public:
        std::function<void (FocusChangeType)> onFocusGained;
        void focusGained (FocusChangeType cause) override;
    };

    InnerEditor editor;

    static constexpr float initialFactor = 0.666f;
    static constexpr float shrinkFactor = 0.9f;
    static constexpr float smallestFactor = 0.4f;

private:
    /** Whether the user is typing in the field (its editor has the focus). */
    bool isBeingEdited() const;
    void restore();
    void editorFocused (FocusChangeType cause);
    void leave();
    void show (const juce::String& newText);
    void showWaitingText();
    void applyFont (float height);

    juce::String lastText;
    std::optional<juce::String> textWaiting;
    bool committing = false;
    bool open = false;
    juce::Colour backgroundColour, textColour;
    juce::Typeface::Ptr typeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatTextEditor)
};
