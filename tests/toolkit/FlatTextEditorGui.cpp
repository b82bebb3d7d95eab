// The flat text field in a real window, typed into with real keys.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "toolkit/Colors.h"
#include "toolkit/FlatTextEditor.h"
#include "toolkit/WidgetHarness.h"

using namespace kintra::test;

namespace
{
class FlatTextEditorGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        window.background = Colors::Greyscale::base;
        window.addAndMakeVisible (field);
        window.addAndMakeVisible (next);
        window.addAndMakeVisible (shrunk);
        field.setBounds (20, 20, 160, 30);
        next.setBounds (200, 20, 80, 30);
        shrunk.setBounds (20, 70, 160, 30);
        field.setText ("Sequence 1");
        shrunk.setText ("A rather long sequence name");
        shrunk.adjustFontToFit();
        field.onTextEntered = [this] (juce::String t) { entered.add (t); };

        ASSERT_TRUE (window.open());
    }

    void startEditing()
    {
        input::click (centreOnScreen (field));
        ASSERT_TRUE (pumpUntil ([this] { return field.editor.hasKeyboardFocus (false); }));
    }

    bool focusMovedOn()
    {
        return pumpUntil ([this] { return next.hasKeyboardFocus (false); }, 2000)
               && ! field.editor.hasKeyboardFocus (false)
               && field.editor.getCaretPosition() == 0;
    }

    HarnessWindow window { 320, 120 };
    FlatTextEditor field { Colors::Primary::base, Colors::Primary::darkest };
    FlatTextEditor shrunk { Colors::Primary::base, Colors::Primary::darkest };
    juce::TextButton next { "next" };
    juce::StringArray entered;
};
} // namespace

TEST_F (FlatTextEditorGui, ReturnCommitsOnlyAChangedTextAndMovesTheFocusOn)
{
    saveWindowShot (window, "flat-text-field-at-rest");

    startEditing();
    EXPECT_EQ (field.editor.getHighlightedText(), "Sequence 1") << "all text selected on focus";
    input::type ("Intro");
    saveWindowShot (window, "flat-text-field-typing");
    input::key ("Return");

    EXPECT_EQ (entered, juce::StringArray ("Intro"));
    EXPECT_TRUE (focusMovedOn());

    // The same text again is no change, yet the focus still moves on.
    startEditing();
    input::type ("Intro");
    input::key ("Return");
    EXPECT_TRUE (focusMovedOn());
    EXPECT_EQ (entered.size(), 1);
}

TEST_F (FlatTextEditorGui, EscapeTakesTheEditBack)
{
    startEditing();
    input::type ("Outro");
    input::key ("Escape");

    EXPECT_EQ (field.editor.getText(), "Sequence 1");
    EXPECT_TRUE (focusMovedOn());
    pumpFor (200); // the focus loss that follows must not commit anything either
    EXPECT_TRUE (entered.isEmpty());
}

TEST_F (FlatTextEditorGui, LeavingTheFieldCommits)
{
    startEditing();
    input::type ("Bridge");
    input::click (onScreen (window, { 300, 100 })); // the window's empty corner takes the focus

    EXPECT_TRUE (pumpUntil ([this] { return entered.size() == 1; }, 2000));
    EXPECT_EQ (entered, juce::StringArray ("Bridge"));
    EXPECT_EQ (field.editor.getText(), "Bridge");
}

TEST_F (FlatTextEditorGui, ClickingFromOneFieldIntoAnotherKeepsTheFocusThere)
{
    startEditing();
    input::click (centreOnScreen (shrunk));

    EXPECT_TRUE (pumpUntil ([this] { return shrunk.editor.hasKeyboardFocus (false); }, 2000));
    pumpFor (200);
    EXPECT_TRUE (shrunk.editor.hasKeyboardFocus (false)) << "the field that was left keeps its hands off the focus";

    // A refresh of the field nobody edits leaves the focus alone too.
    field.setText ("Sequence 2");
    EXPECT_TRUE (shrunk.editor.hasKeyboardFocus (false));
}
