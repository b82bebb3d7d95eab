#pragma once

// The stand-in for the desktop's file chooser that the tests answer through.

#include "TestSupport.h"

namespace kintra::test
{
//==============================================================================
/** Puts the stand-in zenity (tests/tools/zenity) first on PATH for its
    lifetime, so that the framework's native chooser runs it, and takes it off
    again afterwards, with the working folder the chooser changed. Every
    chooser cancels until told what to answer. */
class StandInChooser
{
public:
    StandInChooser()
    {
        environment.prependToPath (KINTRA_TEST_TOOLS_DIR);
        environment.set ("KINTRA_ZENITY_LOG", log.getFullPathName());
        environment.unset ("KINTRA_ZENITY_REPLY");
        environment.unset ("KINTRA_ZENITY_REPLY_FILE");
        environment.unset ("KINTRA_ZENITY_PWD_LOG");
        environment.unset ("KINTRA_ZENITY_HOLD_FILE");
    }

    ~StandInChooser()
    {
        // The framework's chooser moves the process into the folder it starts
        // in and leaves it there: a test's home, which goes when the test ends.
        workingFolder.setAsCurrentWorkingDirectory();
        log.deleteFile();
    }

    /** The path the next choosers answer with; an empty one cancels. */
    void answer (const juce::String& chosenPath)
    {
        if (chosenPath.isEmpty())
            environment.unset ("KINTRA_ZENITY_REPLY");
        else
            environment.set ("KINTRA_ZENITY_REPLY", chosenPath);
    }

    /** Choosers answer with the path the file holds when they open (missing
        or empty: a cancel), which also reaches an application the test
        starts after this call. */
    void answerFrom (const juce::File& replyFile) { environment.set ("KINTRA_ZENITY_REPLY_FILE", replyFile.getFullPathName()); }

    /** Choosers stay open while the file exists (a minute at most), which
        also reaches an application the test starts after this call. */
    void holdWhileExists (const juce::File& holdFile) { environment.set ("KINTRA_ZENITY_HOLD_FILE", holdFile.getFullPathName()); }

    /** The arguments of every chooser so far, one a line, each call ended by "--". */
    juce::StringArray calls() const { return juce::StringArray::fromLines (log.loadFileAsString()); }

    /** How many choosers have opened. */
    int count() const
    {
        int n = 0;

        for (const auto& line : calls())
            n += line == "--" ? 1 : 0;

        return n;
    }

private:
    ScopedEnvironment environment;
    juce::File workingFolder { juce::File::getCurrentWorkingDirectory() };
    // In the test's own home: a free name in the shared temporary folder may
    // be picked by a test running in parallel too, and their calls would mix.
    juce::File log { home().getNonexistentChildFile (".zenity-calls", ".log") };

    JUCE_DECLARE_NON_COPYABLE (StandInChooser)
};
} // namespace kintra::test
