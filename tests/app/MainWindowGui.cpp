// The real Kintra binary on the real "2 Faces" preset, or on a generated wall
// where a test needs nothing of a real preset, used the way a user uses it:
// the mouse on the slices and the menu bar, the keys, and the file choosers
// answered by the stand-in zenity.
#include <gtest/gtest.h>

#include <unistd.h>

#include "AppDriver.h"
#include "app/MainContentFixtures.h"

using namespace kintra::test;

namespace
{
void xdo (const juce::StringArray& args)
{
    juce::StringArray command { "xdotool" };
    command.addArray (args);
    runCommand (command);
}

void clickAt (juce::Point<int> p)
{
    xdo ({ "mousemove", juce::String (p.x), juce::String (p.y) });
    juce::Thread::sleep (60);
    xdo ({ "mousedown", "1" });
    juce::Thread::sleep (60);
    xdo ({ "mouseup", "1" });
    juce::Thread::sleep (250);
}

/** Press, a short move inside the slice under the pointer, release: the
    pressed slice flips at the first movement. */
void sweepAt (juce::Point<int> p)
{
    xdo ({ "mousemove", juce::String (p.x), juce::String (p.y) });
    juce::Thread::sleep (60);
    xdo ({ "mousedown", "1" });
    juce::Thread::sleep (60);
    xdo ({ "mousemove", juce::String (p.x + 4), juce::String (p.y + 3) });
    juce::Thread::sleep (60);
    xdo ({ "mouseup", "1" });
    juce::Thread::sleep (250);
}

void keys (const juce::String& combination)
{
    xdo ({ "key", combination });
    juce::Thread::sleep (250);
}

/** Types text as a user does, a key at a time. */
void typeText (const juce::String& text)
{
    xdo ({ "type", "--delay", "120", text });
    juce::Thread::sleep (250);
}


/** A hash of a strip of the screen, for comparing what the menu bar shows. */
juce::String grab (juce::Rectangle<int> area)
{
    // In the test's own home: other test processes share the temporary folder.
    const auto file = home().getNonexistentChildFile ("strip", ".png");
    runCommand ({ "import", "-window", "root", "-crop",
                  juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+" + juce::String (area.getX())
                      + "+" + juce::String (area.getY()),
                  file.getFullPathName() });
    juce::MemoryBlock pixels;
    if (auto image = juce::ImageFileFormat::loadFrom (file); image.isValid())
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto argb = image.getPixelAt (x, y).getARGB();
                pixels.append (&argb, sizeof (argb));
            }
    file.deleteFile();
    return juce::String::toHexString (juce::DefaultHashFunctions::generateHash (pixels.toBase64Encoding(), 0x7fffffff));
}

class MainWindowGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";

        prepareDisplay();
        installSetup();

        if (IsSkipped())
            return;

        chooser.answerFrom (replyFile);
        chooser.holdWhileExists (holdFile);

        ASSERT_TRUE (app.start (juce::String (KINTRA_APP_PATH), 0));
        ASSERT_TRUE (waitFor ([this] { return findMainWindow() || ! app.isRunning(); }, 20000));
        ASSERT_TRUE (app.isRunning()) << "Kintra handed over to another instance: one holds the machine-wide lock";
        ASSERT_TRUE (windowId.isNotEmpty());

        // The start puts the cursor on the first step, which is written a second later.
        ASSERT_TRUE (waitFor ([] { return newDocFile().loadFileAsString().contains ("<screens"); }, 20000));
        juce::Thread::sleep (1200); // the focus timer has fired
    }

    void TearDown() override
    {
        holdFile.deleteFile();

        if (app.isRunning())
            app.kill();

        // A test may have made it immutable; the home must be removable.
        setImmutable (appFolder(), false);
    }

    /** The real "2 Faces" preset; skips the test where the real files are not
        there. Tests that need nothing of it install a setup of their own. */
    virtual void installSetup()
    {
        KINTRA_SKIP_WITHOUT_REALWORLD();
        installTwoFacesPreset();
    }

    /** The window titled Kintra that has the content's size (the framework may
        map a small stand-in window for a moment before it). */
    bool findMainWindow()
    {
        for (const auto& id : findWindows ("^Kintra$"))
        {
            const auto area = geometryOf (id);
            if (area.getWidth() > 200 && area.getHeight() > 200)
            {
                windowId = id;
                menus.window = area;
                return true;
            }
        }
        return false;
    }

    /** A point of the sequence bar, given in the bar's own coordinates: the
        bar runs along the bottom of the window, 50 px in from its edges. */
    juce::Point<int> onTheBar (int x, int y) const
    {
        return menus.window.getPosition() + juce::Point<int> (50 + x, menus.window.getHeight() - 150 + y);
    }

    /** Waits for the one message dialog or host chooser (800 x 450, no title to search by). */
    juce::Rectangle<int> waitForDialog()
    {
        juce::StringArray dialogs;
        if (! waitFor ([&] { dialogs = windowsOfSize (800, 450); return ! dialogs.isEmpty(); }))
            return {};
        juce::Thread::sleep (300);
        return geometryOf (dialogs[0]);
    }

    /** Clicks the point of the dialog and waits until it has gone. */
    bool closeDialogAt (juce::Rectangle<int> dialog, juce::Point<int> local)
    {
        clickAt (dialog.getPosition() + local);
        return waitFor ([] { return windowsOfSize (800, 450).isEmpty(); });
    }

    /** Whether the X input focus is (back) on the main window. */
    bool focusOnTheWindow()
    {
        return waitFor ([this] { return runCommand ({ "xdotool", "getwindowfocus" }).trim() == windowId; }, 3000);
    }

    /** Whether the menu bar shows as it does with no title highlighted. */
    bool barIsPlain (const juce::String& plainBar)
    {
        return waitFor ([&] { return grab (menus.window.withHeight (MenuGeometry::barHeight)) == plainBar; }, 3000);
    }

    /** A slice swept into the first step, as the document on disk holds it. */
    StepSlices sweepIntoTheFirstStep()
    {
        sweepAt (previewCentre());
        StepSlices clicked;
        waitFor ([&] { clicked = stepOnDisk (newDocFile(), 0, 0); return ! clicked.isEmpty(); });
        return clicked;
    }

    void choose (int menu, int rowsAbove, int separatorsAbove)
    {
        clickAt (menus.title (menu));
        juce::Thread::sleep (600); // a release within 250 ms of opening is ignored
        clickAt (menus.item (menu, rowsAbove, separatorsAbove));
    }

    /** A File command that opens a chooser; chosen again when a busy machine
        let the first click miss the pop-up. */
    void chooseFile (int rowsAbove, int separatorsAbove, const juce::String& answer)
    {
        replyFile.replaceWithText (answer);
        const auto callsBefore = chooser.count();

        for (int attempt = 0; attempt < 2 && chooser.count() == callsBefore; ++attempt)
        {
            choose (0, rowsAbove, separatorsAbove);
            waitFor ([&] { return chooser.count() > callsBefore; }, 3000);
        }

        ASSERT_GT (chooser.count(), callsBefore) << "the chooser never opened";
    }

    /** Edit > Invert Step on the first step while its write cannot land:
        the failure is shown, and closed with its "Ok". */
    void invertTheFirstStepUnwritten()
    {
        choose (1, 3, 0);
        const auto dialog = waitForDialog();
        ASSERT_FALSE (dialog.isEmpty()) << "no save error shown";
        ASSERT_TRUE (closeDialogAt (dialog, { 750, 400 }));
    }

    /** Sends a close request and waits for the question it brings. */
    juce::Rectangle<int> askToClose()
    {
        return sendCloseRequest (windowId) ? waitForDialog() : juce::Rectangle<int>();
    }

    /** Asks the app to end as the session does at logout (SIGTERM), or as
        Ctrl+C in the terminal that started it does (SIGINT). Apps of earlier
        tests that were killed may still be listed, as zombies that the
        signal does not reach. */
    bool askToEnd (const char* signal = "-TERM")
    {
        juce::StringArray command { "kill", signal };
        command.addTokens (runCommand ({ "pgrep", "-x", "-P", juce::String (::getpid()), "Kintra" }), "\n", {});
        command.removeEmptyStrings();
        return command.size() > 2 && runCommand (command).isEmpty();
    }

    juce::Point<int> previewCentre() const
    {
        return menus.window.getPosition() + juce::Point<int> (menus.window.getWidth() / 2,
                                                              MenuGeometry::barHeight + (menus.window.getHeight() - MenuGeometry::barHeight) / 2);
    }

    // The buttons of the question asked at closing, in the dialog.
    const juce::Point<int> keepOpenButton { 680, 400 };
    const juce::Point<int> quitButton { 485, 400 };

    juce::File replyFile { home().getChildFile ("zenity-reply.txt") };
    juce::File holdFile { home().getChildFile ("zenity-hold") };
    StandInChooser chooser;
    juce::ChildProcess app;
    juce::String windowId;
    MenuGeometry menus;
};

/** The window on a generated wall of three columns of 640 x 1080, the
    middle one under the preview's centre, saved as the host's preset "Wall"
    that its settings name: for tests about files, dialogs and the end of the
    app, which need nothing of a real preset. */
class WallPresetGui : public MainWindowGui
{
protected:
    void installSetup() override
    {
        writeFile (wallPreset(), wallSetup ({ { 0, 0, 640, 1080 }, { 640, 0, 640, 1080 }, { 1280, 0, 640, 1080 } }));
        writeFile (hostSettingsFile (7), presetPointerXml ("Wall"));
    }

    static juce::File wallPreset() { return presetFile (7, "Wall"); }

    static constexpr int wallSlices = 3;
};
} // namespace

