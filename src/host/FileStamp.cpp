/*
 * Builds a file's stamp from one stat call on its full path; an empty path or a failed stat keeps
 * the defaults, so size stays -1 and exists() is false.
 */
#include "host/FileStamp.h"

#include <sys/stat.h>

FileStamp FileStamp::of (const juce::File& file)
{
    FileStamp stamp;
    stamp.path = file.getFullPathName();

    struct stat info {};

    if (stamp.path.isEmpty() || ::stat (stamp.path.toRawUTF8(), &info) != 0)
        return stamp;

   #if JUCE_MAC || JUCE_IOS
    const auto& modified = info.st_mtimespec;
   #else
    const auto& modified = info.st_mtim;
   #endif

    // Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005.
    stamp.modifiedNs = (juce::int64) modified.tv_sec * 1000000000 + (juce::int64) modified.tv_nsec;
    stamp.size = (juce::int64) info.st_size;
    stamp.identity = ((juce::uint64) info.st_dev << 32) ^ (juce::uint64) info.st_ino;
    return stamp;
}
