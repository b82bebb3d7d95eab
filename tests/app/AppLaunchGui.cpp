// The real application binary, started the way a user starts it, under the
// test's X display and the test's own HOME.
#include <gtest/gtest.h>

#include "AppDriver.h"
#include "LargeSetup.h"
#include "TestSupport.h"
#include "app/KintraApplication.h"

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
    EXPECT_FALSE (app.moreThanOneInstanceAllowed());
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

TEST (AppLaunchGui, CloseRequestWhileALargeSetupIsTakenOverEndsTheApp)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    // The host's own settings hold a setup of 10,000 slices (no preset).
    const auto setup = documents().getChildFile ("Resolume Arena/Preferences/AdvancedOutput.xml");
    writeFile (setup, makeLargeSetup (10000));

    prepareDisplay();
    juce::ChildProcess app;
    ASSERT_TRUE (app.start (juce::String (KINTRA_APP_PATH), 0));

    juce::StringArray windows;
    ASSERT_TRUE (waitFor ([&] { windows = findWindows ("^Kintra$"); return ! windows.isEmpty() || ! app.isRunning(); }, 60000))
        << "no window titled Kintra appeared";
    ASSERT_TRUE (app.isRunning()) << "Kintra handed over to another instance: one holds the machine-wide lock";
    ASSERT_TRUE (waitFor ([] { return newDocFile().loadFileAsString().contains ("uniqueId=\"1670085959999\""); }, 20000))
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
