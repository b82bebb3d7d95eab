// The message dialog and its manager, on a real X display: the dialog puts
// itself on the desktop when it is built, and the manager runs it modally.
#include <gtest/gtest.h>

#include "ModalDriver.h"
#include "TestSupport.h"
#include "toolkit/DialogComponent.h"
#include "toolkit/DialogManager.h"
#include "toolkit/VersionSelectorComponent.h"

using namespace kintra::test;

namespace
{
// Renders the component and its children at scale 1, so image pixels line up with component
// coordinates.
juce::Image snapshot (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
}

// Fixture for tests that build a DialogComponent directly; without a display they are skipped
// rather than failed.
struct DialogGui : public ::testing::Test
{
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";
    }
};

// Fixture for tests that go through DialogManager::show, whose modal loop returns only once
// something inside it ends the dialog; ModalDriver schedules those actions from within the loop.
struct DialogManagerGui : public ::testing::Test
{
    ModalDriver driver;
    // The manager is a singleton, so state such as currentMessage and a test responder carries
    // over from one test to the next unless reset.
    DialogManager& manager = *DialogManager::getInstance();

    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";
    }

    // Clears the responder so one set by a test cannot answer the dialogs of later tests.
    void TearDown() override { manager.setTestResponder (nullptr); }
};

// Eighty sentences ending in THE END, far taller than the message viewport, so the message must
// scroll.
juce::String longMessage()
{
    juce::String text;
    for (int i = 1; i <= 80; ++i)
        text << "Line " << i << " of a message far longer than the dialog. ";
    return text + "THE END";
}
} // namespace

//==============================================================================
TEST_F (DialogGui, StandardLayout)
{
    // On an 800x450 dialog the checks below expect 25-pixel side margins (content width 750), a
    // 100-high title, a message area from y 100 to 292, and a 60-high button row at y 370 ending
    // at x 775.
    DialogComponent dialog ("Oh no! Load error...", "I couldn't read that file.", { "Ok" });

    EXPECT_EQ (dialog.getBounds().getWidth(), 800);
    EXPECT_EQ (dialog.getBounds().getHeight(), 450);
    EXPECT_TRUE (dialog.isOnDesktop());
    EXPECT_FALSE (dialog.isVisible()) << "hidden until it is run";
    // The dialog is centred on the whole area of the primary display, not only its usable area.
    EXPECT_EQ (dialog.getScreenBounds().getCentre(),
               juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->totalArea.getCentre());

    EXPECT_EQ (dialog.getTitleLabel().getBounds(), juce::Rectangle<int> (25, 0, 750, 100));
    EXPECT_EQ (dialog.getMessageViewport().getBounds(), juce::Rectangle<int> (25, 100, 750, 192));
    ASSERT_EQ (dialog.getButtons().size(), 1);
    const auto& ok = *dialog.getButtons()[0];
    EXPECT_EQ (ok.getY(), 370);
    EXPECT_EQ (ok.getHeight(), 60);
    EXPECT_EQ (ok.getRight(), 775);
    EXPECT_GT (ok.getWidth(), 60) << "caption width plus the button height";
    // The button font is requested for height 60, the button's own height, and must come out at
    // 15.
    EXPECT_FLOAT_EQ (ok.getLookAndFeel().getTextButtonFont (const_cast<juce::TextButton&> (ok), 60).getHeight(), 15.0f);

    const auto& message = dialog.getMessageLabel();
    EXPECT_EQ (dialog.getMessageViewport().getViewedComponent(), &message);
    // The label fills the viewport minus the scroll bar, so wrapped text never runs under the bar.
    EXPECT_EQ (message.getWidth(), 750 - dialog.getMessageViewport().getScrollBarThickness());
    EXPECT_EQ (message.getJustificationType(), juce::Justification::topLeft);
    EXPECT_FLOAT_EQ (message.getFont().getHeight(), 24.0f);
    EXPECT_FLOAT_EQ (dialog.getTitleLabel().getFont().getHeight(), 36.0f);
    EXPECT_TRUE (dialog.getTitleLabel().getFont().isBold());
}

