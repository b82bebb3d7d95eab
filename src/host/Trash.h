#pragma once

#include <juce_core/juce_core.h>

/** Moves files and folders to the user's trash.

    On Linux this follows the freedesktop.org trash layout, so that the desktop's
    file manager shows what was moved and can put it back: the item goes to
    "files/" of the home trash under a name that is free there, and a
    ".trashinfo" of the same name in "info/" records its original path and the
    deletion date. The trash and its two folders are made when missing, as on
    a fresh account. A move across file systems copies the item and then
    deletes the original.

    The framework's own File::moveToTrash is not used on Linux: it needs a
    trash folder that already exists, writes no .trashinfo and cannot cross
    file systems. Elsewhere the platform's trash is used through it.
*/
class Trash
{
public:
    Trash() = delete;

    /** Moves the file or folder (a symbolic link itself, not its target) to
        the user's trash. Returns false, leaving the item where it was, when it
        does not exist or cannot be moved. */
    static bool moveToTrash (const juce::File& item);

    /** $XDG_DATA_HOME/Trash, or ~/.local/share/Trash when XDG_DATA_HOME is
        unset, empty or not an absolute path. */
    static juce::File getHomeTrashFolder();

    /** Moves the item into the given trash folder, laid out as the home trash. */
    static bool moveToTrash (const juce::File& item, const juce::File& trashFolder);

    /** A path as the .trashinfo's "Path" key holds it: UTF-8, every byte other
        than an unreserved URI character or "/" written as %XX. */
    static juce::String escapePath (const juce::String& path);
};
