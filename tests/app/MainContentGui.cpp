// The main window built in the test process on the real "2 Faces" preset,
// driven with real keys and mouse: the keyboard focus stays on the main
// content whatever the user does.
#include <gtest/gtest.h>

#include "app/KintraApplication.h"
#include "app/MainContentFixtures.h"
#include "toolkit/WidgetHarness.h"

using namespace kintra::test;

namespace
{
class MainContentGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        KINTRA_SKIP_WITHOUT_REALWORLD();
        installTwoFacesPreset();
        window = std::make_unique<KintraApplication::MainWindow> ("Kintra");
        content = dynamic_cast<MainContentComponent*> (window->getContentComponent());
        ASSERT_NE (content, nullptr);
        controller = content->chaseController.get();
        menus.window = window->getScreenBounds();

        // The focus timer takes the focus a second after the start.
        ASSERT_TRUE (pumpUntil ([this] { return content->hasKeyboardFocus (false); }, 3000));
        ASSERT_TRUE (waitForWrite (*controller));
    }

    void TearDown() override { window.reset(); }

    /** Press, a short move inside the slice, release: the slice flips. */
    void sweepSliceAt (juce::Point<int> screen)
    {
        input::drag (screen, screen + juce::Point<int> (4, 3), 2);
        input::settle (200);
    }

    juce::Point<int> previewCentre() const { return centreOnScreen (*content->zoomport); }

    StepSlices currentStep() { return controller->getStep (controller->currentSequence, controller->currentStep); }

    RecordedDialogs dialogs;
    std::unique_ptr<KintraApplication::MainWindow> window;
    MainContentComponent* content = nullptr;
    ChaseController* controller = nullptr;
    MenuGeometry menus;
};
} // namespace

TEST_F (MainContentGui, EveryKeyLeavesTheFocusOnTheMainContent)
{
    saveWindowShot (*window, "main-content-start");
    sweepSliceAt (previewCentre());
    const auto clicked = controller->getStep (0, 0);
    ASSERT_FALSE (clicked.isEmpty()) << "the sweep did not reach a slice";
    EXPECT_TRUE (content->hasKeyboardFocus (false)) << "after a click on a slice";

    struct Case { const char* keys; int stepAfter; };
    const Case cases[] = {
        { "ctrl+c", 0 }, { "Right", 1 }, { "ctrl+v", 1 }, { "a", 1 }, { "F5", 1 }, { "Tab", 1 },
        { "Escape", 1 }, { "Delete", 1 }, { "BackSpace", 1 }, { "Return", 1 }, { "space", 1 },
        { "shift+Right", 1 }, { "ctrl+equal", 1 }, { "ctrl+shift+x", 1 }, { "ctrl+shift+x", 1 },
        { "Left", 0 }, { "Left", 15 },
    };

    for (const auto& c : cases)
    {
        input::key (c.keys);
        EXPECT_TRUE (content->hasKeyboardFocus (false)) << c.keys;
        EXPECT_EQ (controller->currentStep, c.stepAfter) << c.keys;
    }

    EXPECT_EQ (controller->getStep (0, 1), clicked) << "Ctrl+V pasted the step copied with Ctrl+C";
    EXPECT_EQ (controller->dataManager.getSequenceTree (0).getProperty ("name", "Sequence 1").toString(), "Sequence 1")
        << "no key went into the sequence name";
}

TEST_F (MainContentGui, KeysStillArriveAfterAMenuWasUsedWithTheMouse)
{
    controller->setCurrentStep ({ 1666869875353 });

    // Edit > Clear Step, chosen with the mouse.
    input::click (menus.title (1));
    input::settle (350);
    saveWindowShot (*window, "main-content-edit-menu", 50);
    input::click (menus.item (1, 2, 0));
    ASSERT_TRUE (pumpUntil ([this] { return currentStep().isEmpty(); }, 2000)) << "Clear Step was not chosen";

    ASSERT_TRUE (pumpUntil ([this] { return content->hasKeyboardFocus (false); }, 2000));
    input::key ("Right");
    EXPECT_EQ (controller->currentStep, 1);
    input::key ("ctrl+shift+x");
    EXPECT_EQ (content->getMenuBarNames().size(), 3);
    saveWindowShot (*window, "main-content-experimental");
}

TEST_F (MainContentGui, NameAndStepCountTypedDuringPlaybackReachTheDocument)
{
    auto& bar = *content->sequencer;
    input::click (centreOnScreen (*bar.playButton));
    ASSERT_TRUE (bar.playButton->getToggleState());

    // A key every 150 ms while the bar refreshes every 250 ms.
    const auto typeSlowly = [] (FlatTextEditor& field, const juce::String& text)
    {
        input::click (centreOnScreen (field));
        ASSERT_TRUE (pumpUntil ([&field] { return field.editor.hasKeyboardFocus (false); }));

        for (auto character : text)
        {
            input::type (juce::String::charToString (character));
            pumpFor (150);
        }

        input::key ("Return");
    };

    std::vector<std::string> refreshes;
    RecordingView view (refreshes, "view");
    controller->addListener (&view);
    typeSlowly (bar.nameField, "Verse");
    typeSlowly (bar.stepCountField, "22");
    input::click (centreOnScreen (*bar.playButton));
    controller->listeners.removeFirstMatchingValue (&view);
    EXPECT_GE (refreshes.size(), 4u) << "the sequence played on while the user typed";

    ASSERT_TRUE (waitForWrite (*controller));
    const auto sequence = juce::ValueTree::fromXml (*juce::XmlDocument::parse (controller->dataManager.documentFile))
                              .getChildWithName (DataIdentifiers::Sequences).getChild (0);
    EXPECT_EQ (sequence["name"].toString(), "Verse");
    EXPECT_EQ ((int) sequence.getChildWithName (DataIdentifiers::Steps)["last"], 21);
    EXPECT_EQ (bar.nameField.editor.getText(), "Verse");
    EXPECT_EQ (bar.stepCountField.editor.getText(), "22");
}

TEST_F (MainContentGui, CtrlCWithAMouseButtonHeldCopiesNothing)
{
    sweepSliceAt (previewCentre());
    const auto clicked = currentStep();
    ASSERT_FALSE (clicked.isEmpty()) << "the sweep did not reach a slice";

    // Held over the sequence bar's empty corner, where a press does nothing.
    input::moveTo (onScreen (*content->sequencer, { content->sequencer->getWidth() - 5, 5 }));
    input::press();
    input::key ("ctrl+c");
    input::release();
    EXPECT_TRUE (content->copiedStep.isEmpty());

    input::key ("ctrl+c");
    EXPECT_EQ (content->copiedStep, clicked);
}

TEST_F (MainContentGui, AFieldLeftForAMenuStaysClosedOnceTheMenuHasGone)
{
    auto& name = content->sequencer->nameField;
    input::click (centreOnScreen (name));
    ASSERT_TRUE (pumpUntil ([&name] { return name.editor.hasKeyboardFocus (false); }));
    input::type ("Ab");

    // Edit > Clear Step, chosen with the mouse: leaving the field commits it.
    input::click (menus.title (1));
    input::settle (350);
    input::click (menus.item (1, 2, 0));
    input::settle (300);

    input::type ("xyz");
    input::key ("Return");
    input::key ("Right");
    EXPECT_EQ (controller->dataManager.getSequenceTree (0)["name"].toString(), "Ab");
    EXPECT_EQ (name.editor.getText(), "Ab");
    EXPECT_EQ (controller->currentStep, 1);
    EXPECT_TRUE (content->hasKeyboardFocus (false));
}
