#pragma once

// Another process that has a file open and locked, as a process writing it
// through AtomicFileWriter has, for as long as this object lives.

#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kintra::test
{
class LockingProcess
{
public:
    explicit LockingProcess (const juce::File& file)
    {
        int ready[2];

        if (::pipe (ready) != 0)
            return;

        const auto path = file.getFullPathName().toStdString();
        pid = ::fork();

        if (pid == 0)
        {
            // The test process has threads: only calls that are safe after a fork.
            const auto fd = ::open (path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
            const char taken = fd >= 0 && ::flock (fd, LOCK_EX) == 0 ? 1 : 0;
            [[maybe_unused]] const auto told = ::write (ready[1], &taken, 1);

            for (;;)
                ::pause();
        }

        ::close (ready[1]);
        char answer = 0;
        locked = pid > 0 && ::read (ready[0], &answer, 1) == 1 && answer == 1;
        ::close (ready[0]);
    }

    /** The process ends, and its lock with it. */
    ~LockingProcess()
    {
        if (pid > 0)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    /** Whether the process holds the lock. */
    bool locked = false;

private:
    pid_t pid = -1;

    JUCE_DECLARE_NON_COPYABLE (LockingProcess)
};
} // namespace kintra::test
