#pragma once

#include "TestSupport.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <map>

namespace kintra::test
{
//==============================================================================
/** While it lives, folder permissions bind this process even when it runs as
    root: the capabilities that bypass them are dropped from the effective set
    (they stay permitted, so the destructor raises them again). Tests run as
    root on the build machines, where a read-only folder would not stop a move.
*/
class ScopedFolderPermissions
{
public:
    ScopedFolderPermissions()
    {
        if (::syscall (SYS_capget, &header, saved) != 0)
            return;

        __user_cap_data_struct reduced[2] = { saved[0], saved[1] };

        for (const int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
            reduced[capability / 32].effective &= ~(1u << (capability % 32));

        active = ::syscall (SYS_capset, &header, reduced) == 0;
    }

    ~ScopedFolderPermissions()
    {
        if (active)
            ::syscall (SYS_capset, &header, saved);
    }

    /** Whether a read-only folder now really refuses changes. */
    static bool bind()
    {
        auto probe = juce::File::createTempFile ("probe");
        probe.createDirectory();
        ::chmod (probe.getFullPathName().toRawUTF8(), 0555);
        const bool refused = ! probe.getChildFile ("x").create().wasOk();
        ::chmod (probe.getFullPathName().toRawUTF8(), 0755);
        probe.deleteRecursively();
        return refused;
    }

private:
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved[2] {};
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE (ScopedFolderPermissions)
};

inline void setMode (const juce::File& file, mode_t mode)
{
    ::chmod (file.getFullPathName().toRawUTF8(), mode);
}

//==============================================================================
/** The trash of the test's HOME when XDG_DATA_HOME is not set. */
inline juce::File homeTrash()
{
    return home().getChildFile (".local/share/Trash");
}

/** The keys of a .trashinfo file; "[Trash Info]" must be its first line. */
inline std::map<juce::String, juce::String> readTrashInfo (const juce::File& infoFile)
{
    std::map<juce::String, juce::String> keys;
    juce::StringArray lines;
    lines.addLines (infoFile.loadFileAsString());

    if (lines.isEmpty() || lines[0] != "[Trash Info]")
        return keys;

    for (int i = 1; i < lines.size(); ++i)
        if (lines[i].contains ("="))
            keys[lines[i].upToFirstOccurrenceOf ("=", false, false)] = lines[i].fromFirstOccurrenceOf ("=", false, false);

    return keys;
}

/** A DeletionDate value (local time, "YYYY-MM-DDThh:mm:ss"), or the epoch
    when it is not in that form. */
inline juce::Time parseDeletionDate (const juce::String& text)
{
    if (text.length() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T'
        || text[13] != ':' || text[16] != ':')
        return {};

    return juce::Time (text.substring (0, 4).getIntValue(), text.substring (5, 7).getIntValue() - 1,
                       text.substring (8, 10).getIntValue(), text.substring (11, 13).getIntValue(),
                       text.substring (14, 16).getIntValue(), text.substring (17, 19).getIntValue(),
                       0, true);
}

//==============================================================================
/** Every file and folder below root (hidden ones too) with size and
    modification time, to show that nothing was written. */
inline std::map<juce::String, juce::String> snapshot (const juce::File& root)
{
    std::map<juce::String, juce::String> entries;

    for (const auto& entry : root.findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                  juce::File::FollowSymlinks::no))
        entries[entry.getRelativePathFrom (root)] = juce::String (entry.getSize()) + " "
                                                    + juce::String (entry.getLastModificationTime().toMilliseconds());

    return entries;
}
} // namespace kintra::test
