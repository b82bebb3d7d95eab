#pragma once

#include <juce_core/juce_core.h>

/** One Kintra per user. The framework's single-instance lock on Linux is a
    file in /var/tmp shared by every user of the machine (and, made by one
    user, not even openable by the next), so the application keeps its own:
    an exclusive lock on a file in the user's application-data folder, held
    as long as this object lives. */
class UserInstanceLock
{
public:
    /** Tries once to take the lock. */
    UserInstanceLock();
    ~UserInstanceLock();

    /** True when another process of this user holds the lock. A lock that
        cannot be made at all (a read-only home) lets this one run: better
        two instances than none. */
    bool anotherInstanceRuns() const noexcept { return heldElsewhere; }

    /** The lock file: "Kintra/instance.lock" in the application-data folder. */
    static juce::File getLockFile();

private:
    int handle = -1;
    bool heldElsewhere = false;

    JUCE_DECLARE_NON_COPYABLE (UserInstanceLock)
};