TEST_F (DialogGui, PaintsBackgroundAndSeparatorLine)
{
    DialogComponent dialog ("Title", "Message", { "Ok" });
    DialogManager::getInstance()->applyColours (dialog);
    const auto image = snapshot (dialog);

    // The pixel at (5, 5) lies away from the title text, so it shows the painted background alone.
    const juce::Colour background (0xff065380);
    EXPECT_EQ (image.getPixelAt (5, 5), background);

    // The line, 1 wide, is centred on y 350 and so shared by rows 349 and 350.
    for (const int x : { 0, 400, 799 })
    {
        // Rows 348 and 351 on either side must stay at the background colour, so the line covers
        // exactly the two rows.
        EXPECT_GT (image.getPixelAt (x, 349).getBrightness(), background.getBrightness() + 0.2f) << x;
        EXPECT_GT (image.getPixelAt (x, 350).getBrightness(), background.getBrightness() + 0.2f) << x;
        EXPECT_EQ (image.getPixelAt (x, 351), background) << x;
        EXPECT_EQ (image.getPixelAt (x, 348), background) << x;
    }
}

TEST_F (DialogGui, ManagerColoursReachTitleMessageAndScrollBar)
{
    DialogComponent dialog ("Title", "Message", { "Ok" });
    DialogManager::getInstance()->applyColours (dialog);

    EXPECT_EQ (dialog.getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0xffffad40));
    EXPECT_EQ (dialog.getMessageLabel().findColour (juce::Label::textColourId), juce::Colours::whitesmoke);
    EXPECT_EQ (dialog.getMessageViewport().getVerticalScrollBar().findColour (juce::ScrollBar::thumbColourId),
               juce::Colour (0xffff9200));
    // applyColours also sets the dialog's own backgroundColour field, besides the colour ids of
    // its children.
    EXPECT_EQ (dialog.backgroundColour, juce::Colour (0xff19abff));
}

TEST_F (DialogGui, ButtonsRunRightToLeftAndTooWideOnesGetWhatIsLeft)
{
    // Ninety W characters are wider than the 750-pixel content width, so the second button has to
    // be squeezed.
    const auto wide = juce::String::repeatedString ("W", 90);
    DialogComponent dialog ("Title", "Message", { "OK", wide, "Third" });
    const auto& buttons = dialog.getButtons();

    // Buttons are laid out from the right: the first one given is rightmost, ending at 775, and
    // each later one ends where the one before it begins.
    EXPECT_EQ (buttons[0]->getRight(), 775);
    EXPECT_EQ (buttons[1]->getRight(), buttons[0]->getX()) << "no gap";
    EXPECT_EQ (buttons[1]->getX(), 25) << "the wide one takes the rest of the content width";
    // Once the width runs out, later buttons get width 0 at the left margin rather than a negative
    // width or a position off the dialog.
    EXPECT_EQ (buttons[2]->getWidth(), 0) << "nothing left";
    EXPECT_EQ (buttons[2]->getX(), 25);

    // Separators: every button whose text differs from the first one's.
    EXPECT_FALSE (buttons[0]->isConnectedOnRight());
    EXPECT_TRUE (buttons[1]->isConnectedOnRight());
    EXPECT_TRUE (buttons[2]->isConnectedOnRight());

    DialogComponent single ("Title", "Message", { "OK" });
    EXPECT_FALSE (single.getButtons()[0]->isConnectedOnRight());

    DialogComponent repeated ("Title", "Message", { "OK", "OK", "Cancel" });
    EXPECT_FALSE (repeated.getButtons()[1]->isConnectedOnRight()) << "same text as the first";
    EXPECT_TRUE (repeated.getButtons()[2]->isConnectedOnRight());
}

TEST_F (DialogGui, LayoutOfASmallDialogNeverGoesNegative)
{
    // At 40x120 the two 25-pixel margins exceed the width, so the title width clamps to 0. The
    // title keeps its 100 rows, leaving 20 for the message and none for the buttons.
    DialogComponent dialog ("Title", "Message", { "OK", "Cancel" });
    dialog.setSize (40, 120);

    EXPECT_EQ (dialog.getTitleLabel().getBounds(), juce::Rectangle<int> (25, 0, 0, 100));
    EXPECT_EQ (dialog.getMessageViewport().getHeight(), 20);
    for (auto* button : dialog.getButtons())
        EXPECT_EQ (button->getHeight(), 0);
}