TEST_F (MainWindowGui, EditingWithMouseKeysAndMenus)
{
    saveScreenshot ("main-window-2faces");
    const auto document = newDocFile();

    // A click on a slice writes it as the first step.
    sweepAt (previewCentre());
    StepSlices clicked;
    ASSERT_TRUE (waitFor ([&] { clicked = stepOnDisk (document, 0, 0); return ! clicked.isEmpty(); }));

    // Ctrl+C on the first step, Right, Ctrl+V: the second step holds the copy.
    keys ("ctrl+c");
    keys ("Right");
    keys ("ctrl+v");
    EXPECT_TRUE (waitFor ([&] { return stepOnDisk (document, 0, 1) == clicked; })) << "Ctrl+V after Right";

    // Left twice from the second step: the first, then the last (16th). Invert
    // Step there turns the visible slices on; Clear Step turns them off.
    keys ("Left");
    keys ("Left");
    choose (1, 3, 0); // Edit > Invert Step
    EXPECT_TRUE (waitFor ([&] { return stepOnDisk (document, 0, 15).size() >= 5; })) << "Invert Step on the 16th step";
    saveScreenshot ("main-window-inverted");
    choose (1, 2, 0); // Edit > Clear Step
    EXPECT_TRUE (waitFor ([&] { return stepOnDisk (document, 0, 15).isEmpty()
                                       && stepOnDisk (document, 0, 1) == clicked; })) << "Clear Step";

    // Keys still arrive after a menu was used with the mouse.
    keys ("Left");
    keys ("ctrl+v");
    EXPECT_TRUE (waitFor ([&] { return stepOnDisk (document, 0, 14) == clicked; })) << "keys after a menu";

    // Ctrl+Shift+X shows the Experimental menu in the bar, and hides it again.
    const auto bar = menus.window.withHeight (MenuGeometry::barHeight);
    const auto plainBar = grab (bar);
    keys ("ctrl+shift+x");
    EXPECT_NE (grab (bar), plainBar);
    saveScreenshot ("main-window-experimental");
    keys ("ctrl+shift+x");
    EXPECT_EQ (grab (bar), plainBar);

    ASSERT_TRUE (sendCloseRequest (windowId));
    ASSERT_TRUE (app.waitForProcessToFinish (10000)) << "closing the window did not quit";
    EXPECT_EQ (app.getExitCode(), 0u);
}

TEST_F (MainWindowGui, ReturnOrEscapeInAFieldGivesTheKeysBackToTheWindow)
{
    const auto document = newDocFile();
    const auto clicked = sweepIntoTheFirstStep();
    ASSERT_FALSE (clicked.isEmpty()) << "the sweep did not reach a slice";
    keys ("ctrl+c");
    const auto name = sequenceOnDisk (document, 0)["name"].toString();
    ASSERT_TRUE (name.isNotEmpty());

    // After each field is closed, letters and Return must do nothing and
    // Right must move the cursor: not open the name, not move a caret.
    struct Case { juce::Point<int> field; const char* typed; const char* closingKey; };
    const Case cases[] = {
        { onTheBar (175, 50), "4", "Return" },       // the step count
        { onTheBar (22, 70), "1", "Return" },        // the sequence number
        { onTheBar (93, 70), "Verse", "Escape" },    // the name, its edit taken back
    };

    for (const auto& c : cases)
    {
        clickAt (c.field);
        typeText (c.typed);
        keys (c.closingKey);
        typeText ("xyz");
        keys ("Return");
        keys ("Right");
    }

    saveScreenshot ("main-window-fields-closed");
    keys ("ctrl+v");
    EXPECT_TRUE (waitFor ([&] { return stepOnDisk (document, 0, 3) == clicked; })) << "three Rights from the first step";
    const auto sequence = sequenceOnDisk (document, 0);
    EXPECT_EQ (sequence["name"].toString(), name);
    EXPECT_EQ ((int) sequence.getChildWithName (DataIdentifiers::Steps)["last"], 3) << "4 steps";
}

TEST_F (MainWindowGui, KeysWorkAgainOnceADialogOrTheHostChooserHasClosed)
{
    const auto clicked = sweepIntoTheFirstStep();
    ASSERT_FALSE (clicked.isEmpty()) << "the sweep did not reach a slice";
    const auto plainBar = grab (menus.window.withHeight (MenuGeometry::barHeight));
    const juce::Point<int> ok { 750, 400 };

    // "Oh no! Load error...", from File > Load chosen with the keys: the
    // pointer stays on the title all along.
    const auto lowerCase = documents().getChildFile ("lower.xml");
    writeFile (lowerCase, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kintra version=\"3.2.0\"/>\n");
    replyFile.replaceWithText (lowerCase.getFullPathName());
    clickAt (menus.title (0));
    juce::Thread::sleep (600);
    keys ("Down");
    keys ("Down");
    keys ("Return");
    auto dialog = waitForDialog();
    ASSERT_FALSE (dialog.isEmpty()) << "no load error shown";
    saveScreenshot ("main-window-load-error-from-keys");
    EXPECT_TRUE (barIsPlain (plainBar)) << "a title highlighted while the dialog is up";
    ASSERT_TRUE (closeDialogAt (dialog, ok));
    EXPECT_TRUE (focusOnTheWindow()) << "after the load error";
    EXPECT_TRUE (barIsPlain (plainBar)) << "a title highlighted after the dialog closed";
    keys ("ctrl+c");
    keys ("Right");
    keys ("ctrl+v");
    EXPECT_TRUE (waitFor ([&] { return stepOnDisk (newDocFile(), 0, 1) == clicked; })) << "keys after the load error";

    // "Oh no! Save error...": Save as into a folder that is a file.
    const auto notAFolder = documents().getChildFile ("not-a-folder");
    writeFile (notAFolder, "a file");
    chooseFile (2, 1, notAFolder.getChildFile ("chase.xml").getFullPathName());
    dialog = waitForDialog();
    ASSERT_FALSE (dialog.isEmpty()) << "no save error shown";
    ASSERT_TRUE (closeDialogAt (dialog, ok));
    EXPECT_TRUE (focusOnTheWindow()) << "after the save error";
    EXPECT_TRUE (barIsPlain (plainBar));
    keys ("Right");
    keys ("ctrl+v");
    EXPECT_TRUE (waitFor ([&] { return stepOnDisk (newDocFile(), 0, 2) == clicked; })) << "keys after the save error";

    // The delayed write's "Oh no! Save error...", which no menu opened: the
    // folder of the document, saved as a moment ago, turns into a file.
    const auto chases = documents().getChildFile ("chases");
    const auto saved = chases.getChildFile ("saved.xml");
    chooseFile (2, 1, saved.getFullPathName());
    ASSERT_TRUE (waitFor ([&] { return saved.loadFileAsString().contains ("<screens"); }, 10000));
    ASSERT_TRUE (chases.deleteRecursively());
    writeFile (chases, "a file");
    sweepAt (previewCentre()); // a change, written a second later
    dialog = waitForDialog();
    ASSERT_FALSE (dialog.isEmpty()) << "no save error from the delayed write";
    ASSERT_TRUE (closeDialogAt (dialog, ok));
    EXPECT_TRUE (focusOnTheWindow()) << "after the delayed write's save error";
    ASSERT_TRUE (chases.deleteFile() && chases.createDirectory());
    keys ("Right");
    keys ("ctrl+v");
    EXPECT_TRUE (waitFor ([&] { return stepOnDisk (saved, 0, 3) == clicked; })) << "keys after the delayed write's save error";

    // File > New with two hosts present: the host chooser, and host 7 chosen.
    hostFolder (7).copyDirectoryTo (hostFolder (6));
    choose (0, 0, 0);
    dialog = waitForDialog();
    ASSERT_FALSE (dialog.isEmpty()) << "no host chooser shown";
    saveScreenshot ("main-window-host-chooser");
    ASSERT_TRUE (closeDialogAt (dialog, { 587, 200 })); // the second picture
    ASSERT_TRUE (waitFor ([] { return appFolder().getChildFile ("NewKintraDocument (kept).xml").existsAsFile(); }));
    EXPECT_TRUE (focusOnTheWindow()) << "after the host chooser";
    juce::Thread::sleep (1500);
    keys ("Right");
    keys ("ctrl+v");
    EXPECT_TRUE (waitFor ([&] { return stepOnDisk (newDocFile(), 0, 1) == clicked; })) << "keys after the host chooser";
    EXPECT_TRUE (barIsPlain (plainBar));
}

