#include "app/UserInstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

juce::File UserInstanceLock::getLockFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Kintra").getChildFile ("instance.lock");
}

UserInstanceLock::UserInstanceLock()
{
    const auto file = getLockFile();
    file.getParentDirectory().createDirectory();

    handle = ::open (file.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);

    if (handle < 0)
        return;

    // A record lock is released by the system when the process ends, however
    // it ends: a crashed instance never blocks the next start.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;

    if (::fcntl (handle, F_SETLK, &lock) != 0)
    {
        heldElsewhere = (errno == EAGAIN || errno == EACCES);
        ::close (handle);
        handle = -1;
    }
}

UserInstanceLock::~UserInstanceLock()
{
    if (handle >= 0)
        ::close (handle);
}
