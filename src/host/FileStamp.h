#pragma once

#include <juce_core/juce_core.h>

/** What tells one state of a file from another without reading it: its
    path, modification time (to the file system's finest grain), size and
    file identity. A host that rewrites its setup within one second, or
    replaces it by a new file, gives a new stamp. A missing file has the
    stamp of "nothing" for its path. */
struct FileStamp
{
    juce::String path;
    juce::int64 modifiedNs = 0;
    juce::int64 size = -1;
    juce::uint64 identity = 0;

    static FileStamp of (const juce::File& file);

    /** Whether something stood at the path when the stamp was taken. */
    bool exists() const noexcept { return size >= 0; }

    bool operator== (const FileStamp& other) const noexcept
    {
        return path == other.path && modifiedNs == other.modifiedNs && size == other.size
               && identity == other.identity;
    }

    bool operator!= (const FileStamp& other) const noexcept { return ! operator== (other); }
};