TEST_F (MainWindowGui, FileCommandsThroughTheChooser)
{
    // Save as...: nothing at once, the document about a second later, and the
    // preferences name it.
    const auto saved = documents().getChildFile ("chases/saved.xml");
    chooseFile (2, 1, saved.getFullPathName());
    EXPECT_LE (saved.getSize(), 0) << "written at once";
    ASSERT_TRUE (waitFor ([&] { return saved.loadFileAsString().contains ("<screens"); }, 10000));
    // The preferences are written just after the document, not with it.
    EXPECT_TRUE (waitFor ([&] { return prefFile().loadFileAsString().contains ("fullpathname=\"" + saved.getFullPathName() + "\""); }))
        << prefFile().loadFileAsString();
    EXPECT_TRUE (chooser.calls().contains ("--title=Save file as..."));

    // Load of a file whose root is "kintra" in lower case: the load error, and
    // the document stays.
    const auto lowerCase = documents().getChildFile ("lower.xml");
    writeFile (lowerCase, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kintra version=\"3.2.0\"/>\n");
    const auto savedText = saved.loadFileAsString();
    chooseFile (1, 1, lowerCase.getFullPathName());
    juce::StringArray dialogs;
    ASSERT_TRUE (waitFor ([&] { dialogs = windowsOfSize (800, 450); return ! dialogs.isEmpty(); })) << "no load error shown";
    saveScreenshot ("main-window-load-error");
    clickAt (geometryOf (dialogs[0]).getPosition() + juce::Point<int> (750, 400)); // "Ok"
    EXPECT_TRUE (waitFor ([] { return windowsOfSize (800, 450).isEmpty(); })) << "Ok did not close it";
    juce::Thread::sleep (1500);
    EXPECT_EQ (saved.loadFileAsString(), savedText);
    EXPECT_TRUE (prefFile().loadFileAsString().contains ("fullpathname=\"" + saved.getFullPathName() + "\"")) << prefFile().loadFileAsString();

    // New: the new-document file's earlier chase is kept aside, and the
    // preferences name the new document.
    const auto kept = appFolder().getChildFile ("NewKintraDocument (kept).xml");
    choose (0, 0, 0);
    EXPECT_TRUE (waitFor ([&] { return kept.loadFileAsString().contains ("<screens"); })) << "File > New";
    EXPECT_TRUE (waitFor ([] { return prefFile().loadFileAsString().contains ("fullpathname=\"" + newDocFile().getFullPathName() + "\""); }));

    // Export Pixelmap: a PNG of the composition size.
    const auto map = documents().getChildFile ("map.png");
    chooseFile (3, 2, map.getFullPathName());
    ASSERT_TRUE (waitFor ([&] { return map.getSize() > 0; }, 10000)) << "no pixel map written";
    juce::Thread::sleep (300);
    const auto image = juce::ImageFileFormat::loadFrom (map);
    EXPECT_EQ (image.getWidth(), 1920);
    EXPECT_EQ (image.getHeight(), 1080);

    ASSERT_TRUE (sendCloseRequest (windowId));
    ASSERT_TRUE (app.waitForProcessToFinish (10000)) << "closing the window did not quit";
    EXPECT_EQ (app.getExitCode(), 0u);
}

