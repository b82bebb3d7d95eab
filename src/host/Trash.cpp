#include "host/Trash.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

bool existsWithoutFollowing (const juce::File& file)
{
    struct stat info;
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}

/** The trash keeps its folders private to the user. */
bool makePrivateFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;

    if (! folder.getParentDirectory().createDirectory())
        return false;

    return ::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || folder.isDirectory();
}

/** "name.ext", then "name 2.ext", "name 3.ext" ... */
juce::String candidateName (const juce::String& fileName, int attempt)
{
    if (attempt == 1)
        return fileName;

    const auto dot = fileName.lastIndexOfChar ('.');
    const auto suffix = " " + juce::String (attempt);

    if (dot <= 0)
        return fileName + suffix;

    return fileName.substring (0, dot) + suffix + fileName.substring (dot);
}

bool writeAll (int fd, const juce::String& text)
{
    const auto* data = text.toRawUTF8();
    auto remaining = text.getNumBytesAsUTF8();

    while (remaining > 0)
    {
        const auto written = ::write (fd, data, remaining);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        data += written;
        remaining -= static_cast<size_t> (written);
    }

    return true;
}

/** Claims a name that is free in both "files/" and "info/" by creating its
    .trashinfo exclusively, as the layout asks, so that two programs trashing
    at once never take the same name. Returns the name, or empty on failure. */
juce::String reserveName (const juce::File& trashFolder, const juce::String& fileName,
                          const juce::String& infoText)
{
    const auto files = trashFolder.getChildFile ("files");
    const auto info = trashFolder.getChildFile ("info");

    for (int attempt = 1; attempt <= 10000; ++attempt)
    {
        const auto name = candidateName (fileName, attempt);
        const auto infoFile = info.getChildFile (name + ".trashinfo");
        const auto fd = ::open (infoFile.getFullPathName().toRawUTF8(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);

        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;

            return {};
        }

        // A leftover in files/ without its .trashinfo still owns the name.
        const bool taken = existsWithoutFollowing (files.getChildFile (name));
        const bool written = ! taken && writeAll (fd, infoText);
        ::close (fd);

        if (written)
            return name;

        infoFile.deleteFile();

        if (! taken)
            return {};
    }

    return {};
}

/** A rename cannot cross file systems: copy the item into the trash, then
    delete the original. */
bool copyAcrossAndDelete (const juce::File& item, const juce::File& destination)
{
    // Without the right to remove the original there is no point copying it.
    if (::access (item.getParentDirectory().getFullPathName().toRawUTF8(), W_OK | X_OK) != 0)
        return false;

    const fs::path from (item.getFullPathName().toStdString());
    const fs::path to (destination.getFullPathName().toStdString());
    std::error_code error;

    fs::copy (from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);

    if (error)
    {
        std::error_code ignored;
        fs::remove_all (to, ignored);
        return false;
    }

    // When only part of the original can be removed, the whole copy stays in
    // the trash with its .trashinfo, so nothing is lost; the caller sees the
    // failure and may trash what is left.
    fs::remove_all (from, error);
    return ! error;
}
} // namespace

//==============================================================================
bool Trash::moveToTrash (const juce::File& item)
{
   #if JUCE_LINUX || JUCE_BSD
    return moveToTrash (item, getHomeTrashFolder());
   #else
    return item.moveToTrash();
   #endif
}

juce::File Trash::getHomeTrashFolder()
{
    if (const auto* dataHome = std::getenv ("XDG_DATA_HOME"))
        if (juce::File::isAbsolutePath (dataHome))
            return juce::File (juce::String::fromUTF8 (dataHome)).getChildFile ("Trash");

    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".local/share/Trash");
}

bool Trash::moveToTrash (const juce::File& item, const juce::File& trashFolder)
{
    if (! existsWithoutFollowing (item))
        return false;

    const auto files = trashFolder.getChildFile ("files");
    const auto info = trashFolder.getChildFile ("info");

    if (! (makePrivateFolder (trashFolder) && makePrivateFolder (files) && makePrivateFolder (info)))
        return false;

    const auto infoText = "[Trash Info]\nPath=" + escapePath (item.getFullPathName())
                          + "\nDeletionDate=" + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S")
                          + "\n";

    const auto name = reserveName (trashFolder, item.getFileName(), infoText);

    if (name.isEmpty())
        return false;

    const auto destination = files.getChildFile (name);

    if (::rename (item.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) == 0)
        return true;

    if (errno == EXDEV && copyAcrossAndDelete (item, destination))
        return true;

    // Keep the .trashinfo only where a copy of the item went into the trash.
    if (! existsWithoutFollowing (destination))
        info.getChildFile (name + ".trashinfo").deleteFile();

    return false;
}

juce::String Trash::escapePath (const juce::String& path)
{
    static const char* const hexDigits = "0123456789ABCDEF";
    std::string escaped;

    for (const auto* p = path.toRawUTF8(); *p != 0; ++p)
    {
        const auto c = static_cast<unsigned char> (*p);

        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                                || std::strchr ("/-_.!~*'()", c) != nullptr;

        if (unreserved)
            escaped += static_cast<char> (c);
        else
        {
            escaped += '%';
            escaped += hexDigits[c >> 4];
            escaped += hexDigits[c & 0x0f];
        }
    }

    return juce::String (escaped);
}
