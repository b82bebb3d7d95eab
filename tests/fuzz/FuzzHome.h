// A folder of its own for each fuzzing process, in memory where there is
// /dev/shm: the targets write files at every input.
#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <unistd.h>

namespace kintra::fuzz
{
inline juce::File ownFolder (const juce::String& name)
{
    auto base = juce::File ("/dev/shm").isDirectory() ? juce::File ("/dev/shm")
                                                      : juce::File::getSpecialLocation (juce::File::tempDirectory);
    static juce::File folder; // one per process, removed when it ends
    folder = base.getChildFile ("kintra-" + name + "-fuzz-" + juce::String (::getpid()));
    folder.createDirectory();
    std::atexit ([] { folder.deleteRecursively(); });
    return folder;
}

/** Makes the folder the process's HOME, so that the document store and the
    achievements find their files there. */
inline juce::File ownHome (const juce::String& name)
{
    const auto home = ownFolder (name);
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    return home;
}

/** Stops the run with the input kept as a finding. */
[[noreturn]] inline void finding (const char* what)
{
    std::fprintf (stderr, "FINDING: %s\n", what);
    std::abort();
}
} // namespace kintra::fuzz