TEST_F (WallPresetGui, AHostChangeMadeWhileALoadErrorOrTheLoadChooserIsUpIsFollowedOnceItCloses)
{
    const auto original = wallPreset().loadFileAsString();
    const auto hostSaves = [&] (const juce::String& screenName)
    {
        writeFile (wallPreset(), original.replaceFirstOccurrenceOf ("name=\"Wall\"", "name=\"" + screenName + "\""));
    };
    const auto inTheDocument = [] (const juce::String& screenName)
    {
        return waitFor ([&] { return newDocFile().loadFileAsString().contains ("\"" + screenName + "\""); }, 10000);
    };

    // "Oh no! Load error..." from File > Load of a file that is not a chase;
    // the host saves a changed setup while it is up, and Ok comes 4 s later.
    const auto lowerCase = documents().getChildFile ("lower.xml");
    writeFile (lowerCase, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kintra version=\"3.2.0\"/>\n");
    chooseFile (1, 1, lowerCase.getFullPathName());
    const auto dialog = waitForDialog();
    ASSERT_FALSE (dialog.isEmpty()) << "no load error shown";
    hostSaves ("Saved Under The Dialog");
    saveScreenshot ("host-change-under-the-load-error");
    juce::Thread::sleep (4000);
    ASSERT_TRUE (closeDialogAt (dialog, { 750, 400 })); // "Ok"
    EXPECT_TRUE (inTheDocument ("Saved Under The Dialog")) << "not taken over within 10 s of Ok";

    // A Load whose chooser takes 4 s to be cancelled, the host saving meanwhile.
    ASSERT_TRUE (holdFile.create());
    chooseFile (1, 1, {});
    hostSaves ("Saved Under The Chooser");
    juce::Thread::sleep (4000);
    holdFile.deleteFile();
    EXPECT_TRUE (inTheDocument ("Saved Under The Chooser")) << "not taken over within 10 s of the answer";
}

namespace
{
/** The wall of 1920 x 1080 in two slices, its left and right halves. */
constexpr juce::int64 leftHalf = 8001;
constexpr juce::int64 rightHalf = 8002;

/** Whether the step on disk holds exactly these slices, in whatever order. */
bool stepHolds (int step, StepSlices expected)
{
    auto ids = stepOnDisk (newDocFile(), 0, step);
    ids.sort();
    expected.sort();
    return ids == expected;
}

/** The FACTORY panel's controls in window coordinates: the panel sits below
    the menu bar and the zoom strip at (60, 124), its header 30 px high, its
    rows of 35 px from 10 px below the header; a stepper's + is the upper
    half of the narrow strip right of its value. */
struct FactoryPoints
{
    static constexpr juce::Point<int> header { 100, 139 };
    static constexpr juce::Point<int> grainList { 125, 181 };
    static constexpr juce::Point<int> flipX { 125, 226 };
    static constexpr juce::Point<int> repeatPlus { 167, 337 };
};

class FactoryKeysGui : public MainWindowGui
{
protected:
    void installSetup() override { writeFile (hostSettingsFile (7), wallSetup ({ { 0, 0, 960, 1080 }, { 960, 0, 960, 1080 } })); }

    juce::Point<int> at (juce::Point<int> inWindow) const { return menus.window.getPosition() + inWindow; }

    /** The middle of the left or the right half of the wall in the preview. */
    juce::Point<int> onSlice (juce::int64 id) const
    {
        const auto thirds = menus.window.getWidth() / 3;
        return at ({ id == leftHalf ? thirds : 2 * thirds, menus.window.getHeight() / 2 });
    }

    GridPattern patternOnDisk() const
    {
        return GridPattern::fromValueTree (sequenceOnDisk (newDocFile(), 0).getChildWithName ("Pattern"));
    }

    int lastStepOnDisk() const
    {
        return (int) sequenceOnDisk (newDocFile(), 0).getChildWithName (DataIdentifiers::Steps).getProperty ("last", -1);
    }

    /** Unfolds FACTORY: the first sequence is made from the grid, cell by cell. */
    void unfoldFactory()
    {
        clickAt (at (FactoryPoints::header));
        ASSERT_TRUE (waitFor ([] { return stepHolds (1, { rightHalf }); }))
            << "unfolding did not make the sequence";
        juce::Thread::sleep (600); // the panel has finished opening
    }

    /** Opens the grain list with the mouse; its pop-up window. */
    juce::Rectangle<int> openGrainList()
    {
        clickAt (at (FactoryPoints::grainList));
        juce::StringArray popups;
        if (! waitFor ([&] { popups = findWindows ("^menu$"); return ! popups.isEmpty(); }))
            return {};
        juce::Thread::sleep (400); // a release soon after the pop-up opened is ignored
        return geometryOf (popups[0]);
    }

    /** Clicks a grain in the open list (1 Horizontal ... 4 Column): four rows inside a 2 px border. */
    void clickGrain (juce::Rectangle<int> list, int grain)
    {
        const int row = (list.getHeight() - 4) / 4;
        clickAt ({ list.getCentreX(), list.getY() + 2 + (grain - 1) * row + row / 2 });
    }

    bool listClosed() { return waitFor ([] { return findWindows ("^menu$").isEmpty(); }); }

