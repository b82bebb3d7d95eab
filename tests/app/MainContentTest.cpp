// The main content's menus, keys and document commands, built on the real
// "2 Faces" preset, without a window.
#include <gtest/gtest.h>

#include "FileLandings.h"
#include "app/MainContentFixtures.h"
#include "achievements/Achievements.h"
#include "app/FileHelper.h"
#include "host/AdvancedOutputReader.h"

using namespace kintra::test;

namespace
{
// Builds the main content without a window on the preset and gathers every slice id. The tests
// then drive it only through keyPressed, menuItemSelected and mayClose. They also reach directly
// into the controller and data manager to set up steps and check what reached disk.
class MainContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skipped before anything is installed, so a machine without the preset's real files
        // leaves no half-built state behind.
        KINTRA_SKIP_WITHOUT_REALWORLD();
        installTwoFacesPreset();
        content = std::make_unique<MainContentComponent>();
        controller = content->chaseController.get();
        // Later tests index sliceIds up to [11], so the preset's screens must supply at least that
        // many slices.
        ASSERT_EQ (controller->getScreens().size(), 4);

        // Flattened screen by screen, slice by slice, so sliceIds[n] names the same slice in every
        // test.
        for (const auto& screen : controller->getScreens())
            for (const auto& slice : screen.slices)
                sliceIds.add (slice.uniqueId);

        // The start's first write has to land before a test begins.
        // LeftWrapsToTheLastStepWithoutWriting relies on this: it expects the write timer to be
        // idle before its key press.
        ASSERT_TRUE (waitForWrite (*controller));
    }

    // The step under the cursor in the current sequence, as the controller holds it in memory
    // rather than on disk.
    StepSlices currentStep() { return controller->getStep (controller->currentSequence, controller->currentStep); }

    /** The label, id and enabled state of every entry, separators as "-". */
    static juce::StringArray describe (const juce::PopupMenu& menu)
    {
        // Only the top-level entries are listed, in menu order, so a test compares a whole menu as
        // one array of strings.
        juce::StringArray entries;
        // Each entry becomes "id label", plus " (off)" when disabled. For example, a disabled
        // Paste reads "2 Paste Step" followed by the shortcut text and " (off)".
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            entries.add (item.isSeparator ? juce::String ("-")
                                          : juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (off)"));
        }
        return entries;
    }

    // Builds the key press with no text character, so only the key code and the modifier flags can
    // decide what the content does.
    bool press (int keyCode, int modifiers)
    {
        // Returns what keyPressed reports. KeysFollowTheirExactModifierRules checks that this is
        // true for every key, handled or not.
        return content->keyPressed (juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), 0));
    }

    // Declared before content, so the test responder is in place while the content is built.
    // Members are destroyed in reverse order, so it is removed only after the content is gone.
    RecordedDialogs dialogs;
    std::unique_ptr<MainContentComponent> content;
    ChaseController* controller = nullptr;
    StepSlices sliceIds;
};

// commandModifier is Ctrl on Linux and Windows and Cmd on macOS, so the same cases hold on each.
constexpr int cmd = juce::ModifierKeys::commandModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;
// A held left mouse button, passed as a modifier flag so a key press can claim a button is down.
constexpr int leftButton = juce::ModifierKeys::leftButtonModifier;
} // namespace

//==============================================================================
TEST (MainContentSizing, ThreeQuartersOfTheUserAreaRoundedOnTheScaledRectangle)
{
    // The expected sizes are those of the smallest whole-pixel rectangle enclosing the user area
    // scaled by 0.75. Top and left round down, bottom and right round up, so 7.5 .. 83.25 becomes
    // 7 .. 84, which is 77 wide.
    struct Case { juce::Rectangle<int> userArea; int width, height; };
    const Case cases[] = {
        { { 0, 25, 1440, 875 }, 1080, 657 }, // 18.75 .. 675: one more than 0.75 x 875 rounded up
        { { 0, 0, 1280, 800 }, 960, 600 },
        { { 10, 10, 101, 101 }, 77, 77 },    // 7.5 .. 83.25, where 0.75 x 101 alone gives 76
    };

    // Each case runs on its own; the user area is streamed into the message so a failure names its
    // case.
    for (const auto& c : cases)
    {
        // A static call, so no component or preset is needed for this test.
        const auto size = MainContentComponent::initialSizeFor (c.userArea);
        EXPECT_EQ (size.getWidth(), c.width) << c.userArea.toString();
        EXPECT_EQ (size.getHeight(), c.height) << c.userArea.toString();
    }
}

