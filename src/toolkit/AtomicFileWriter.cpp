#include "toolkit/AtomicFileWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const juce::String marker { ".kintra-write-" };
const juce::String extension { ".tmp" };
constexpr int randomDigits = 16;
constexpr int longestTargetPart = 48;

juce::String randomHexDigits()
{
    std::random_device device;
    const auto number = (static_cast<juce::uint64> (device()) << 32) | device();
    return juce::String::toHexString (static_cast<juce::int64> (number)).paddedLeft ('0', randomDigits);
}

juce::File temporaryFileFor (const juce::File& target)
{
    return target.getSiblingFile ("." + target.getFileName().substring (0, longestTargetPart) + marker
                                  + randomHexDigits() + extension);
}

bool isSameFile (const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/** Whether the open file is a plain file that the path (not followed if it
    is a link) still leads to. */
bool pathLeadsTo (int fd, const char* path)
{
    struct stat opened {}, named {};
    return ::fstat (fd, &opened) == 0 && ::lstat (path, &named) == 0 && S_ISREG (named.st_mode)
        && isSameFile (opened, named);
}

bool lock (int fd, int how)
{
    int result;

    do
        result = ::flock (fd, how);
    while (result != 0 && errno == EINTR);

    return result == 0;
}

//==============================================================================
/** One temporary file beside its target: created, locked, written and
    renamed over the target, or removed again when it goes without that. */
class LockedTemporaryFile
{
public:
    explicit LockedTemporaryFile (const juce::File& target)
    {
        // A name taken (by another write, or by chance) is tried again under
        // another random part.
        for (int attempt = 0; attempt < 20 && fd < 0; ++attempt)
        {
            file = temporaryFileFor (target);
            const auto created = ::open (path(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);

            if (created < 0)
            {
                if (errno == EEXIST || errno == EINTR)
                    continue;

                return;
            }

            // Locked before its first byte. A start's cleanup in another
            // process may have taken the lock in the moment between creating
            // and locking, and removed the empty file: then the name no longer
            // leads to it, and another name is taken. A file system that
            // cannot lock (an NFS mount whose lock service is out of reach)
            // gets the file unlocked: a cleanup removes only what it has
            // locked, so it leaves the file alone there.
            lock (created, LOCK_EX);

            if (pathLeadsTo (created, path()))
                fd = created;
            else
                ::close (created);
        }
    }

    ~LockedTemporaryFile()
    {
        if (fd < 0)
            return;

        // Still under the lock, so no cleanup can have removed it meanwhile.
        if (! renamed && pathLeadsTo (fd, path()))
            ::unlink (path());

        ::close (fd);
    }

    bool isOpen() const { return fd >= 0; }

    bool write (const void* data, size_t size)
    {
        const auto* bytes = static_cast<const char*> (data);

        while (size > 0)
        {
            const auto written = ::write (fd, bytes, size);

            if (written < 0)
            {
                if (errno == EINTR)
                    continue;

                return false;
            }

            bytes += written;
            size -= static_cast<size_t> (written);
        }

        return true;
    }

    /** Forces the bytes to disk, then puts the file in the target's place in
        one step; the lock is held until the file goes. */
    bool replace (const juce::File& target)
    {
        if (::fsync (fd) != 0)
            return false;

        if (::rename (path(), target.getFullPathName().toRawUTF8()) != 0)
            return false;

        renamed = true;
        syncFolder (target.getParentDirectory());
        return true;
    }

private:
    const char* path() const { return file.getFullPathName().toRawUTF8(); }

    /** The rename itself reaches the disk once its folder is forced there
        too; some file systems cannot, which changes nothing about the write. */
    static void syncFolder (const juce::File& folder)
    {
        const auto folderFd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

        if (folderFd >= 0)
        {
            ::fsync (folderFd);
            ::close (folderFd);
        }
    }

    juce::File file;
    int fd = -1;
    bool renamed = false;

    JUCE_DECLARE_NON_COPYABLE (LockedTemporaryFile)
};

/** Removes the file when it is a leftover as AtomicFileWriter describes one. */
bool removeIfLeftover (const juce::File& file)
{
    if (! AtomicFileWriter::isTemporaryName (file.getFileName()))
        return false;

    const auto* path = file.getFullPathName().toRawUTF8();
    struct stat named {};

    if (::lstat (path, &named) != 0 || ! S_ISREG (named.st_mode) || named.st_uid != ::geteuid() || named.st_nlink != 1)
        return false;

    // Without following a link, and without waiting on a pipe put there since.
    const auto fd = ::open (path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);

    if (fd < 0)
        return false;

    // Locked means written right now; the name must still lead to the very
    // file locked, which nobody can rename away while this holds the lock.
    const auto removed = ::flock (fd, LOCK_EX | LOCK_NB) == 0 && pathLeadsTo (fd, path) && ::unlink (path) == 0;
    ::close (fd);
    return removed;
}
} // namespace

//==============================================================================
bool AtomicFileWriter::replace (const juce::File& target, const void* data, size_t size)
{
    LockedTemporaryFile temporary (target);
    return temporary.isOpen() && temporary.write (data, size) && temporary.replace (target);
}

bool AtomicFileWriter::canReplace (const juce::File& target)
{
    return LockedTemporaryFile (target).isOpen();
}

bool AtomicFileWriter::isTemporaryName (const juce::String& fileName)
{
    if (! fileName.startsWithChar ('.') || ! fileName.endsWith (extension))
        return false;

    const auto stem = fileName.dropLastCharacters (extension.length());
    const auto digits = stem.getLastCharacters (randomDigits);
    const auto targetPart = stem.dropLastCharacters (randomDigits);
    const auto targetNameLength = targetPart.length() - 1 - marker.length();

    return digits.length() == randomDigits && digits.containsOnly ("0123456789abcdef") && targetPart.endsWith (marker)
        && targetNameLength >= 1 && targetNameLength <= longestTargetPart;
}

int AtomicFileWriter::removeLeftovers (const juce::File& folder)
{
    int removed = 0;

    for (const auto& file : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*" + marker + "*" + extension,
                                                   juce::File::FollowSymlinks::no))
        if (removeIfLeftover (file))
            ++removed;

    return removed;
}