    /** Return, then the first step copied, Right and a paste: the second step
        then holds the first, and nothing else of the chase changed. A control
        that kept the keys would take Return as a click and the arrows as its own. */
    void copyRightPasteAndCheck (const juce::String& after)
    {
        const auto first = stepOnDisk (newDocFile(), 0, 0);
        const auto pattern = patternOnDisk().toValueTree();
        const auto last = lastStepOnDisk();

        keys ("Return");
        keys ("ctrl+c");
        keys ("Right");
        keys ("ctrl+v");
        EXPECT_TRUE (waitFor ([&] { return stepOnDisk (newDocFile(), 0, 1) == first; })) << "Ctrl+C, Right, Ctrl+V " << after;
        juce::Thread::sleep (1200); // whatever else the keys changed is on disk by now
        EXPECT_TRUE (patternOnDisk().toValueTree().isEquivalentTo (pattern)) << "the pattern changed " << after;
        EXPECT_EQ (lastStepOnDisk(), last) << after;
        EXPECT_EQ (stepOnDisk (newDocFile(), 0, 0), first) << after;
    }
};
} // namespace

TEST_F (FactoryKeysGui, AGrainChosenInTheListLeavesTheArrowsToTheSteps)
{
    unfoldFactory();
    saveScreenshot ("factory-unfolded");

    const auto list = openGrainList();
    ASSERT_FALSE (list.isEmpty()) << "the grain list did not open";
    saveScreenshot ("factory-grain-list");
    clickGrain (list, GridPattern::vertical);
    ASSERT_TRUE (listClosed());
    ASSERT_TRUE (waitFor ([this] { return patternOnDisk().grain == GridPattern::vertical; })) << "Vertical was not chosen";
    ASSERT_EQ (lastStepOnDisk(), 1);

    // The right half swept into the first step, Right, the left half swept:
    // the second step gets it, and the first keeps what was swept into it.
    sweepAt (onSlice (rightHalf));
    ASSERT_TRUE (waitFor ([] { return stepHolds (0, { leftHalf, rightHalf }); })) << "the sweep did not reach the first step";
    keys ("Right");
    sweepAt (onSlice (leftHalf));
    EXPECT_TRUE (waitFor ([] { return stepHolds (1, { leftHalf, rightHalf }); })) << "the second sweep did not reach the second step";
    EXPECT_EQ (patternOnDisk().grain, GridPattern::vertical) << "Right went to the grain list";
    EXPECT_TRUE (stepHolds (0, { leftHalf, rightHalf })) << "the sequence was made anew";
    EXPECT_EQ (lastStepOnDisk(), 1);
}

TEST_F (FactoryKeysGui, KeysArriveOnceTheGrainListHasClosedWithoutAClickIntoTheWindow)
{
    unfoldFactory();

    // Chosen with the mouse, then the keys alone.
    auto list = openGrainList();
    ASSERT_FALSE (list.isEmpty()) << "the grain list did not open";
    clickGrain (list, GridPattern::vertical);
    ASSERT_TRUE (listClosed());
    ASSERT_TRUE (waitFor ([this] { return patternOnDisk().grain == GridPattern::vertical; })) << "Vertical was not chosen";
    EXPECT_TRUE (focusOnTheWindow()) << "after a grain was chosen";
    copyRightPasteAndCheck ("after a grain was chosen");

    // Dismissed with Escape: nothing chosen, and the keys arrive again.
    keys ("Left");
    list = openGrainList();
    ASSERT_FALSE (list.isEmpty()) << "the grain list did not open again";
    keys ("Escape");
    ASSERT_TRUE (listClosed());
    EXPECT_TRUE (focusOnTheWindow()) << "after the list was dismissed";
    keys ("Right");
    keys ("ctrl+v");
    juce::Thread::sleep (1200);
    EXPECT_EQ (patternOnDisk().grain, GridPattern::vertical);
    EXPECT_EQ (stepOnDisk (newDocFile(), 0, 1), stepOnDisk (newDocFile(), 0, 0)) << "after the list was dismissed";
}

TEST_F (FactoryKeysGui, AButtonOrASliderOfThePanelLeavesTheKeysToTheSteps)
{
    unfoldFactory();

    clickAt (at (FactoryPoints::flipX));
    ASSERT_TRUE (waitFor ([this] { return patternOnDisk().flipX; })) << "Flip X was not clicked";
    copyRightPasteAndCheck ("after Flip X");

    keys ("Left");
    clickAt (at (FactoryPoints::repeatPlus));
    ASSERT_TRUE (waitFor ([this] { return patternOnDisk().repeat == 2; })) << "repeat + was not clicked";
    copyRightPasteAndCheck ("after repeat +");

    // A text field left open, then a click into the preview: the click
    // commits the field and hands the keys to the steps.
    keys ("Left");
    clickAt (onTheBar (93, 70)); // the sequence's name
    typeText ("Ab");
    sweepAt (onSlice (leftHalf));
    EXPECT_TRUE (waitFor ([] { return sequenceOnDisk (newDocFile(), 0)["name"].toString() == "Ab"; }))
        << "the click into the preview left the name open";
    keys ("ctrl+c");
    keys ("Right");
    keys ("ctrl+v");
    EXPECT_TRUE (waitFor ([] { return stepOnDisk (newDocFile(), 0, 1) == stepOnDisk (newDocFile(), 0, 0); }))
        << "Ctrl+C, Right, Ctrl+V after a click into the preview";
    EXPECT_EQ (sequenceOnDisk (newDocFile(), 0)["name"].toString(), "Ab");
}