//==============================================================================
TEST_F (MainContentTest, MenusWithTheirIdsLabelsAndEnabledStates)
{
    // Two menus until the Experimental one is switched on.
    EXPECT_EQ (content->getMenuBarNames(), (juce::StringArray { "File", "Edit" }));

    // Item ids restart at 1 in each menu. Separators carry no id and show as "-".
    EXPECT_EQ (describe (content->getMenuForIndex (0, "File")),
               (juce::StringArray { "1 New", "-", "2 Load", "3 Save as...", "-", "4 Export Pixelmap", "-", "5 v3.2.0 (off)" }));

    // The shortcut text is built from KeyPress rather than written out, so it matches whatever the
    // platform shows for Ctrl or Cmd.
    const auto ctrlC = juce::KeyPress ('c', cmd, 0).getTextDescriptionWithIcons();
    const auto ctrlV = juce::KeyPress ('v', cmd, 0).getTextDescriptionWithIcons();
    // Before any copy, Paste is disabled. Clear and Invert carry no shortcut.
    const juce::StringArray editBeforeCopy { "1 Copy Step " + ctrlC, "2 Paste Step " + ctrlV + " (off)",
                                             "3 Clear Step", "4 Invert Step" };
    EXPECT_EQ (describe (content->getMenuForIndex (1, "Edit")), editBeforeCopy);

    // Copying an empty step leaves Paste disabled; a step with slices enables it.
    content->menuItemSelected (1, 1);
    // menuItemSelected takes the item id first and the menu index second, so the call just above
    // chose Copy Step. Copying the fixture's empty step leaves the Edit menu exactly as before.
    EXPECT_EQ (describe (content->getMenuForIndex (1, "Edit")), editBeforeCopy);

    // One slice is enough for the copy to count and enable Paste.
    controller->setCurrentStep ({ sliceIds[0] });
    content->menuItemSelected (1, 1);
    // Only entry [1] is compared; the other three stay as before.
    EXPECT_EQ (describe (content->getMenuForIndex (1, "Edit"))[1], "2 Paste Step " + ctrlV);

    // Ctrl+Shift+X shows the Experimental menu with its one disabled item, and hides it again.
    EXPECT_TRUE (press ('X', cmd | shift));
    // The shortcut adds a third name to the bar.
    EXPECT_EQ (content->getMenuBarNames(), (juce::StringArray { "File", "Edit", "Experimental" }));
    EXPECT_EQ (describe (content->getMenuForIndex (2, "Experimental")),
               (juce::StringArray { "1 I'm sorry Mario, but our princess is in another castle (off)" }));
    // Item 1 of menu index 2 is the Experimental entry, which is disabled.
    content->menuItemSelected (1, 2); // does nothing
    // The lower-case code toggles it too, so both key codes are accepted for the shortcut.
    EXPECT_TRUE (press ('x', cmd | shift));
    EXPECT_EQ (content->getMenuBarNames(), (juce::StringArray { "File", "Edit" }));
    // A menu index past the bar gives an empty menu rather than failing.
    EXPECT_EQ (describe (content->getMenuForIndex (7, "")).size(), 0);
}

// Each key must both move the cursor and copy only under its exact modifiers. A held mouse button
// or an extra modifier changes the outcome.
TEST_F (MainContentTest, KeysFollowTheirExactModifierRules)
{
    // Two slices in the order 3, 1; a copy keeps that order, as the comparison below requires.
    controller->setCurrentStep ({ sliceIds[3], sliceIds[1] });

    struct Case { int keyCode; int modifiers; int stepAfter; bool copies; const char* what; };
    // The cases run in order, and each stepAfter continues from the one before. Right goes 0 to 1,
    // and Right with a button held still goes to 2. Shift+Right and Alt+Left stay on 2. Then Left
    // twice goes to 1 and then 0. Only plain Ctrl+C copies.
    const Case cases[] = {
        { juce::KeyPress::rightKey, 0, 1, false, "Right" },
        { juce::KeyPress::rightKey, leftButton, 2, false, "Right with a mouse button held" },
        { juce::KeyPress::rightKey, shift, 2, false, "Shift+Right" },
        { juce::KeyPress::leftKey, alt, 2, false, "Alt+Left" },
        { juce::KeyPress::leftKey, 0, 1, false, "Left" },
        { juce::KeyPress::leftKey, 0, 0, false, "Left" },
        { 'C', cmd | alt, 0, false, "Ctrl+Alt+C" },
        { 'C', cmd | leftButton, 0, false, "Ctrl+C with a mouse button held" },
        { 'c', 0, 0, false, "C alone" },
        { 'C', cmd, 0, true, "Ctrl+C, upper-case code" },
        { 'q', cmd, 0, false, "an unhandled key" },
    };

    for (const auto& c : cases)
    {
        // Cleared before each key, so a copy can only come from that case's own key.
        content->copiedStep.clear();
        // Keys that do nothing are still consumed, so none reaches a parent component.
        EXPECT_TRUE (press (c.keyCode, c.modifiers)) << c.what << ": every key is consumed";
        EXPECT_EQ (controller->currentStep, c.stepAfter) << c.what;
        // The copy must equal the step exactly, order included, and only the plain Ctrl+C case may
        // produce one.
        EXPECT_EQ (content->copiedStep, c.copies ? (StepSlices { sliceIds[3], sliceIds[1] }) : StepSlices()) << c.what;
    }
}

// Left on step 0 jumps to the last step. Only a cursor notice goes out and nothing is scheduled
// for writing.
TEST_F (MainContentTest, LeftWrapsToTheLastStepWithoutWriting)
{
    // Sixteen steps, indexed 0 to 15, so one Left from step 0 should land on 15.
    ASSERT_EQ (controller->getLastStepIndex(), 15);
    std::vector<std::string> log;
    // The recorder logs each notification the controller sends to its views, prefixed with "view".
    RecordingView view (log, "view");
    controller->addListener (&view);

    press (juce::KeyPress::leftKey, 0);
    EXPECT_EQ (controller->currentStep, 15);
    // Exactly one entry: a step notice and no other kind, so the data itself was not touched.
    EXPECT_EQ (log, (std::vector<std::string> { "view:step" }));
    EXPECT_FALSE (controller->dataManager.isTimerRunning()) << "moving the cursor writes nothing";

    // One step only: nothing to go to.
    controller->setLastStep (0);
    // Put back to 0 after shrinking the sequence, so Left starts on its only step.
    controller->currentStep = 0;
    log.clear();
    press (juce::KeyPress::leftKey, 0);
    EXPECT_EQ (controller->currentStep, 0);
    // With a single step there is nowhere to go, so no notification is sent at all.
    EXPECT_TRUE (log.empty());
}

