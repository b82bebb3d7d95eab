// The real application binary, started the way a user starts it, under the
// test's X display and the test's own HOME.
#include <gtest/gtest.h>

#include "AppDriver.h"
#include "TestSupport.h"
#include "app/KintraApplication.h"

using namespace kintra::test;

namespace
{
juce::File appFolder() { return documents().getChildFile ("Kintra"); }
juce::File prefFile() { return appFolder().getChildFile ("preferences/preferences.xml"); }
juce::File newDocFile() { return appFolder().getChildFile ("NewKintraDocument.xml"); }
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