TEST_F (WallPresetGui, ExportWithALogoClaimingGigabytesTakesLittleMemory)
{
    // 49 bytes whose compressed text claims 2 GB, as the logo of the full-size slices.
    const auto logo = documents().getChildFile ("Kintra/logo/logo.png");
    ASSERT_TRUE (logo.getParentDirectory().createDirectory());
    ASSERT_TRUE (juce::File (KINTRA_TEST_DATA_DIR).getChildFile ("logos/claim.png").copyFileTo (logo));

    const auto pid = runCommand ({ "xdotool", "getwindowpid", windowId }).trim();
    auto peakMiB = [&pid] {
        const auto status = juce::File ("/proc/" + pid + "/status").loadFileAsString();
        return static_cast<double> (status.fromFirstOccurrenceOf ("VmHWM:", false, false).getLargeIntValue()) / 1024.0;
    };
    const auto before = peakMiB();
    ASSERT_GT (before, 0.0) << "no peak memory for process " << pid;

    const auto map = documents().getChildFile ("map.png");
    chooseFile (3, 2, map.getFullPathName());
    ASSERT_TRUE (waitFor ([&] { return map.getSize() > 0; }, 10000)) << "no pixel map written";
    EXPECT_LT (peakMiB() - before, 300.0) << "the export took it from " << before << " MiB to " << peakMiB();
    EXPECT_TRUE (app.isRunning());
}

TEST_F (WallPresetGui, AChangeMadeWhileTheFolderIsReadOnlyIsWrittenWhenTheWindowCloses)
{
    if (! setImmutable (appFolder(), true))
        GTEST_SKIP() << "folders cannot be made read-only here";

    ASSERT_NO_FATAL_FAILURE (invertTheFirstStepUnwritten());
    EXPECT_TRUE (stepOnDisk (newDocFile(), 0, 0).isEmpty());

    // The folder writable again, the window closed: the change is on disk.
    ASSERT_TRUE (setImmutable (appFolder(), false));
    ASSERT_TRUE (sendCloseRequest (windowId));
    ASSERT_TRUE (app.waitForProcessToFinish (10000)) << "closing the window did not quit";
    EXPECT_EQ (app.getExitCode(), 0u);
    EXPECT_EQ (stepOnDisk (newDocFile(), 0, 0).size(), wallSlices);
}

TEST_F (WallPresetGui, ClosingWhileTheChaseCannotBeWrittenAsksAndCanKeepTheWindowOpen)
{
    if (! setImmutable (appFolder(), true))
        GTEST_SKIP() << "folders cannot be made read-only here";

    ASSERT_NO_FATAL_FAILURE (invertTheFirstStepUnwritten());
    auto question = askToClose();
    ASSERT_FALSE (question.isEmpty()) << "closing asked nothing";
    saveScreenshot ("main-window-close-unsaved");

    // Asked to end again (as at logout) while the question is open: it stands.
    ASSERT_TRUE (askToEnd());
    juce::Thread::sleep (1500);
    ASSERT_TRUE (app.isRunning()) << "a second SIGTERM ended it without an answer";
    EXPECT_EQ (windowsOfSize (800, 450).size(), 1);

    // "Keep Kintra open": the window stays, with the change.
    ASSERT_TRUE (closeDialogAt (question, keepOpenButton));
    juce::Thread::sleep (1000);
    EXPECT_TRUE (app.isRunning());
    EXPECT_TRUE (findMainWindow());

    // Asked again, "Quit without saving": the user chose to lose the change.
    question = askToClose();
    ASSERT_FALSE (question.isEmpty()) << "closing asked nothing the second time";
    ASSERT_TRUE (closeDialogAt (question, quitButton));
    ASSERT_TRUE (app.waitForProcessToFinish (10000)) << "Quit without saving did not quit";
    EXPECT_EQ (app.getExitCode(), 0u);
    EXPECT_TRUE (stepOnDisk (newDocFile(), 0, 0).isEmpty());
}

TEST_F (WallPresetGui, AnEndRequestedWhileClosingAsksEndsOnceTheChaseIsWritten)
{
    if (! setImmutable (appFolder(), true))
        GTEST_SKIP() << "folders cannot be made read-only here";

    ASSERT_NO_FATAL_FAILURE (invertTheFirstStepUnwritten());
    ASSERT_FALSE (askToClose().isEmpty()) << "closing asked nothing";

    // The folder writable again while the question is open; the session
    // ends (SIGTERM): the chase is written, and the application ends.
    ASSERT_TRUE (setImmutable (appFolder(), false));
    ASSERT_TRUE (askToEnd());
    ASSERT_TRUE (app.waitForProcessToFinish (10000)) << "it did not end once the chase was written";
    EXPECT_EQ (app.getExitCode(), 0u);
    EXPECT_EQ (stepOnDisk (newDocFile(), 0, 0).size(), wallSlices);
}