TEST_F (DialogGui, LongMessageScrollsToItsLastLine)
{
    DialogComponent dialog ("Title", longMessage(), { "Ok" });
    DialogManager::getInstance()->applyColours (dialog);
    auto& viewport = dialog.getMessageViewport();
    auto& label = dialog.getMessageLabel();

    // More than four viewports tall, so there is a real scroll range to test.
    EXPECT_GT (label.getHeight(), 4 * viewport.getHeight());
    EXPECT_TRUE (viewport.canScrollVertically());

    // A position past the end is clamped to the label height minus the viewport height, which is
    // as far as the view can go.
    viewport.setViewPosition (0, label.getHeight());
    EXPECT_EQ (viewport.getViewPositionY(), label.getHeight() - viewport.getHeight());

    // Every line is drawn down to the end of the label (its height is the
    // text's plus 10), none squeezed into an ellipsis at the end.
    const auto image = label.createComponentSnapshot (label.getLocalBounds(), true, 1.0f);
    // lastInkRow is the lowest row holding a mostly opaque pixel. inkInLastLine counts such pixels
    // in the bottom 30 rows and the left 200 columns, where the last line starts.
    int lastInkRow = -1, inkInLastLine = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0x80)
                lastInkRow = y;
    for (int y = label.getHeight() - 30; y < label.getHeight(); ++y)
        for (int x = 0; x < 200; ++x)
            inkInLastLine += image.getPixelAt (x, y).getAlpha() > 0x80 ? 1 : 0;
    // Ink within 24 rows of the bottom, the height of the message font, means text reaches the
    // foot of the label.
    EXPECT_GT (lastInkRow, label.getHeight() - 24);
    EXPECT_GT (inkInLastLine, 50) << "the last line starts at the left";

    DialogComponent shortOne ("Title", "Short", { "Ok" });
    // A one-word message fits inside the viewport, so there is nothing to scroll.
    EXPECT_FALSE (shortOne.getMessageViewport().canScrollVertically());
}

TEST_F (DialogGui, LongPathIsShownWholeOverSeveralLines)
{
    // A path without a space, far wider than a line, as failed writes name them.
    const juce::String path = "/tmp/kintra-home-AbCdEf/Documents/Kintra/preferences/"
                              "preferences-of-the-show-on-tour-2026/preferences.xml";
    // Builds both messages from the same text, so the long and short versions differ only in the
    // path.
    const auto messageWith = [] (const juce::String& file)
    {
        return "I couldn't save to\n" + file + "\n\nYour chase stays open.";
    };

    DialogComponent dialog ("Oh no! Save error...", messageWith (path), { "Ok" });
    DialogComponent shortPath ("Oh no! Save error...", messageWith ("/tmp/a.xml"), { "Ok" });
    DialogManager::getInstance()->applyColours (dialog);
    auto& label = dialog.getMessageLabel();

    // Painted into an image twice as wide as the label, nothing of the text
    // lands beyond its right edge: the path goes on over further lines.
    juce::Image image (juce::Image::ARGB, label.getWidth() * 2, label.getHeight(), true);
    {
        juce::Graphics g (image);
        // Called through Component, the virtual paint still draws the label. The image is twice
        // the label's width and unclipped, so any text spilling past the label's right edge would
        // show as ink.
        static_cast<juce::Component&> (label).paint (g);
    }

    int inkInside = 0, inkBeyond = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0x80)
                ++(x < label.getWidth() ? inkInside : inkBeyond);

    EXPECT_GT (inkInside, 1000);
    EXPECT_EQ (inkBeyond, 0) << "the end of the path is cut off";
    // At least one 24-pixel line taller than the short-path message, so the path was wrapped onto
    // more lines rather than cut.
    EXPECT_GE (label.getHeight() - shortPath.getMessageLabel().getHeight(), 24) << "a line more for the path";
    EXPECT_EQ (label.getText(), messageWith (path)) << "the message itself is unchanged";

    // The snapshot is saved as a PNG for inspection, and the test does not fail if the file cannot
    // be opened. setPosition(0) and truncate replace any earlier image of that name, which
    // FileOutputStream would otherwise append to.
    const auto artefacts = juce::File (KINTRA_ARTEFACT_DIR);
    artefacts.createDirectory();
    juce::FileOutputStream out (artefacts.getChildFile ("dialog-long-path.png"));
    if (out.openedOk() && out.setPosition (0) && out.truncate().wasOk())
        juce::PNGImageFormat().writeImageToStream (dialog.createComponentSnapshot (dialog.getLocalBounds(), true, 1.0f), out);
}

