// The real application binary, started the way a user starts it, under the
// test's X display and the test's own HOME.
#include <gtest/gtest.h>

#include "AppDriver.h"
#include "LedWall.h"
#include "TestSupport.h"
#include "app/KintraApplication.h"

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kintra::test;

namespace
{
juce::File appFolder() { return documents().getChildFile ("Kintra"); }
juce::File prefFile() { return appFolder().getChildFile ("preferences/preferences.xml"); }
juce::File newDocFile() { return appFolder().getChildFile ("NewKintraDocument.xml"); }

/** Processor time (user and system) a process has used, in clock ticks. */
juce::int64 cpuTicks (const juce::String& pid)
{
    const auto stat = juce::File ("/proc/" + pid + "/stat").loadFileAsString();
    juce::StringArray fields;
    fields.addTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
    fields.removeEmptyStrings();
    // After the name: state is field 0, utime field 11, stime field 12.
    return fields[11].getLargeIntValue() + fields[12].getLargeIntValue();
}

/** Whether the process keeps a processor busy over the next 100 ms. */
bool isBusy (const juce::String& pid)
{
    const auto before = cpuTicks (pid);
    juce::Thread::sleep (100);
    return cpuTicks (pid) - before >= 6;
}
} // namespace

TEST (AppLaunchGui, NameVersionAndInstancePolicy)
{
    KintraApplication app;
    EXPECT_EQ (app.getApplicationName(), "Kintra");
    EXPECT_EQ (app.getApplicationVersion(), "3.2.0");
    // The framework's lock is machine-wide here: the app keeps one per user itself.
    EXPECT_TRUE (app.moreThanOneInstanceAllowed());
}

TEST (AppLaunchGui, StartsWritesOneInstanceAndQuitsOnClose)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    prepareDisplay();
    juce::ChildProcess app;
    ASSERT_TRUE (app.start (juce::String (KINTRA_APP_PATH), 0));

    juce::StringArray windows;
    ASSERT_TRUE (waitFor ([&] { windows = findWindows ("^Kintra$"); return ! windows.isEmpty(); }, 20000))
        << "no window titled Kintra appeared";
    EXPECT_EQ (windows.size(), 1);

    // The files appear at once; the document is written about a second later.
    ASSERT_TRUE (waitFor ([] { return newDocFile().getSize() > 0; }, 5000));
    EXPECT_TRUE (newDocFile().loadFileAsString().contains ("<Kintra version=\"3.2.0\""));
    const auto prefs = prefFile().loadFileAsString();
    EXPECT_TRUE (prefs.contains ("fullpathname=\"" + newDocFile().getFullPathName() + "\""));
    EXPECT_TRUE (prefs.contains ("<app version=\"3.2.0.d\"/>"));

    saveScreenshot ("app-first-start");

    // A second start hands over to the running instance and exits.
    const auto docTime = newDocFile().getLastModificationTime();
    const auto prefTime = prefFile().getLastModificationTime();
    juce::Thread::sleep (1100); // so that a rewrite would show in the modification times

    juce::ChildProcess second;
    ASSERT_TRUE (second.start (juce::String (KINTRA_APP_PATH), 0));
    EXPECT_TRUE (second.waitForProcessToFinish (10000)) << "the second instance did not exit";
    juce::Thread::sleep (1500);
    EXPECT_EQ (findWindows ("^Kintra$").size(), 1);
    EXPECT_EQ (newDocFile().getLastModificationTime(), docTime);
    EXPECT_EQ (prefFile().getLastModificationTime(), prefTime);

    ASSERT_TRUE (sendCloseRequest (windows[0]));
    ASSERT_TRUE (app.waitForProcessToFinish (10000)) << "closing the window did not quit";
    EXPECT_EQ (app.getExitCode(), 0u);
}

namespace
{
/** The app as a child process whose id we know, so that it can be sent
    signals; killed if a failed test leaves it running. */
class AppProcess
{
public:
    AppProcess()
    {
        const char* argv[] { KINTRA_APP_PATH, nullptr };
        if (::posix_spawn (&pid, KINTRA_APP_PATH, nullptr, nullptr, const_cast<char**> (argv), environ) != 0)
            pid = -1;
    }

