#pragma once

#include <juce_core/juce_core.h>

#include <sys/inotify.h>
#include <unistd.h>

namespace kintra::test
{
/** The names of the files that took their place in the watched folders, in
    the order they did so. Our writes go through a temporary file that is
    renamed over its target at the end, so this is the order in which whole
    files landed, as another process (a plug-in) could have seen them.
*/
class FileLandings
{
public:
    /** Other events (IN_CREATE, say) give the names of other happenings. */
    explicit FileLandings (const juce::Array<juce::File>& folders, uint32_t events = IN_MOVED_TO)
        : descriptor (::inotify_init1 (IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const auto& folder : folders)
            watching = ::inotify_add_watch (descriptor, folder.getFullPathName().toRawUTF8(), events) >= 0 && watching;
    }

    ~FileLandings()
    {
        if (descriptor >= 0)
            ::close (descriptor);
    }

    /** Every name that landed so far, separated by blanks. */
    juce::String names()
    {
        alignas (inotify_event) char buffer[8192];

        for (;;)
        {
            const auto length = ::read (descriptor, buffer, sizeof (buffer));

            if (length <= 0)
                break;

            for (auto* at = buffer; at < buffer + length;)
            {
                const auto* event = reinterpret_cast<const inotify_event*> (at);
                if (event->len > 0)
                    landed.add (event->name);
                at += sizeof (inotify_event) + event->len;
            }
        }

        return landed.joinIntoString (" ");
    }

    bool watching = true;

private:
    int descriptor;
    juce::StringArray landed;

    JUCE_DECLARE_NON_COPYABLE (FileLandings)
};
} // namespace kintra::test
