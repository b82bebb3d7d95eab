// The main window built in the test process on the real "2 Faces" preset,
// driven with real keys and mouse: the keyboard focus stays on the main
// content whatever the user does.
#include <gtest/gtest.h>

#include "app/KintraApplication.h"
#include "app/MainContentFixtures.h"
#include "toolkit/WidgetHarness.h"

#include <map>
#include <typeinfo>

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

    /** What a press at the middle of each showing part of the panels lands
        on, one of each kind and place per panel (a slider's + is another
        place than the panel's own buttons), text fields left out. */
    std::vector<juce::Component::SafePointer<juce::Component>> pressablePartsOfThePanels()
    {
        const auto kind = [] (juce::Component* c) { return std::string (typeid (*c).name()); };
        juce::Component* panels[] = { &content->factoryView, content->outline.get(), content->zoomControl.get(),
                                      content->sequencer.get() };
        std::map<std::tuple<int, std::string, std::string>, juce::Component*> found;

        for (int p = 0; p < (int) std::size (panels); ++p)
        {
            auto* panel = panels[p];
            std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
            {
                for (auto* child : c.getChildren())
                {
                    if (! child->isShowing() || dynamic_cast<FlatTextEditor*> (child) != nullptr)
                        continue;

                    const auto centre = content->getLocalPoint (child, child->getLocalBounds().getCentre());
                    auto* hit = content->getComponentAt (centre);

                    if (hit != nullptr && panel->isParentOf (hit) && hit->findParentComponentOfClass<FlatTextEditor>() == nullptr)
                        found.emplace (std::make_tuple (p, kind (hit), kind (hit->getParentComponent())), hit);

                    visit (*child);
                }
            };

            visit (*panel);
        }

        std::vector<juce::Component::SafePointer<juce::Component>> parts;

        for (const auto& entry : found)
            parts.emplace_back (entry.second);

        return parts;
    }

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

TEST_F (MainContentGui, APressOnAnyPartOfThePanelsLeavesTheKeysWithTheMainContent)
{
    // FACTORY unfolded, so that its controls are on screen too.
    input::click (onScreen (content->factoryView, { 65, 15 }));
    pumpFor (800);
    ASSERT_FALSE (content->factoryView.folded);

    const auto parts = pressablePartsOfThePanels();
    ASSERT_GE (parts.size(), 10u);

    for (const auto& part : parts)
    {
        if (part == nullptr || ! part->isShowing())
            continue;

        const auto name = typeid (*part).name() + juce::String (" ") + part->getName();
        input::click (centreOnScreen (*part));

        // A list that opened is closed again with its own key. Any other
        // key would show nothing: the main content takes the focus after
        // every key that reaches it.
        input::settle (150);

        if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
            input::key ("Escape");

        EXPECT_TRUE (pumpUntil ([this] { return content->hasKeyboardFocus (false); }, 1000)) << name;
    }

    // The panels' own areas: the bar's empty corner, and FACTORY's header (which folds it).
    const auto& bar = *content->sequencer;

    for (const auto point : { onScreen (bar, { bar.getWidth() - 5, 5 }), onScreen (content->factoryView, { 65, 15 }) })
    {
        input::click (point);
        EXPECT_TRUE (pumpUntil ([this] { return content->hasKeyboardFocus (false); }, 1000)) << point.toString();
    }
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

TEST_F (MainContentGui, ATextFieldStaysOpenOnceItsOwnContextMenuHasClosed)
{
    auto& name = content->sequencer->nameField;
    input::click (centreOnScreen (name));
    ASSERT_TRUE (pumpUntil ([&name] { return name.editor.hasKeyboardFocus (false); }));
    input::type ("Ab");

    // The field's own menu, opened with the right button and dismissed.
    input::click (centreOnScreen (name), 3);
    ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }, 2000));
    input::key ("Escape");
    ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 2000));
    input::settle (300);

    input::type ("c");
    input::key ("Return");
    EXPECT_EQ (controller->dataManager.getSequenceTree (0)["name"].toString(), "Abc");
    EXPECT_TRUE (content->hasKeyboardFocus (false));
}