// A copied step survives later edits and is written into the step under the cursor. Both the paste
// and the earlier edit reach the document.
TEST_F (MainContentTest, PasteWritesACopyIntoTheCurrentStep)
{
    // With nothing copied yet, paste leaves the step as it was: empty.
    press ('v', cmd);
    EXPECT_TRUE (currentStep().isEmpty()) << "nothing copied yet";

    controller->setCurrentStep ({ sliceIds[0], sliceIds[5] });
    press ('c', cmd);
    // Changing step 0 after the copy must not change what Ctrl+V will paste.
    controller->setCurrentStep ({ sliceIds[7] }); // later changes leave the copy alone
    // Paste lands on step 1, leaving step 0 with its later change.
    press (juce::KeyPress::rightKey, 0);
    press ('v', cmd);

    EXPECT_EQ (currentStep(), (StepSlices { sliceIds[0], sliceIds[5] }));
    // The file is read back only after the pending write has landed.
    const auto document = controller->dataManager.documentFile;
    ASSERT_TRUE (waitForWrite (*controller));
    // Both steps come from a single write, so the document holds the paste and the earlier edit
    // side by side.
    EXPECT_EQ (stepOnDisk (document, 0, 1), (StepSlices { sliceIds[0], sliceIds[5] }));
    EXPECT_EQ (stepOnDisk (document, 0, 0), (StepSlices { sliceIds[7] }));

    // Item 3 of menu index 1: Clear Step empties the step just pasted.
    content->menuItemSelected (3, 1); // Clear Step
    EXPECT_TRUE (currentStep().isEmpty());
}

//==============================================================================
TEST_F (MainContentTest, LoadRefusesWhatIsNotAChaseDocumentAndKeepsTheDocument)
{
    // Stands in for the file chooser; each answer set below is what the next Load receives.
    StandInChooser chooser;
    controller->setCurrentStep ({ sliceIds[2] });
    ASSERT_TRUE (waitForWrite (*controller));
    const auto documentFile = controller->dataManager.documentFile;
    // A text snapshot of the whole tree. A refused file must leave every property as it was, not
    // just the file name.
    const auto before = controller->dataManager.documentTree.createXml()->toString();

    // One candidate path, rewritten for each case.
    const auto candidate = documents().getChildFile ("candidate.xml");
    struct Case { const char* text; const char* title; };
    // The cases are a lower-case root tag, text that is no XML, and a binary attribute that claims
    // more than it holds; all three are load errors. A root without a version, or with version
    // 2.9.9, counts as an older version.
    const Case cases[] = {
        { "<?xml version=\"1.0\"?>\n<kintra version=\"3.2.0\"><sequences/></kintra>", "Oh no! Load error..." },
        { "not xml at all", "Oh no! Load error..." },
        // A binary value that claims far more than it carries is not decoded.
        { "<?xml version=\"1.0\"?>\n<Kintra version=\"3.2.0\"><screens base64:note=\"1666869860.0\"/></Kintra>",
          "Oh no! Load error..." },
        { "<?xml version=\"1.0\"?>\n<Kintra><sequences/></Kintra>", "Whoops! Older version eror..." },
        { "<?xml version=\"1.0\"?>\n<Kintra version=\"2.9.9\"/>", "Whoops! Older version eror..." },
    };

    for (const auto& c : cases)
    {
        writeFile (candidate, c.text);
        chooser.answer (candidate.getFullPathName());
        // Cleared each time, so the check below sees exactly the one dialog this case raised.
        dialogs.shown.clear();

        // Item 2 of menu index 0 is Load.
        content->menuItemSelected (2, 0);

        ASSERT_EQ (dialogs.shown.size(), 1u) << c.text;
        EXPECT_EQ (dialogs.shown[0].title, c.title) << c.text;
        // Neither the document file nor its tree changes after a refused load.
        EXPECT_EQ (controller->dataManager.documentFile, documentFile);
        EXPECT_EQ (controller->dataManager.documentTree.createXml()->toString(), before);
    }

    // The last case, version 2.9.9, raised the dialog still recorded here, so it carries the
    // older-version message.
    EXPECT_EQ (dialogs.shown[0].message,
               "This file can't be loaded, because it was created using an older version and this version cannot read it.");

    // The chooser was asked as the menu says.
    const auto calls = chooser.calls();
    // The chooser's recorded arguments are strings; calls made during all five loads are searched
    // together.
    EXPECT_TRUE (calls.contains ("--title=Load Kintra document...")) << calls.joinIntoString ("|");
    EXPECT_TRUE (calls.contains ("--file-filter=*.xml"));
    // Load opens the chooser in open mode, not save mode.
    EXPECT_FALSE (calls.contains ("--save"));

    dialogs.shown.clear();
    writeFile (candidate, "<?xml version=\"1.0\"?>\n<kintra version=\"3.2.0\"/>");
    // Called directly, outside the menu, to check the wording of the generic load error.
    FileHelper::throwLoadError();
    ASSERT_EQ (dialogs.shown.size(), 1u);
    EXPECT_EQ (dialogs.shown[0].message, "I couldn't read that file. Are you sure it's a valid Kintra document?");
}

