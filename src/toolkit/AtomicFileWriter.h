#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** Replaces a file's content as a whole, and cleans up after writes that
    were cut short.

    The bytes go into a temporary file beside the target, are forced to disk,
    and that file is then renamed over the target: a write cut short (the
    process killed, the power gone) never leaves half a file in the target's
    place.

    The temporary file's name is one a person would not choose, and that no
    other program's files share:

        "." + the target's name + ".kintra-write-" + 16 lowercase hexadecimal digits + ".tmp"

    (the target's name cut to its first 48 characters, so that a long one
    still leaves room). It is hidden and does not end in the target's
    extension, so a chooser that lists "*.xml" never offers it. It is created
    only where nothing of that name exists (never through a link), and it is
    locked (flock) from before its first byte until it has replaced the
    target or been removed again. A file of that form whose lock anyone can
    take is therefore the leftover of a write whose process ended before it
    was done; one that is locked is being written right now, by this process
    or another (a second instance with another home folder may write to the
    same folder). Where the file system cannot lock at all, the file is
    written unlocked, and no cleanup there can lock and so remove it.

    POSIX only; every function may be called on any thread.
*/
class AtomicFileWriter
{
public:
    /** Writes the bytes to the target through a temporary file as described
        above. False when anything failed; the target is then as it was, and
        the temporary file is gone. */
    static bool replace (const juce::File& target, const void* data, size_t size);

    /** Whether a temporary file for the target can be made beside it right
        now, which replace needs: it is made, and removed again. */
    static bool canReplace (const juce::File& target);

    /** Whether the name is exactly of the form above. */
    static bool isTemporaryName (const juce::String& fileName);

    /** Removes from the folder (not its subfolders) the leftovers of writes
        cut short: only plain files (never a link, a folder or a pipe) named
        exactly as above, owned by this user, with no other name, and whose
        lock is free. Each is removed while this holds its lock, and only
        when the name still leads to the file that was locked. Anything else
        of a similar name stays, whatever it holds. Returns how many were
        removed. */
    static int removeLeftovers (const juce::File& folder);

private:
    AtomicFileWriter() = delete;
};
