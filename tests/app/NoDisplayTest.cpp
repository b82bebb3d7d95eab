// Started where there is no display, the app and scripts/run say so and end
// at once, before they read, write or build anything.
#include <gtest/gtest.h>

#include "TestSupport.h"

using namespace kintra::test;

namespace
{
struct Ended
{
    bool finished = false;
    juce::uint32 exitCode = 0;
    juce::String output;
};

/** Runs the command with the display variables as given (DISPLAY unset when
    display is empty) and a HOME of its own; ends it if it takes too long. */
Ended runWithout (juce::StringArray command, const juce::String& display, const juce::File& home)
{
    juce::StringArray args { "env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "HOME=" + home.getFullPathName() };

    if (display.isNotEmpty())
        args.add ("DISPLAY=" + display);

    args.addArray (command);

    juce::ChildProcess process;
    Ended ended;

    if (! process.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return ended;

    ended.output = process.readAllProcessOutput();
    ended.finished = process.waitForProcessToFinish (60000);

    if (! ended.finished)
        process.kill();
    else
        ended.exitCode = process.getExitCode();

    return ended;
}
} // namespace

TEST (NoDisplay, TheAppSaysSoAndEndsBeforeTouchingTheHomeFolder)
{
    // No DISPLAY at all, and one that names no running X server.
    for (const juce::String display : { "", ":64999" })
    {
        const auto appHome = home().getChildFile ("app-home");
        ASSERT_TRUE (appHome.createDirectory());

        const auto ended = runWithout ({ KINTRA_APP_PATH }, display, appHome);

        ASSERT_TRUE (ended.finished) << "DISPLAY=" << display << ": still running";
        EXPECT_EQ (ended.exitCode, 1u) << "DISPLAY=" << display << "\n" << ended.output;
        EXPECT_TRUE (ended.output.contains ("Kintra needs a display")) << ended.output;

        // Nothing at all, hidden folders (~/.cache, ~/.config) included.
        juce::StringArray left;
        for (const auto& f : appHome.findChildFiles (juce::File::findFilesAndDirectories, true, "*"))
            left.add (f.getRelativePathFrom (appHome));

        EXPECT_TRUE (left.isEmpty()) << "DISPLAY=" << display << " left: " << left.joinIntoString (", ");

        appHome.deleteRecursively();
    }
}

TEST (NoDisplay, RunScriptSaysSoBeforeInstallingOrBuilding)
{
    // A build folder of its own that does not exist yet: a build would make it.
    const auto buildFolder = home().getChildFile ("cold-build");

    const auto ended = runWithout ({ "KINTRA_BUILD=" + buildFolder.getFullPathName(), "bash",
                                     juce::String (KINTRA_SOURCE_DIR) + "/scripts/run" },
                                   {}, home());

    ASSERT_TRUE (ended.finished) << "scripts/run did not end by itself";
    EXPECT_EQ (ended.exitCode, 1u) << ended.output;
    EXPECT_TRUE (ended.output.contains ("needs a display")) << ended.output;
    EXPECT_TRUE (ended.output.contains ("DISPLAY is not set")) << ended.output;
    EXPECT_FALSE (buildFolder.exists()) << "it started building";
    EXPECT_FALSE (ended.output.contains ("Installing")) << ended.output;
}