// Load first writes a change still waiting on its timer into the old document, then opens the new
// one and records it in the preferences.
TEST_F (MainContentTest, LoadOpensAChaseDocumentAndFlushesTheLastChangeFirst)
{
    StandInChooser chooser;
    std::vector<std::string> log;
    RecordingView view (log, "view");
    // Records notifications from here on, starting with the cancelled Load below.
    controller->addListener (&view);

    // A cancelled Load changes nothing but still reloads the settings.
    content->menuItemSelected (2, 0);
    // Even a Load the chooser cancels sends a stage notice.
    EXPECT_NE (std::find (log.begin(), log.end(), "view:stage"), log.end());
    EXPECT_TRUE (dialogs.shown.empty());

    // The other document: the same screens, a step of its own.
    const auto oldDocument = controller->dataManager.documentFile;
    // A subfolder keeps the copy apart from the open document.
    const auto other = documents().getChildFile ("elsewhere/other.xml");
    controller->setCurrentStep ({ sliceIds[9] });
    // Written first, so the copy made next holds sliceIds[9] in step 0.
    ASSERT_TRUE (waitForWrite (*controller));
    other.getParentDirectory().createDirectory();
    ASSERT_TRUE (oldDocument.copyFileTo (other));

    // A change in the last second before Load belongs to the old document.
    controller->setCurrentStep ({ sliceIds[4] });
    // The timer is still armed, so sliceIds[4] exists only in memory when Load starts.
    ASSERT_TRUE (controller->dataManager.isTimerRunning());

    chooser.answer (other.getFullPathName());
    content->menuItemSelected (2, 0);

    EXPECT_TRUE (dialogs.shown.empty());
    // The pending change was flushed into the old file before the switch.
    EXPECT_EQ (stepOnDisk (oldDocument, 0, 0), (StepSlices { sliceIds[4] }));
    EXPECT_EQ (controller->dataManager.documentFile, other);
    // The window shows the opened file's own step, not the pending change.
    EXPECT_EQ (currentStep(), (StepSlices { sliceIds[9] }));
    // The preferences file now names the opened document by its full path.
    EXPECT_TRUE (prefFile().loadFileAsString().contains ("fullpathname=\"" + other.getFullPathName() + "\""));

    // Opening again the very file a change of the last second belongs to
    // opens it with that change, in the window and on disk.
    controller->setCurrentStep ({ sliceIds[1] });
    // Again a change still pending, this time in the very file about to be loaded.
    ASSERT_TRUE (controller->dataManager.isTimerRunning());
    content->menuItemSelected (2, 0);

    // Loading it flushes first, so the reopened document shows sliceIds[1] and not the older step
    // 0.
    EXPECT_EQ (currentStep(), (StepSlices { sliceIds[1] }));
    ASSERT_TRUE (waitForWrite (*controller));
    EXPECT_EQ (stepOnDisk (other, 0, 0), (StepSlices { sliceIds[1] }));
}

// New writes the pending change into the current new-document file, moves that file aside under a
// "(kept)" name and starts a fresh document.
TEST_F (MainContentTest, NewKeepsTheEarlierDocumentAsideWithItsLastChange)
{
    controller->setCurrentStep ({ sliceIds[6] });
    ASSERT_TRUE (controller->dataManager.isTimerRunning());

    // Item 1 of menu index 0 is New.
    content->menuItemSelected (1, 0);

    // The fixture's document is the new-document file itself, so New has to move it aside before
    // reusing the name.
    const auto kept = appFolder().getChildFile ("NewKintraDocument (kept).xml");
    ASSERT_TRUE (kept.existsAsFile());
    EXPECT_EQ (stepOnDisk (kept, 0, 0), (StepSlices { sliceIds[6] }));
    EXPECT_EQ (controller->dataManager.documentFile, newDocFile());
    EXPECT_TRUE (currentStep().isEmpty());
    // The fresh document imports the same four screens again.
    EXPECT_EQ (controller->getScreens().size(), 4) << "the screens are imported again";
    EXPECT_TRUE (counted (*controller, Achievements::DoubleDigits));
    EXPECT_TRUE (counted (*controller, Achievements::TripleDigits));
}

// When the pending change cannot be written, New is abandoned: the open document and its change
// stay, and the failure is told once.
TEST_F (MainContentTest, NewKeepsTheChaseOpenWhenItsLastChangeCannotBeWritten)
{
    // Something replaced the document file by a folder: the write fails.
    const auto document = controller->dataManager.documentFile;
    // The file is replaced by a non-empty folder, so any later write to that path fails.
    ASSERT_TRUE (document.deleteFile());
    ASSERT_TRUE (document.createDirectory());
    writeFile (document.getChildFile ("inside.txt"), "keeps the folder from being replaced");
    controller->setCurrentStep ({ sliceIds[6] });

    // New tries to flush the change, fails, and goes no further.
    content->menuItemSelected (1, 0);

    EXPECT_EQ (controller->dataManager.documentFile, document);
    EXPECT_EQ (currentStep(), (StepSlices { sliceIds[6] })) << "the unwritten change is still open";
    // The achievement that New otherwise counts is not counted.
    EXPECT_FALSE (counted (*controller, Achievements::DoubleDigits));

    // The notice may arrive later through the message loop, hence the wait of up to three seconds.
    ASSERT_TRUE (pumpUntil ([this] { return ! dialogs.shown.empty(); }, 3000)) << "the failed write is told";
    EXPECT_EQ (dialogs.shown[0].title, "Oh no! Save error...");
    EXPECT_TRUE (dialogs.shown[0].message.contains (document.getFullPathName())) << dialogs.shown[0].message;
    // Later messages are drained to catch a second notice of the same failure.
    runQueuedMessages (3);
    EXPECT_EQ (dialogs.shown.size(), 1u) << "told twice";
}

// If the earlier new-document file cannot be moved aside, New stops before the fresh document
// could overwrite it.
TEST_F (MainContentTest, NewKeepsTheChaseWhenTheEarlierNewDocumentCannotBeSetAside)
{
    // The chase is on disk in the new-document file; then its folder becomes
    // read-only, so that the file cannot be moved aside under another name.
    controller->setCurrentStep ({ sliceIds[6] });
    // After this write the new-document file holds sliceIds[6]; its bytes are kept to compare
    // later.
    ASSERT_TRUE (waitForWrite (*controller));
    const auto earlier = fileBytes (newDocFile());

    // Making a folder read-only can fail without privileges, and then the test cannot prove
    // anything.
    if (! setImmutable (appFolder(), true))
        GTEST_SKIP() << "folders cannot be made read-only here";

    // Makes the folder writable again however the test ends, including when an assertion returns
    // early.
    const juce::ScopeGuard writable { [] { setImmutable (appFolder(), false); } };
    content->menuItemSelected (1, 0);

    EXPECT_EQ (currentStep(), (StepSlices { sliceIds[6] })) << "the chase was replaced";
    EXPECT_FALSE (counted (*controller, Achievements::DoubleDigits));
    // Exactly one dialog, naming the file that could not be moved aside.
    ASSERT_EQ (dialogs.shown.size(), 1u) << "New said nothing";
    EXPECT_EQ (dialogs.shown[0].title, "Oh no! Save error...");
    EXPECT_TRUE (dialogs.shown[0].message.contains (newDocFile().getFullPathName())) << dialogs.shown[0].message;

    // Once the folder is writable again and every write has landed, the
    // earlier chase is still on disk.
    ASSERT_TRUE (setImmutable (appFolder(), false));
    // Every pending write lands and reports success.
    EXPECT_TRUE (controller->dataManager.flushPendingWrite());
    // The bytes are the same as before New, so the fresh document never reached this file.
    EXPECT_EQ (fileBytes (newDocFile()), earlier) << "the earlier chase was replaced by the new one";
}

