#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** A one-line text field drawn as a coloured pill with centred bold text that
    follows the field's height and shrinks for long texts.

    A typed text counts only when it is committed (Return or leaving the field)
    and differs from the text committed or shown before; Escape takes the edit
    back. setText shows a text of the owner's without calling back. Every
    commit, Escape and setText hands the keyboard focus on to the next sibling,
    so that the window's own key handling gets the keys again.
*/
class FlatTextEditor : public juce::Component
{
public:
    FlatTextEditor (juce::Colour background, juce::Colour text);
    ~FlatTextEditor() override;

    /** Shows a text without calling onTextEntered. */
    void setText (const juce::String& newText);

    /** Sizes the font to the field (shrinking it for long texts) and places
        the inner editor. */
    void adjustFontToFit();

    /** The commit of the inner editor's Return and focus loss. */
    void editorChanged();

    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void (juce::String)> onTextEntered;
    juce::TextEditor editor;

    static constexpr float initialFactor = 0.666f;
    static constexpr float shrinkFactor = 0.9f;
    static constexpr float smallestFactor = 0.4f;

private:
    void restore();
    void leave();
    void applyFont (float height);

    juce::String lastText;
    juce::Colour backgroundColour, textColour;
    juce::Typeface::Ptr typeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatTextEditor)
};
