#include "host/OutputSetupWatcher.h"

OutputSetupWatcher::~OutputSetupWatcher()
{
    stopTimer();
}

juce::Time OutputSetupWatcher::modificationTimeOf (const juce::File& file)
{
    if (file == juce::File() || ! file.exists())
        return juce::Time (0);

    return file.getLastModificationTime();
}

void OutputSetupWatcher::watchFiles (const juce::Array<juce::File>& files)
{
    watchedFiles.clear();

    for (const auto& file : files)
        watchedFiles[file] = modificationTimeOf (file);

    startTimer (1000);
}

void OutputSetupWatcher::timerCallback()
{
    if (callbackRunning)
        return;

    bool changed = false;

    for (const auto& [file, stored] : watchedFiles)
        if (modificationTimeOf (file) > stored)
            changed = true;

    if (changed && onSetupChanged != nullptr)
    {
        const juce::ScopedValueSetter<bool> guard (callbackRunning, true);
        onSetupChanged();
    }
}