//==============================================================================
TEST_F (DialogManagerGui, ShowReturnsOnlyAfterARealClickWithThatButtonsIndex)
{
    // The nested timers run inside show's modal loop. The first confirms the dialog is up and
    // showing; 400 ms later the second clicks the button at index 1. The flag set just before the
    // click proves show did not return early.
    bool clicked = false, showingBeforeClick = false;
    ModalDriver::after (400, [&] {
        auto* dialog = ModalDriver::modal<DialogComponent>();
        ASSERT_NE (dialog, nullptr);
        showingBeforeClick = dialog->isShowing();
        ModalDriver::after (400, [&, dialog] {
            saveScreenshot ("message-dialog");
            clicked = true;
            driver.click (*dialog->getButtons()[1]);
        });
    });

    const auto result = manager.show ("Can't update plugins",
                                      "This usually happens when Resolume is running, so please close Resolume and hit OK",
                                      { "OK", "Give up" });

    EXPECT_TRUE (showingBeforeClick);
    EXPECT_TRUE (clicked) << "returned before the click";
    EXPECT_EQ (result, 1);
    // Returning destroys the dialog and clears currentMessage, which is what lets the same message
    // be shown again later.
    EXPECT_TRUE (ModalDriver::onDesktop<DialogComponent>().isEmpty()) << "destroyed on return";
    EXPECT_TRUE (manager.currentMessage.isEmpty());
}

TEST_F (DialogManagerGui, SameMessageIsNotStackedButShowsAgainAfterClosing)
{
    // A second show of the message that is already open must return -1 at once and open no second
    // dialog.
    int innerResult = 0, dialogsWhileOpen = 0;
    juce::String messageWhileOpen;

    // Schedules, from inside the coming modal loop, an extra action followed by a click on the
    // first button.
    const auto answerAfter = [&] (int ms, std::function<void()> alsoDo) {
        ModalDriver::after (ms, [&, alsoDo] {
            auto* dialog = ModalDriver::modal<DialogComponent>();
            ASSERT_NE (dialog, nullptr);
            alsoDo();
            driver.click (*dialog->getButtons()[0]);
        });
    };

    answerAfter (400, [&] {
        messageWhileOpen = manager.currentMessage;
        // This nested show runs while the first dialog is modal. Its message matches
        // currentMessage, so it returns -1 without opening a dialog, and the click that follows
        // still finds the first dialog.
        innerResult = manager.show ("Title", "Same", { "Ok" });
        dialogsWhileOpen = ModalDriver::onDesktop<DialogComponent>().size();
    });
    EXPECT_EQ (manager.show ("Title", "Same", { "Ok" }), 0);
    EXPECT_EQ (innerResult, -1) << "the second request returned at once";
    EXPECT_EQ (dialogsWhileOpen, 1);
    EXPECT_EQ (messageWhileOpen, "Same");

    bool shownAgain = false;
    // Once the first dialog has closed, currentMessage is empty again, so the same message opens a
    // fresh dialog.
    answerAfter (400, [&] { shownAgain = true; });
    EXPECT_EQ (manager.show ("Title", "Same", { "Ok" }), 0);
    EXPECT_TRUE (shownAgain);
}

TEST_F (DialogManagerGui, AnotherMessageStacksButNoOpenMessageShowsTwice)
{
    // Inside the inner dialog and after it closed, the outer message is still
    // open underneath: it must not be shown a second time.
    int whileInnerOpen = -2, afterInnerClosed = -2, dialogsAtMost = 0;
    juce::String currentAfterInner;
    // Sequence: the outer dialog First opens, and from its loop the inner dialog Second opens.
    // From the inner loop First is asked for again and refused, then the inner dialog is clicked.
    // Back in the outer loop, First is still refused because its dialog is open underneath, and
    // then the outer dialog is clicked.
    ModalDriver::after (300, [&] {
        auto* outer = ModalDriver::modal<DialogComponent>();
        ModalDriver::after (300, [&] {
            whileInnerOpen = manager.show ("Outer", "First", { "Ok" });
            dialogsAtMost = ModalDriver::onDesktop<DialogComponent>().size();
            // The modal component at this point is the inner dialog, the topmost of the two.
            driver.click (*ModalDriver::modal<DialogComponent>()->getButtons()[0]);
        });
        EXPECT_EQ (manager.show ("Inner", "Second", { "Ok" }), 0);
        // After the inner dialog returns, currentMessage falls back to the outer dialog's message
        // rather than going empty.
        currentAfterInner = manager.currentMessage;
        afterInnerClosed = manager.show ("Outer", "First", { "Ok" });
        driver.click (*outer->getButtons()[0]);
    });
    EXPECT_EQ (manager.show ("Outer", "First", { "Ok" }), 0);
    EXPECT_EQ (whileInnerOpen, -1);
    EXPECT_EQ (afterInnerClosed, -1);
    EXPECT_EQ (dialogsAtMost, 2);
    EXPECT_EQ (currentAfterInner, "First");
    EXPECT_TRUE (manager.currentMessage.isEmpty());

    // All closed: the message shows again.
    ModalDriver::after (300, [&] { driver.click (*ModalDriver::modal<DialogComponent>()->getButtons()[0]); });
    EXPECT_EQ (manager.show ("Outer", "First", { "Ok" }), 0);
}

