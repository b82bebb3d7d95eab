#pragma once

#include <juce_events/juce_events.h>

#include "host/FileStamp.h"

#include <functional>
#include <map>

/** Polls the host's setup files once a second and calls onSetupChanged while
    any of them differs from the state stored for it.

    The stored state of a file is the one the document has taken in: what an
    import or a takeover read, or what stood when the file was first watched.
    It is compared by modification time to the nanosecond, size and file
    identity, so a rewrite within the same second, or a new file renamed into
    place, counts. A file that goes missing does not count (the host may be
    about to write it again); one that appears where none was does.

    Nothing but a read moves the stored state on: a change that arrives while
    the callback cannot act on it (the document is being replaced, a dialog
    or a chooser is up, the callback itself is still running) keeps counting
    until it has been read, and so does one the callback passes over. A read
    moves on the files that no reader looks at as well. */
class OutputSetupWatcher : private juce::Timer
{
public:
    OutputSetupWatcher() = default;
    ~OutputSetupWatcher() override;

    /** Watches these files from now on and (re)starts the 1000 ms period.
        Each file takes the state in read that has its path (the earliest, when
        several do: that is the state the reader may have seen). A file
        without one is stored as it is now, except when nothing was read at
        all: then a file watched before keeps the state stored for it. Files
        not given are forgotten. */
    void watchFiles (const juce::Array<juce::File>& files, const juce::Array<FileStamp>& read = {});

    std::function<void()> onSetupChanged;
    std::map<juce::File, FileStamp> watchedFiles;

    /** Whether the watcher is ticking. */
    bool isWatching() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;

    static bool hasChanged (const FileStamp& stored, const FileStamp& now);

    // The callback may open the host chooser, whose modal loop keeps
    // delivering our ticks: those are held back so choosers never stack.
    bool callbackRunning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputSetupWatcher)
};