TEST_F (WallPresetGui, CtrlCWhileTheChaseCannotBeWrittenAsksAsClosingDoes)
{
    if (! setImmutable (appFolder(), true))
        GTEST_SKIP() << "folders cannot be made read-only here";

    ASSERT_NO_FATAL_FAILURE (invertTheFirstStepUnwritten());

    // Ctrl+C in the terminal that started it: the same question as closing.
    ASSERT_TRUE (askToEnd ("-INT"));
    EXPECT_FALSE (waitForDialog().isEmpty()) << "Ctrl+C asked nothing";
    ASSERT_TRUE (app.isRunning()) << "Ctrl+C ended the app with the change unwritten";

    // The folder writable again, Ctrl+C once more: the change is written and the app ends.
    ASSERT_TRUE (setImmutable (appFolder(), false));
    ASSERT_TRUE (askToEnd ("-INT"));
    ASSERT_TRUE (app.waitForProcessToFinish (10000)) << "it did not end once the chase was written";
    EXPECT_EQ (app.getExitCode(), 0u);
    EXPECT_EQ (stepOnDisk (newDocFile(), 0, 0).size(), wallSlices);
}

TEST_F (WallPresetGui, EndingTheAppWhileFileNewAsksForTheHostChoosesNothing)
{
    const auto clicked = sweepIntoTheFirstStep();
    ASSERT_FALSE (clicked.isEmpty()) << "the sweep did not reach a slice";

    // File > New with two hosts present: the chooser asks, and the app is
    // ended from outside while it does.
    hostFolder (7).copyDirectoryTo (hostFolder (6));
    choose (0, 0, 0);
    ASSERT_FALSE (waitForDialog().isEmpty()) << "no host chooser shown";
    ASSERT_TRUE (askToEnd());
    ASSERT_TRUE (app.waitForProcessToFinish (10000)) << "the chooser kept the app from ending";
    EXPECT_EQ (app.getExitCode(), 0u);

    // The chase the user had is kept; the new one holds no import and no step.
    EXPECT_EQ (stepOnDisk (appFolder().getChildFile ("NewKintraDocument (kept).xml"), 0, 0), clicked);
    const auto written = juce::XmlDocument::parse (newDocFile());
    ASSERT_NE (written, nullptr) << "the new chase is not a chase: " << newDocFile().loadFileAsString();
    const auto document = juce::ValueTree::fromXml (*written);
    EXPECT_EQ (document.getChildWithName (DataIdentifiers::Screens).getNumChildren(), 0) << written->toString();
    EXPECT_EQ (document.getChildWithName (DataIdentifiers::Sequences).getNumChildren(), 0) << written->toString();
    EXPECT_TRUE (prefFile().loadFileAsString().contains ("fullpathname=\"" + newDocFile().getFullPathName() + "\""));

    // The next start asks again, and only that: no complaint about the chase.
    juce::ChildProcess again;
    ASSERT_TRUE (again.start (juce::String (KINTRA_APP_PATH), 0));
    EXPECT_FALSE (waitForDialog().isEmpty()) << "the next start did not ask";
    juce::Thread::sleep (1500);
    EXPECT_EQ (windowsOfSize (800, 450).size(), 1);
    EXPECT_TRUE (findWindows ("^Kintra$").isEmpty()) << "the next start chose on its own";
    again.kill();
}

TEST (PixelMapMenuGui, ExportOfACompositionTooLargeToMapIsRefusedAndTheAppGoesOn)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    // A host setup of 300 bytes naming a composition of 200,000 x 200,000 pixels.
    prepareDisplay();
    writeFile (hostSettingsFile (7), setupXml ({ { 11, "Wall", { 5, 6 } } }, 200000, 200000));

    StandInChooser chooser;

    juce::ChildProcess app;
    ASSERT_TRUE (app.start (juce::String (KINTRA_APP_PATH), 0));
    MenuGeometry menus;
    juce::String windowId;
    ASSERT_TRUE (waitFor ([&] {
        for (const auto& id : findWindows ("^Kintra$"))
            if (geometryOf (id).getWidth() > 200)
                windowId = id;
        return windowId.isNotEmpty();
    }, 20000));
    menus.window = geometryOf (windowId);
    ASSERT_TRUE (waitFor ([] { return newDocFile().loadFileAsString().contains ("x=\"200000\""); }));
    juce::Thread::sleep (1200);

    // File > Export Pixelmap (a second time when a busy machine let the first click miss).
    juce::StringArray dialogs;

    for (int attempt = 0; attempt < 2 && dialogs.isEmpty() && app.isRunning(); ++attempt)
    {
        clickAt (menus.title (0));
        juce::Thread::sleep (600);
        clickAt (menus.item (0, 3, 2));
        waitFor ([&] { dialogs = windowsOfSize (800, 450); return ! dialogs.isEmpty() || ! app.isRunning(); }, 5000);
    }

    ASSERT_TRUE (app.isRunning()) << "the export ended the app";
    ASSERT_FALSE (dialogs.isEmpty()) << "no message about the size";
    saveScreenshot ("pixelmap-composition-too-large");
    EXPECT_EQ (chooser.count(), 0) << "a save dialog for a map that cannot be made";

    clickAt (geometryOf (dialogs[0]).getPosition() + juce::Point<int> (750, 400)); // "Ok"
    EXPECT_TRUE (waitFor ([] { return windowsOfSize (800, 450).isEmpty(); })) << "Ok did not close it";
    EXPECT_TRUE (documents().findChildFiles (juce::File::findFiles, true, "*.png").isEmpty());

    ASSERT_TRUE (sendCloseRequest (windowId));
    ASSERT_TRUE (app.waitForProcessToFinish (10000)) << "closing the window did not quit";
    EXPECT_EQ (app.getExitCode(), 0u);
}