    ~AppProcess()
    {
        if (pid > 0 && ! ended)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    bool started() const { return pid > 0; }
    void signal (int number) { ::kill (pid, number); }

    /** Whether it ended, with exit code 0, within the time. */
    bool endsWithin (int timeoutMs)
    {
        waitFor ([this] { return ::waitpid (pid, &status, WNOHANG) == pid; }, timeoutMs);
        ended = ::kill (pid, 0) != 0;
        return ended && WIFEXITED (status) && WEXITSTATUS (status) == 0;
    }

    /** Starts the app in the current HOME and waits for its main window. */
    juce::String findWindow()
    {
        juce::StringArray windows;
        waitFor ([&] { windows = findWindows ("^Kintra$"); return ! windows.isEmpty(); }, 20000);
        return windows[0];
    }

private:
    pid_t pid = -1;
    int status = -1;
    bool ended = false;
};
} // namespace

TEST (AppLaunchGui, AnEndRequestedWhileTheWriteIsArmedStillWritesTheDocument)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    prepareDisplay();

    // At start the controller sets the first step, which arms the write of the
    // new document for a second later: ending the app within that second used
    // to leave the file empty.
    for (const juce::String how : { "close request", "SIGTERM" })
    {
        bool armedWhenEnded = false;

        for (int attempt = 0; attempt < 3 && ! armedWhenEnded; ++attempt)
        {
            TemporaryHome fresh;
            AppProcess app;
            const auto window = app.findWindow();
            ASSERT_TRUE (window.isNotEmpty()) << how;

            // A loaded machine may have found the window too late to tell.
            armedWhenEnded = newDocFile().existsAsFile() && newDocFile().getSize() == 0;

            if (how == "SIGTERM")
                app.signal (SIGTERM);
            else
                ASSERT_TRUE (sendCloseRequest (window));

            ASSERT_TRUE (app.endsWithin (10000)) << how << ": the app did not end in order";
            EXPECT_TRUE (newDocFile().loadFileAsString().contains ("<Kintra version=\"3.2.0\"")) << how;
            EXPECT_TRUE (prefFile().loadFileAsString().contains (newDocFile().getFullPathName())) << how;
            EXPECT_TRUE (writerTemporaryFiles (appFolder()).isEmpty()) << how;
        }

        EXPECT_TRUE (armedWhenEnded) << how << ": never ended while the write was still armed";
    }
}

TEST (AppLaunchGui, OneInstancePerHomeFolderNotPerMachine)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    prepareDisplay();
    AppProcess first;
    ASSERT_TRUE (first.findWindow().isNotEmpty());

    TemporaryHome otherUser;
    AppProcess second;
    ASSERT_TRUE (waitFor ([] { return findWindows ("^Kintra$").size() == 2; }, 20000))
        << "a second home folder could not start its own instance";
    EXPECT_TRUE (newDocFile().existsAsFile()) << "the second instance works in its own home";

    // Within one home folder, one instance.
    AppProcess again;
    EXPECT_TRUE (again.endsWithin (10000)) << "a second start in the same home did not hand over";
    juce::Thread::sleep (500);
    EXPECT_EQ (findWindows ("^Kintra$").size(), 2);

    second.signal (SIGTERM);
    first.signal (SIGTERM);
    EXPECT_TRUE (second.endsWithin (10000));
    EXPECT_TRUE (first.endsWithin (10000));
}

TEST (AppLaunchGui, OnlyTheHostChooserShowsBeforeTheMainWindow)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    prepareDisplay();
    // Two hosts installed: the chooser asks which one to import from.
    documents().getChildFile ("Resolume Arena").createDirectory();
    documents().getChildFile ("Resolume Arena 6").createDirectory();

    AppProcess app;
    ASSERT_TRUE (app.started());

    // The chooser is a window without a title; it waits for an answer.
    const auto visibleWindows = [] { return findWindows (".*"); };
    const auto before = visibleWindows().size();
    ASSERT_TRUE (waitFor ([&] { return visibleWindows().size() > before; }, 20000)) << "no chooser showed";
    juce::Thread::sleep (1000);
    saveScreenshot ("app-start-chooser-alone");

    juce::StringArray shown;
    for (const auto& id : visibleWindows())
        shown.add (runCommand ({ "xdotool", "getwindowname", id }).trim());

    EXPECT_FALSE (shown.contains ("Kintra")) << "a window of ours showed beside the chooser";
    EXPECT_TRUE (findWindows ("^Kintra$").isEmpty());

    app.signal (SIGTERM);
    EXPECT_TRUE (app.endsWithin (10000)) << "the chooser kept the app from ending";
}