namespace
{
/** Something replaces the document file by a folder: its writes fail. */
void putAFolderInPlaceOf (const juce::File& document)
{
    // Writing a file beneath the deleted path leaves a non-empty folder there.
    document.deleteFile();
    writeFile (document.getChildFile ("inside.txt"), "keeps the folder from being replaced");
}
} // namespace

// A change whose write failed earlier has no timer left armed, yet New and Load still try to write
// it first, refuse while it fails, and go ahead once it succeeds.
TEST_F (MainContentTest, NewAndLoadWriteAnEarlierChangeThatCouldNotBeWrittenFirst)
{
    StandInChooser chooser;
    const auto document = controller->dataManager.documentFile;
    const auto other = documents().getChildFile ("elsewhere/other.xml");
    ASSERT_TRUE (other.getParentDirectory().createDirectory());
    // The other document is a copy, so it holds the same screens.
    ASSERT_TRUE (document.copyFileTo (other));

    // The change's own write failed a while ago: nothing is armed any more.
    putAFolderInPlaceOf (document);
    controller->setCurrentStep ({ sliceIds[6] });
    ASSERT_TRUE (waitForWrite (*controller));
    // The write was tried and failed, and nothing is armed any more.
    ASSERT_FALSE (controller->dataManager.isTimerRunning());
    // The failed write has already been told once.
    ASSERT_EQ (dialogs.shown.size(), 1u);

    // Still failing: neither replaces the chase, and each says why, though
    // the failure was told before.
    chooser.answer (other.getFullPathName());
    // New and then Load, with the other file chosen; both try the write again and stop.
    content->menuItemSelected (1, 0);
    content->menuItemSelected (2, 0);
    EXPECT_EQ (controller->dataManager.documentFile, document);
    EXPECT_EQ (currentStep(), (StepSlices { sliceIds[6] }));
    EXPECT_FALSE (counted (*controller, Achievements::DoubleDigits));
    runQueuedMessages (3);
    // Three dialogs: the first failure, then one each for New and Load, even though the failure
    // was already known.
    ASSERT_EQ (dialogs.shown.size(), 3u) << "New or Load did nothing without a word";
    EXPECT_EQ (dialogs.shown[2].title, "Oh no! Save error...");
    EXPECT_TRUE (dialogs.shown[2].message.contains (document.getFullPathName())) << dialogs.shown[2].message;

    // Mended: Load writes the change first, then opens the other chase.
    ASSERT_TRUE (document.deleteRecursively());
    content->menuItemSelected (2, 0);
    // The change lands in the old document before the other one is opened.
    EXPECT_EQ (stepOnDisk (document, 0, 0), (StepSlices { sliceIds[6] }));
    EXPECT_EQ (controller->dataManager.documentFile, other);

    // And New: the change goes into its own chase first.
    putAFolderInPlaceOf (other);
    controller->setCurrentStep ({ sliceIds[7] });
    ASSERT_TRUE (waitForWrite (*controller));
    // The write failed, so the document counts as unsaved without any timer.
    ASSERT_TRUE (controller->dataManager.isDocumentUnsaved());
    ASSERT_TRUE (other.deleteRecursively());
    content->menuItemSelected (1, 0);
    // New first writes the change into its own document, then switches to the new-document file.
    EXPECT_EQ (stepOnDisk (other, 0, 0), (StepSlices { sliceIds[7] }));
    EXPECT_EQ (controller->dataManager.documentFile, newDocFile());
}

