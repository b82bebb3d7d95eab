// The flat text field's font fitting, placement and its setText, without a
// window. Typing, committing and Escape with real keys are in FlatTextEditorGui.

#include <gtest/gtest.h>

#include "toolkit/FlatTextEditor.h"

namespace
{
// Any two colours will do here: these checks look only at sizes, placement, text and callbacks.
const juce::Colour pill { 0xff19a9ff }, ink { 0xff002033 };

// Font height divided by the field's height. A 30 px field with a 20 px font gives 0.666.
float factorOf (const FlatTextEditor& field)
{
    return field.editor.getFont().getHeight() / (float) field.getHeight();
}
} // namespace

TEST (FlatTextEditorTest, FontFollowsTheHeightAndShrinksInStepsForLongTexts)
{
    FlatTextEditor field { pill, ink };
    field.setBounds (0, 0, 200, 30);
    // Setting the bounds is enough to size the font, even with no text.
    EXPECT_NEAR (factorOf (field), 0.666f, 1e-4) << "an empty field";

    field.setText ("12");
    field.adjustFontToFit();
    EXPECT_NEAR (factorOf (field), 0.666f, 1e-4) << "a short text fits at once";

    // Each step multiplies by 0.9 until the text fits or the factor is below 0.4.
    const float steps[] = { 0.5994f, 0.53946f, 0.485514f, 0.436963f, 0.393266f };
    bool sawShrunk = false;

    // Each length of wide W characters is set and fitted from scratch. 400 characters cannot fit
    // at any step, so the loop ends at the smallest factor.
    for (auto length : { 14, 16, 18, 20, 24, 400 })
    {
        field.setText (juce::String::repeatedString ("W", length));
        field.adjustFontToFit();
        const auto factor = factorOf (field);
        // The text counts as fitting when it is no wider than the editor's width minus half its
        // height.
        const auto limit = (float) (field.editor.getWidth() - field.editor.getHeight() / 2);
        const auto width = field.editor.getFont().getStringWidthFloat (field.editor.getText());

        // The factor is never a value between steps. It is either the full 0.666 or 0.666 times
        // 0.9 raised to a power from 1 to 5, where 0.393266 is the first below 0.4.
        const bool isAStep = std::any_of (std::begin (steps), std::end (steps),
                                          [&] (float f) { return std::abs (f - factor) < 1e-3f; })
                             || std::abs (factor - 0.666f) < 1e-3f;
        EXPECT_TRUE (isAStep) << length << " chars: factor " << factor;
        // Only the smallest step may leave the text wider than the limit.
        EXPECT_TRUE (width <= limit || std::abs (factor - 0.393266f) < 1e-3f) << length << " chars";
        sawShrunk = sawShrunk || factor < 0.6f;
    }

    EXPECT_TRUE (sawShrunk);
    EXPECT_NEAR (factorOf (field), 0.393266f, 1e-3) << "too wide even at the smallest step: stays there";
}

TEST (FlatTextEditorTest, FirstFitMeasuresAgainstAnEditorOfNoSize)
{
    FlatTextEditor field { pill, ink };
    field.editor.setText ("1", false);
    // The first fit measures against a 0 x 0 inner editor, so even "1" is too wide and the fit
    // steps all the way down.
    field.setBounds (0, 0, 300, 40); // the first fit: the inner editor is still 0 x 0

    EXPECT_NEAR (factorOf (field), 0.393266f, 1e-3);

    field.adjustFontToFit();
    EXPECT_NEAR (factorOf (field), 0.666f, 1e-4) << "the next fit measures the real width";
}

TEST (FlatTextEditorTest, TextSitsAnEighthOfItsLineAboveTheCentre)
{
    FlatTextEditor field { pill, ink };
    field.setBounds (0, 0, 120, 40);
    field.adjustFontToFit();

    // For a 40 px field the font is 0.666 * 40 = 26.64 px, so the line is 33.3 px and h = 33.
    const auto line = 1.25f * field.editor.getFont().getHeight(); // 1.25 * 26.64 = 33.3
    const auto h = (int) line;
    EXPECT_EQ (field.editor.getHeight(), h);
    EXPECT_EQ (field.editor.getWidth(), 120);
    EXPECT_EQ (field.editor.getX(), 0);
    // (int) (33.3 * 0.125) = 4, so the y is 20 - 16 - 4 = 0.
    EXPECT_EQ (field.editor.getY(), 40 / 2 - h / 2 - (int) (line * 0.125f)); // centred, then up
}

TEST (FlatTextEditorTest, SetTextNeverCallsBackAndLeavesTheCaretAtTheStart)
{
    FlatTextEditor field { pill, ink };
    field.setBounds (0, 0, 120, 30);
    int calls = 0;
    field.onTextEntered = [&] (juce::String) { ++calls; };

    field.setText ("150%");
    EXPECT_EQ (field.editor.getText(), "150%");
    field.editor.setCaretPosition (3);
    const auto font = field.editor.getFont();

    // Even the same text again moves the caret to the start and keeps the fitted font.
    field.setText ("150%");
    EXPECT_EQ (field.editor.getCaretPosition(), 0);
    EXPECT_EQ (field.editor.getFont(), font);

    // The commit compares against the text setText stored, so it reports nothing.
    field.editorChanged(); // a commit of the text just shown is no change
    EXPECT_EQ (calls, 0);
}

TEST (FlatTextEditorTest, CommitCallsBackOnceForADifferingTextBeforeItBecomesTheLastText)
{
    FlatTextEditor field { pill, ink };
    field.setBounds (0, 0, 120, 30);
    field.setText ("7");
    juce::StringArray entered;
    field.onTextEntered = [&] (juce::String t) { entered.add (t); };

    field.editor.setText ("8", false);
    field.editorChanged();
    // The second commit sees "8" as the last text already, so it calls back only once.
    field.editorChanged();
    EXPECT_EQ (entered, juce::StringArray ("8"));

    // An owner refusing the value puts its own back from inside the callback.
    field.onTextEntered = [&] (juce::String t) { entered.add (t); field.setText ("8"); };
    field.editor.setText ("999", false);
    field.editorChanged();

    EXPECT_EQ (entered, juce::StringArray ("8", "999"));
    EXPECT_EQ (field.editor.getText(), "8") << "the field shows the owner's value again";

    field.editor.setText ("999", false);
    field.editorChanged();
    // The owner's setText made "8" the last text, so "999" differs again and calls back a third
    // time.
    EXPECT_EQ (entered.size(), 3) << "and the refused text counts as new next time";
}
