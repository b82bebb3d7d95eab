#pragma once

#include <juce_core/juce_core.h>

/** Copies the FFGL effect plug-ins that Kintra carries as zip archives (one
    per host version) into the "Extra Effects" folder of each installed host.
    The plug-ins are separate products that read the chase document inside
    the host; Kintra only unpacks them, it never loads them.
*/
class PluginInstaller
{
public:
    PluginInstaller() = delete;

    /** FFGLKintra, FFGLQuelto, FFGLDravik, FFGLVostrel, FFGLMembra, FFGLPruvel. */
    static juce::StringArray getPluginNames();

    /** What every start does, once the document is open and the preferences are
        written. Without a version change, each host (7, then 6) is only topped
        up. After one, which includes the very first start, each installed host
        gets its old bundles moved to the trash and the archive unpacked afresh;
        should the user give up on a host whose bundles cannot be moved, that
        host is only topped up. A host whose folder does not exist gets nothing.
    */
    static void installAtStart (bool versionChanged);

    //==============================================================================
    /** Unpacks the host's archive without overwriting anything when one of the
        names (taken without extension) is missing from its effects folder.
        Does nothing when the host's folder does not exist. */
    static void addMissingPlugins (int hostVersion, juce::StringArray names);

    /** Unpacks the archive of host 6 or 7 into target; other versions do nothing.
        A failure to write is not reported. */
    static void installPlugins (int hostVersion, juce::File target, bool overwrite);

    /** Moves the named entries of folder to the trash. While a move fails the
        user is asked to close the host and each "OK" tries again; returns false
        when the user gave up instead, true once every entry is gone. */
    static bool deleteFiles (juce::File folder, juce::StringArray names);
};