TEST_F (DialogManagerGui, LongMessageScrollsWithTheWheel)
{
    int scrolledTo = 0, scrollRange = 0;
    ModalDriver::after (400, [&] {
        auto* dialog = ModalDriver::modal<DialogComponent>();
        ASSERT_NE (dialog, nullptr);
        saveScreenshot ("message-dialog-long-top");
        // Eighty wheel steps downward are more than the message needs; the 1500 ms wait gives the
        // scrolling time to finish before the position is read.
        driver.wheelDown (dialog->getMessageViewport(), 80);
        ModalDriver::after (1500, [&, dialog] {
            auto& viewport = dialog->getMessageViewport();
            scrolledTo = viewport.getViewPositionY();
            scrollRange = dialog->getMessageLabel().getHeight() - viewport.getHeight();
            saveScreenshot ("message-dialog-long-end");
            driver.click (*dialog->getButtons()[0]);
        });
    });

    EXPECT_EQ (manager.show ("Oh no! Load error...", longMessage(), { "Ok" }), 0);
    EXPECT_GT (scrollRange, 0);
    EXPECT_EQ (scrolledTo, scrollRange) << "the wheel reaches the end of the message";
}

TEST_F (DialogManagerGui, EmptyMessageShowsNothing)
{
    // An empty message returns -1 without putting any dialog on the desktop.
    EXPECT_EQ (manager.show ("Title", "", { "Ok" }), -1);
    EXPECT_TRUE (ModalDriver::onDesktop<DialogComponent>().isEmpty());
}

TEST_F (DialogManagerGui, EmptyButtonListStillOffersAWayOut)
{
    juce::StringArray offered;
    ModalDriver::after (300, [&] {
        auto* dialog = ModalDriver::modal<DialogComponent>();
        ASSERT_NE (dialog, nullptr);
        for (auto* b : dialog->getButtons())
            offered.add (b->getButtonText());
        driver.click (*dialog->getButtons()[0]);
    });
    // Given no captions, the manager supplies a single Ok button, so index 0 is the only possible
    // answer.
    EXPECT_EQ (manager.show ("Title", "No buttons given", {}), 0);
    EXPECT_EQ (offered, juce::StringArray ("Ok"));
}

TEST_F (DialogManagerGui, TestResponderAnswersWithoutAWindowAndKeepsTheGuard)
{
    juce::StringArray seen;
    int nested = 0;
    // The responder answers in place of a window. A nested show of the same message inside it
    // returns -1, so the duplicate guard holds while the responder runs.
    manager.setTestResponder ([&] (const juce::String& title, const juce::String& message, const juce::StringArray& buttons) {
        seen.add (title + "|" + message + "|" + buttons.joinIntoString (","));
        EXPECT_TRUE (ModalDriver::onDesktop<DialogComponent>().isEmpty());
        nested = manager.show (title, message, buttons);
        return 1;
    });

    EXPECT_EQ (manager.show ("T", "M", { "OK", "Give up" }), 1);
    EXPECT_EQ (nested, -1);
    EXPECT_EQ (seen, juce::StringArray ("T|M|OK,Give up"));
    // An empty message returns -1 before the responder is reached, so the responder sees only the
    // first call.
    EXPECT_EQ (manager.show ("T", "", { "OK" }), -1);
    EXPECT_EQ (seen.size(), 1);
}

TEST_F (DialogManagerGui, ADialogEndedWithoutAClickChoosesNothing)
{
    // The framework ends a modal loop with 0 when nobody clicked: the
    // application quitting while it asks, or the loop cancelled.
    const auto endWithoutAClick = [] {
        ModalDriver::after (400, [] {
            ASSERT_NE (juce::Component::getCurrentlyModalComponent(), nullptr);
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        });
    };

    endWithoutAClick();
    // show reports the cancelled loop as DialogComponent::noChoice.
    EXPECT_EQ (manager.show ("Can't update plugins", "Ended without a click", { "OK", "Continue without updating" }),
               DialogComponent::noChoice);

    // VersionSelectorComponent::ask, in both of its forms, must report the same result when its
    // dialog is cancelled.
    for (const auto withMaverick : { false, true })
    {
        endWithoutAClick();
        EXPECT_EQ (VersionSelectorComponent::ask (withMaverick), DialogComponent::noChoice) << withMaverick;
    }

    // No dialog is left on the desktop after any of the cancelled runs.
    EXPECT_TRUE (ModalDriver::onDesktop<DialogComponent>().isEmpty());
}
