#include "host/OutputSetupWatcher.h"

#include <algorithm>

OutputSetupWatcher::~OutputSetupWatcher()
{
    stopTimer();
}

void OutputSetupWatcher::watchFiles (const juce::Array<juce::File>& files, const juce::Array<FileStamp>& read)
{
    std::map<juce::File, FileStamp> armed;

    for (const auto& file : files)
    {
        const auto path = file.getFullPathName();
        const auto* taken = std::find_if (read.begin(), read.end(), [&path] (const auto& s) { return s.path == path; });

        // Only while nothing was read does a file keep its stored state: after
        // a read, a file no reader looks at (the settings three folders above
        // a setup that is the settings itself) would otherwise count its
        // change again at every tick, and each tick would take the host over.
        if (taken != read.end())
            armed[file] = *taken;
        else if (const auto before = watchedFiles.find (file); before != watchedFiles.end() && read.isEmpty())
            armed[file] = before->second;
        else
            armed[file] = FileStamp::of (file);
    }

    watchedFiles = std::move (armed);
    startTimer (1000);
}

bool OutputSetupWatcher::hasChanged (const FileStamp& stored, const FileStamp& now)
{
    return now.exists() && now != stored;
}

void OutputSetupWatcher::timerCallback()
{
    if (callbackRunning)
        return;

    bool changed = false;

    for (const auto& [file, stored] : watchedFiles)
        if (hasChanged (stored, FileStamp::of (file)))
            changed = true;

    if (changed && onSetupChanged != nullptr)
    {
        const juce::ScopedValueSetter<bool> guard (callbackRunning, true);
        onSetupChanged();
    }
}