// Closing flushes what is unsaved. If the write fails, the user chooses between staying open and
// quitting; once the write works, closing asks nothing.
TEST_F (MainContentTest, ClosingWritesAChangeThatCouldNotBeWrittenOrAsksTheUser)
{
    struct Question { juce::String title, message; juce::StringArray buttons; };
    std::vector<Question> asked;
    int answer = 0;
    // Replaces the fixture's responder, so each question keeps its buttons and gets the answer set
    // just before.
    DialogManager::getInstance()->setTestResponder ([&] (auto& title, auto& message, auto& buttons)
    {
        asked.push_back ({ title, message, buttons });
        return answer;
    });

    const auto document = controller->dataManager.documentFile;
    putAFolderInPlaceOf (document);
    controller->setCurrentStep ({ sliceIds[6] });
    ASSERT_TRUE (waitForWrite (*controller));
    // The first entry is the notice of the failed write.
    ASSERT_TRUE (pumpUntil ([&] { return asked.size() == 1; }, 3000)) << "the failed write is told";

    // Still failing: the user is asked, and the first button (also what a
    // dialog ended without a click answers) keeps the window open.
    EXPECT_FALSE (content->mayClose());
    // Two entries now: the notice and the close question.
    ASSERT_EQ (asked.size(), 2u);
    EXPECT_EQ (asked[1].title, "Oh no! Save error...");
    EXPECT_TRUE (asked[1].message.contains (document.getFullPathName())) << asked[1].message;
    EXPECT_EQ (asked[1].buttons, (juce::StringArray { "Keep Kintra open", "Quit without saving" }));

    // Answer 1, the second button, quits without saving.
    answer = 1;
    EXPECT_TRUE (content->mayClose()) << "Quit without saving";
    // -1 stands for a question already on screen, and the window stays open.
    answer = -1;
    EXPECT_FALSE (content->mayClose()) << "a question already on screen";
    answer = 0;

    // Mended: closing writes the change and asks nothing.
    ASSERT_TRUE (document.deleteRecursively());
    EXPECT_TRUE (content->mayClose());
    // Still four: the notice plus three close questions answered 0, 1 and -1. The working write
    // asked nothing.
    EXPECT_EQ (asked.size(), 4u);
    EXPECT_EQ (stepOnDisk (document, 0, 0), (StepSlices { sliceIds[6] }));

    // A change of the last second that fails only now is asked about once:
    // no notice of the failed write follows the question.
    controller->setCurrentStep ({ sliceIds[7] });
    putAFolderInPlaceOf (document);
    EXPECT_FALSE (content->mayClose());
    runQueuedMessages (3);
    // The close question is the only new entry; no separate notice follows.
    ASSERT_EQ (asked.size(), 5u);
    EXPECT_EQ (asked[4].buttons.size(), 2);
    // Removed here before the fixture's own responder goes, so no later dialog reaches this
    // lambda.
    DialogManager::getInstance()->setTestResponder (nullptr);
}

//==============================================================================
TEST_F (MainContentTest, SaveAsWritesTheNewFileASecondLater)
{
    // The chooser starts with no answer, so the first Save As is cancelled.
    StandInChooser chooser;

    content->menuItemSelected (3, 0); // cancelled
    EXPECT_TRUE (counted (*controller, Achievements::TrustNoOne));
    // The cancelled Save As leaves the new-document file as the document.
    EXPECT_EQ (controller->dataManager.documentFile, newDocFile());

    // The folder does not exist yet, so the target's folder must be created.
    const auto target = documents().getChildFile ("chases/new folder/show.xml");
    chooser.answer (target.getFullPathName());
    controller->setCurrentStep ({ sliceIds[11] });
    // Nothing is pending when Save As starts.
    ASSERT_TRUE (waitForWrite (*controller));

    const auto startedAt = juce::Time::getMillisecondCounter();
    content->menuItemSelected (3, 0);
    EXPECT_EQ (controller->dataManager.documentFile, target);
    // The target exists but is still empty right after the menu call.
    EXPECT_EQ (target.getSize(), 0) << "nothing is written at once";
    // Only the target file sits in its folder: no temporary file is left beside it.
    EXPECT_EQ (target.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no),
               juce::Array<juce::File> { target }) << "nothing is left beside it";
    // Records the order in which files land in the two watched folders.
    FileLandings landings ({ target.getParentDirectory(), prefFile().getParentDirectory() });

    ASSERT_TRUE (waitForWrite (*controller));
    // The write lands at least 900 ms after the menu call.
    EXPECT_GE (juce::Time::getMillisecondCounter() - startedAt, 900u);
    // The document lands before the preferences, so the preferences never name a file that does
    // not yet hold the chase.
    EXPECT_EQ (landings.names(), "show.xml preferences.xml") << "the preferences name the file once it holds the chase";
    EXPECT_EQ (stepOnDisk (target, 0, 0), (StepSlices { sliceIds[11] }));
    EXPECT_TRUE (prefFile().loadFileAsString().contains ("fullpathname=\"" + target.getFullPathName() + "\""));

    const auto calls = chooser.calls();
    EXPECT_TRUE (calls.contains ("--title=Save file as..."));
    EXPECT_TRUE (calls.contains ("--save"));
    EXPECT_TRUE (calls.contains ("--confirm-overwrite"));
    EXPECT_TRUE (dialogs.shown.empty());
}

// Each target that cannot be written raises one dialog naming it, and the document file stays the
// new-document file.
TEST_F (MainContentTest, SaveAsToAFileThatCannotBeWrittenSaysSoAndKeepsTheDocumentFile)
{
    StandInChooser chooser;
    // A folder in the way of the file, and a plain file in the way of its folder.
    const auto plainFile = documents().getChildFile ("notes.txt");
    // A plain file, so show.xml beneath it has no folder to go into.
    writeFile (plainFile, "a file, not a folder");
    const auto existingFolder = documents().getChildFile ("a folder.xml");
    // A folder sits where the target file would go.
    ASSERT_TRUE (existingFolder.createDirectory());

    // And a file whose folder takes no new file: the write goes through a
    // temporary file beside its target (so the file's own write access, which
    // root always has, is not enough).
    const juce::File inReadOnlyPlace ("/proc/version");
    // The path exists only on Linux; the test stops elsewhere.
    ASSERT_TRUE (inReadOnlyPlace.existsAsFile());

    // Each target is tried with its own chooser answer and a fresh dialog log.
    for (const auto& target : { plainFile.getChildFile ("show.xml"), existingFolder, inReadOnlyPlace })
    {
        dialogs.shown.clear();
        chooser.answer (target.getFullPathName());
        content->menuItemSelected (3, 0);

        EXPECT_EQ (controller->dataManager.documentFile, newDocFile()) << target.getFullPathName();
        ASSERT_EQ (dialogs.shown.size(), 1u) << target.getFullPathName();
        EXPECT_TRUE (dialogs.shown[0].message.contains (target.getFullPathName()));
    }
}

