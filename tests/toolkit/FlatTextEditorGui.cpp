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
        window.addAndMakeVisible (shrunk);
        // The other field comes right after this one in the focus order: it
        // is where a field that hands the focus to its sibling would send it.
        field.setBounds (20, 20, 160, 30);
        shrunk.setBounds (200, 20, 160, 30);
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

    /** The field is left with the caret at its start, and the keys reach the
        window around it: typed letters and Return go there, not into the
        other field. */
    bool keysBackAtTheWindow()
    {
        if (! pumpUntil ([this] { return window.hasKeyboardFocus (false); }, 2000)
            || field.editor.hasKeyboardFocus (false) || field.editor.getCaretPosition() != 0)
            return false;

        const auto keysBefore = window.keysReceived.size();
        input::type ("xy");
        input::key ("Return");
        return window.keysReceived.size() == keysBefore + 3
               && shrunk.editor.getText() == "A rather long sequence name";
    }

    HarnessWindow window { 400, 120 };
    FlatTextEditor field { Colors::Primary::base, Colors::Primary::darkest };
    FlatTextEditor shrunk { Colors::Primary::base, Colors::Primary::darkest };
    juce::StringArray entered;
};
} // namespace

TEST_F (FlatTextEditorGui, ReturnCommitsOnlyAChangedTextAndGivesTheKeysBackToTheWindow)
{
    saveWindowShot (window, "flat-text-field-at-rest");

    startEditing();
    EXPECT_EQ (field.editor.getHighlightedText(), "Sequence 1") << "all text selected on focus";
    input::type ("Intro");
    saveWindowShot (window, "flat-text-field-typing");
    input::key ("Return");

    EXPECT_EQ (entered, juce::StringArray ("Intro"));
    EXPECT_TRUE (keysBackAtTheWindow());

    // The same text again is no change, yet the keys still go back.
    startEditing();
    input::type ("Intro");
    input::key ("Return");
    EXPECT_TRUE (keysBackAtTheWindow());
    EXPECT_EQ (entered.size(), 1);
}

TEST_F (FlatTextEditorGui, EscapeTakesTheEditBack)
{
    startEditing();
    input::type ("Outro");
    input::key ("Escape");

    EXPECT_EQ (field.editor.getText(), "Sequence 1");
    EXPECT_TRUE (keysBackAtTheWindow());
    pumpFor (200); // the focus loss that follows must not commit anything either
    EXPECT_TRUE (entered.isEmpty());
}

TEST_F (FlatTextEditorGui, LeavingTheFieldCommits)
{
    startEditing();
    input::type ("Bridge");
    input::click (onScreen (window, { 380, 100 })); // the window's empty corner takes the focus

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

TEST_F (FlatTextEditorGui, ATextShownWhileTheUserTypesWaitsUntilTheEditEnds)
{
    // A refresh (the sequence bar's, at every step of a playback) in the
    // middle of typing: the typing stays and is what gets committed.
    startEditing();
    input::type ("Ver");
    field.setText ("Sequence 2");
    EXPECT_EQ (field.editor.getText(), "Ver");
    input::type ("se");
    input::key ("Return");
    EXPECT_EQ (entered, juce::StringArray ("Verse"));
    EXPECT_EQ (field.editor.getText(), "Verse") << "the owner answers the commit; the refresh is dropped";

    // An edit taken back, or one that changed nothing, shows the refreshed text.
    struct Case { const char* typed; const char* closingKey; const char* refreshed; };
    for (const auto& c : { Case { "Out", "Escape", "Sequence 3" }, Case { "", "Return", "Sequence 4" } })
    {
        startEditing();
        if (*c.typed != 0)
            input::type (c.typed);
        field.setText (c.refreshed);
        input::key (c.closingKey);

        EXPECT_EQ (field.editor.getText(), c.refreshed) << c.closingKey;
        EXPECT_TRUE (keysBackAtTheWindow()) << c.closingKey;
    }

    pumpFor (200);
    EXPECT_EQ (entered, juce::StringArray ("Verse")) << "nothing more was committed";

    // Once shown, the refreshed text is the one a later edit is compared with.
    startEditing();
    input::type ("Sequence 4");
    input::key ("Return");
    EXPECT_EQ (entered.size(), 1);
}
