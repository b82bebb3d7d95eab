#pragma once

// For a test that needs process-wide state which the framework settles at its
// first use and then keeps for good. The one met so far: whether a desktop
// file chooser (zenity or kdialog) is installed, asked once per process, so
// that a test run after one that had the stand-in zenity on PATH is told
// "installed" whatever PATH says by then. Such a test runs again, alone, in a
// new process of this test program, and its outcome is reported here.

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace kintra::test
{
/** True inside the process that runInFreshProcess started. */
inline bool inFreshProcess()
{
    return std::getenv ("KINTRA_TEST_IN_FRESH_PROCESS") != nullptr;
}

/** Runs the current test alone in a new process of this test program and
    reports its outcome as this test's: passed, failed with its output, or
    skipped. */
inline void runInFreshProcess()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto name = juce::String (info->test_suite_name()) + "." + info->name();
    // Not the framework's currentExecutableFile: it resolves a relative start
    // path against the current folder, which a test may have changed.
    const auto self = juce::File ("/proc/self/exe").getLinkedTarget();

    juce::ChildProcess child;
    ASSERT_TRUE (child.start ({ "env", "KINTRA_TEST_IN_FRESH_PROCESS=1", self.getFullPathName(), "--gtest_filter=" + name },
                              juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));

    // Read to the end of its output, which comes when it ends.
    const auto output = child.readAllProcessOutput();
    ASSERT_TRUE (child.waitForProcessToFinish (30000)) << output;

    if (output.contains ("[  SKIPPED ] " + name))
        GTEST_SKIP() << "in a new process:\n" << output;

    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[       OK ] " + name)) << output;
}
} // namespace kintra::test