//==============================================================================
TEST (MainContentWatcher, AHostChooserOpenedFromNewGetsNoSecondOne)
{
    // Two sources (Arena 6 and Maverick), so New asks which one to import.
    writeFile (hostSettingsFile (6), setupXml ({ { 11, "Left", { 101, 102 } } }));
    // Two sources, so a chooser decides which one to import.
    writeFile (showFile(), showXml ({ { "Spot", "7", "0", "0" } }));

    // depth counts chooser calls running inside one another, and deepest keeps the largest count
    // seen.
    int depth = 0, deepest = 0, asked = 0;
    bool touchSetup = false;
    // Every call picks the first source.
    ScopedChooserAnswer answer ([&] (bool)
    {
        // Puts depth back when the lambda returns.
        const juce::ScopedValueSetter<int> nested (depth, depth + 1);
        deepest = juce::jmax (deepest, depth);
        ++asked;

        // The user takes a while to choose; meanwhile the host rewrites its setup.
        if (touchSetup)
        {
            // Only the chooser opened by New triggers the rewrite.
            touchSetup = false;
            rewrite (hostSettingsFile (6), setupXml ({ { 11, "Left", { 101, 102 } } }));
            // Runs the message loop for 2.5 s while the chooser is open, so anything reacting to
            // the rewrite gets its chance.
            pumpFor (2500);
        }
        return 0;
    });

    RecordedDialogs dialogs;
    MainContentComponent content;
    // Building the content asked once, at start.
    ASSERT_EQ (asked, 1);
    ASSERT_EQ (content.chaseController->getScreens().size(), 1);

    touchSetup = true;
    content.menuItemSelected (1, 0);

    // The rewrite opened no chooser inside the open one.
    EXPECT_EQ (deepest, 1) << "a chooser was opened inside the chooser";
    EXPECT_EQ (asked, 2);
    ASSERT_EQ (content.chaseController->getScreens().size(), 1);
    // The imported screen has the two slices from the rewritten setup.
    EXPECT_EQ (content.chaseController->getScreens()[0].slices.size(), 2);
}

TEST (MainContentWatcher, ASetupCutShortAtStartIsNotNamedOnceTheChaseUsesAnotherOne)
{
    // Arena 7's setup is cut short just before the start: it is named only
    // once it has stood five seconds. Within them the chase moves to Arena 6's
    // setup, by File > Load of a chase made on it or by File > New.
    struct Case { const char* name; int menuItem; };

    // Each case runs with its own TemporaryHome, so files from one cannot reach the other.
    for (const auto& c : { Case { "Load", 2 }, Case { "New", 1 } })
    {
        TemporaryHome home;
        const auto cutShort = hostSettingsFile (7);
        const auto other = hostSettingsFile (6);
        writeFile (other, setupXml ({ { 11, "Left", { 101, 102 } } }));

        // A chase document made on Arena 6, built by hand: its screens read from that setup, the
        // setup's path and version 3.2.0.
        const auto chaseOnOther = documents().getChildFile ("other.xml");
        juce::ValueTree screens (DataIdentifiers::Screens);
        for (const auto& screen : AdvancedOutputReader::getScreens (other))
            screens.appendChild (screen.toValueTree(), nullptr);
        screens.setProperty ("assFile", other.getFullPathName(), nullptr);
        juce::ValueTree chase ("Kintra");
        chase.setProperty ("version", "3.2.0", nullptr);
        chase.appendChild (screens, nullptr);
        ASSERT_TRUE (chase.createXml()->writeTo (chaseOnOther));

        // The last 40 characters are cut off, leaving Arena 7's setup unreadable.
        writeFile (cutShort, setupXml ({ { 77, "Seven", { 701 } } }).dropLastCharacters (40));
        const auto started = juce::Time::getMillisecondCounterHiRes();

        // Arena 7 at start, Arena 6 when New asks.
        int asked = 0;
        // The first question, at start, picks 1 (Arena 7); any later one picks 0 (Arena 6).
        ScopedChooserAnswer answer ([&] (bool) { return asked++ == 0 ? 1 : 0; });
        StandInChooser chooser;
        chooser.answer (chaseOnOther.getFullPathName());
        RecordedDialogs dialogs;
        MainContentComponent content;
        // The cut-short setup gives no screens at start.
        ASSERT_TRUE (content.chaseController->getScreens().isEmpty()) << c.name;

        content.menuItemSelected (c.menuItem, 0);
        // The switch must finish well inside the five seconds, or the check below proves nothing.
        ASSERT_LT (juce::Time::getMillisecondCounterHiRes() - started, 4000.0) << c.name << ": too slow to prove anything";
        ASSERT_EQ (content.chaseController->getScreens().size(), 1) << c.name;

        // Runs the message loop until eight seconds after the start, past the five-second mark.
        pumpFor (8000 - (int) (juce::Time::getMillisecondCounterHiRes() - started));

        // No dialog may name the cut-short file.
        for (const auto& shown : dialogs.shown)
            EXPECT_FALSE (shown.message.contains (cutShort.getFullPathName())) << c.name << ": " << shown.message;
    }
}

//==============================================================================
TEST_F (MainContentTest, FiveViewsRegisteredInTheirFixedOrder)
{
    // The controller tells its views in this order, so the preview hears
    // every notification first and the FACTORY panel last.
    const juce::Array<UpdateableComponent*> expected { content->preview, content->resizableGrid,
                                                       content->sequencer.get(), content->stageBrowser,
                                                       &content->factoryView };
    // Compared as an array, so both membership and order count.
    EXPECT_EQ (controller->listeners, expected);
    for (auto* view : expected)
        EXPECT_EQ (view->controller, controller);

    // 38 buttons show that the views heard the start's stage update.
    EXPECT_EQ (content->preview->sliceButtons.size(), 38) << "the views heard the start's updateStage";
    EXPECT_EQ (content->preview->getParentComponent(), content->canvas);
    EXPECT_EQ (content->resizableGrid->getParentComponent(), content->canvas);
    // The grid stays hidden while FACTORY is folded.
    EXPECT_FALSE (content->resizableGrid->isVisible());
    EXPECT_EQ (content->stageBrowser->getParentComponent(), content->outline.get());
    EXPECT_FALSE (content->stageBrowser->isFolded());
    EXPECT_TRUE (content->factoryView.isFolded());
}