TEST (AppLaunchGui, AnEndWhileTheHostChooserAsksImportsNothingAndTheNextStartAsksAgain)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    prepareDisplay();
    // Both hosts hold a setup, so either would import slices.
    const auto setup = layLedWallSetup (8);
    const auto host6Setup = documents().getChildFile ("Resolume Arena 6/Preferences/AdvancedOutput.xml");
    ASSERT_TRUE (host6Setup.getParentDirectory().createDirectory() && setup.copyFileTo (host6Setup));

    for (const juce::String start : { "first start", "next start" })
    {
        AppProcess app;
        ASSERT_TRUE (app.started()) << start;

        juce::StringArray chooser;
        ASSERT_TRUE (waitFor ([&] { chooser = windowsOfSize (800, 450); return ! chooser.isEmpty(); }, 20000))
            << start << ": no chooser asked";

        // A close request has nothing to close: the chooser asks on.
        ASSERT_TRUE (sendCloseRequest (chooser[0]));
        juce::Thread::sleep (1500);
        EXPECT_EQ (windowsOfSize (800, 450), chooser) << start << ": only the chooser, and still there";
        EXPECT_TRUE (findWindows ("^Kintra$").isEmpty()) << start << ": the start went on without a choice";

        app.signal (SIGTERM);
        ASSERT_TRUE (app.endsWithin (10000)) << start << ": the chooser kept the app from ending";

        // Ended without a click: nothing imported, no steps made for it.
        const auto written = juce::XmlDocument::parse (newDocFile());
        ASSERT_NE (written, nullptr) << start << ": " << newDocFile().loadFileAsString();
        const auto document = juce::ValueTree::fromXml (*written);
        const auto screens = document.getChildWithName (DataIdentifiers::Screens);
        EXPECT_EQ (screens.getNumChildren(), 0) << start << ": " << written->toString();
        EXPECT_FALSE (screens.hasProperty ("assFile")) << start;
        EXPECT_EQ (document.getChildWithName (DataIdentifiers::Sequences).getNumChildren(), 0) << start;
    }
}

TEST (AppLaunchGui, CloseRequestWhileALargeSetupIsTakenOverEndsTheApp)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    // The host's own settings hold a setup of 10,000 slices (no preset).
    const auto setup = layLedWallSetup (10000);

    prepareDisplay();
    juce::ChildProcess app;
    ASSERT_TRUE (app.start (juce::String (KINTRA_APP_PATH), 0));

    juce::StringArray windows;
    ASSERT_TRUE (waitFor ([&] { windows = findWindows ("^Kintra$"); return ! windows.isEmpty() || ! app.isRunning(); }, 60000))
        << "no window titled Kintra appeared";
    ASSERT_TRUE (app.isRunning()) << "Kintra handed over to another instance in this home";
    ASSERT_TRUE (waitFor ([] { return newDocFile().loadFileAsString().contains ("uniqueId=\"" + juce::String (ledWallFirstSliceId + 9999) + "\""); }, 20000))
        << "the setup was not imported";

    // The main window, shown once the import is done (not a window that
    // may have been mapped while it ran).
    juce::Thread::sleep (500);
    windows = findWindows ("^Kintra$");
    ASSERT_EQ (windows.size(), 1);

    // The host saves the setup again. The close request is sent while the
    // app is busy taking it over: the X library then reads the request off
    // the connection during the repaint that follows, where the loop's poll
    // of the connection no longer sees it.
    const auto appId = runCommand ({ "pgrep", "-x", "-P", juce::String (::getpid()), "Kintra" }).trim();
    ASSERT_TRUE (appId.isNotEmpty());
    setup.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (2));
    EXPECT_TRUE (waitFor ([&] { return isBusy (appId); }, 5000)) << "the takeover was not seen";
    ASSERT_TRUE (sendCloseRequest (windows[0]));

    EXPECT_TRUE (app.waitForProcessToFinish (30000)) << "the close request was lost";

    if (app.isRunning())
        app.kill();
    else
        EXPECT_EQ (app.getExitCode(), 0u);
}
