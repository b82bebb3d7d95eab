#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <map>

/** Polls the modification times of the host's setup files once a second and
    calls onSetupChanged while any of them is newer than when watching began.

    The stored times stay until the next watchFiles, so a change that is not
    taken over keeps firing every second. */
class OutputSetupWatcher : private juce::Timer
{
public:
    OutputSetupWatcher() = default;
    ~OutputSetupWatcher() override;

    /** Forgets all files, stores each given one with its current modification
        time (0 when missing or unnamed) and (re)starts the 1000 ms period. */
    void watchFiles (const juce::Array<juce::File>& files);

    std::function<void()> onSetupChanged;
    std::map<juce::File, juce::Time> watchedFiles;

    /** Whether the watcher is ticking. */
    bool isWatching() const noexcept { return isTimerRunning(); }

private:
    void timerCallback() override;

    static juce::Time modificationTimeOf (const juce::File& file);

    // The callback may open the host chooser, whose modal loop keeps
    // delivering our ticks: those are held back so choosers never stack.
    bool callbackRunning = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputSetupWatcher)
};