TEST_F (MainContentTest, LayoutBelowTheMenuBar)
{
    // Layout is measured from the menu bar's real height.
    const int bar = content->menuBar->getHeight();
    ASSERT_GT (bar, 0);

    // The start size of a 1440 x 875 user area below a 25 px menu bar.
    content->setSize (1080, 657);
    // With a 24 px bar: h is 633, innerH is 533 after a 50 px margin on each side, and region is
    // 383.
    const int h = 657 - bar, innerH = h - 100, region = innerH - 100 - 50;
    EXPECT_EQ (content->menuBar->getBounds(), juce::Rectangle<int> (0, 0, 1080, bar));
    EXPECT_EQ (content->zoomport->getBounds(), juce::Rectangle<int> (0, bar, 1080, h));
    // A 100 px bar at the bottom of the inner area, 1080 - 100 = 980 wide.
    EXPECT_EQ (content->sequencer->getBounds(), juce::Rectangle<int> (50, bar + 50 + innerH - 100, 980, 100));
    EXPECT_EQ (content->zoomControl->getBounds(), juce::Rectangle<int> (50, bar + 50, 150, 50));
    // Right-aligned at x = 50 + 980 - 180 = 850.
    EXPECT_EQ (content->outline->getPosition(), juce::Point<int> (50 + 980 - 180, bar + 50));
    EXPECT_LE (content->stageBrowser->getHeight(), region);
    // Folded, it sits 10 px in from the left and 50 px below the inner top.
    EXPECT_EQ (content->factoryView.getBounds(), juce::Rectangle<int> (60, bar + 100, 130, 30)) << "folded";

    // Below 100 x 100 the inner area is empty.
    content->setSize (80, bar + 80);
    // At 80 px wide the inner width would go negative, so it is empty and pinned at the inner
    // origin.
    EXPECT_EQ (content->sequencer->getBounds(), juce::Rectangle<int> (50, bar + 50, 0, 0));
    EXPECT_TRUE (content->zoomControl->getBounds().isEmpty());
    EXPECT_EQ (content->outline->getPosition(), juce::Point<int> (50, bar + 50));
    EXPECT_EQ (content->factoryView.getPosition(), juce::Point<int> (60, bar + 50));
    EXPECT_LE (content->factoryView.getHeight(), 30);
    // The zoomport still fills all of the content below the bar.
    EXPECT_EQ (content->zoomport->getBounds(), juce::Rectangle<int> (0, bar, 80, 80));
}

TEST_F (MainContentTest, UnfoldingTheFactoryShowsTheGridAndGeneratesTheSequence)
{
    // Step 1 is empty before FACTORY is unfolded.
    ASSERT_TRUE (controller->getStep (0, 1).isEmpty());

    // true unfolds: the grid shows, and every view and slice button is told that the factory is
    // active.
    content->factoryView.onFoldChanged (true);
    EXPECT_TRUE (content->resizableGrid->isVisible());
    EXPECT_TRUE (controller->factoryActive);
    EXPECT_TRUE (content->preview->factoryActive);
    for (auto* button : content->preview->sliceButtons)
        EXPECT_TRUE (button->factoryActive);
    // Unfolding filled the current sequence.
    EXPECT_FALSE (controller->getStep (0, 1).isEmpty()) << "the current sequence was generated";

    // Folding again resets each flag, but the generated steps are not checked.
    content->factoryView.onFoldChanged (false);
    EXPECT_FALSE (content->resizableGrid->isVisible());
    EXPECT_FALSE (controller->factoryActive);
    EXPECT_FALSE (content->preview->factoryActive);
    for (auto* button : content->preview->sliceButtons)
        EXPECT_FALSE (button->factoryActive);
}

TEST_F (MainContentTest, InvertStepLeavesGhostsAndHiddenScreensAlone)
{
    // 2 Faces stores two of its four screens hidden.
    juce::Array<juce::int64> visible, hiddenScreen;
    // Invisible buttons belong to hidden screens; visible ghost buttons go in neither list.
    for (auto* button : content->preview->sliceButtons)
        if (! button->isVisible())
            hiddenScreen.add (button->slice.uniqueId);
        else if (! button->ghost)
            visible.add (button->slice.uniqueId);
    ASSERT_FALSE (hiddenScreen.isEmpty());
    ASSERT_GT (visible.size(), 3);

    const auto ghost = visible[1];
    // visible[1] goes through sliceToggled, then is dropped from visible and expected to stay in
    // the step untouched.
    controller->sliceToggled (ghost, false, false);
    visible.removeFirstMatchingValue (ghost);

    // A hidden-screen slice, the ghost, and visible[0] twice, so the duplicate is inverted too.
    controller->setCurrentStep ({ hiddenScreen[0], ghost, visible[0], visible[0] });
    content->menuItemSelected (4, 1);

    // Hidden and ghost slices stay; both copies of visible[0] go off; every other visible slice
    // comes on.
    auto expected = StepSlices { hiddenScreen[0], ghost };
    for (int i = 1; i < visible.size(); ++i)
        expected.add (visible[i]);
    auto inverted = currentStep();
    // Both lists are sorted first, since Invert's order is not checked.
    inverted.sort();
    expected.sort();
    EXPECT_EQ (inverted, expected);

    // Every visible slice on turns into none of them.
    controller->setCurrentStep (visible);
    content->menuItemSelected (4, 1);
    // With no hidden or ghost slices in the step, inverting all the visible ones leaves it empty.
    EXPECT_TRUE (currentStep().isEmpty());
}
