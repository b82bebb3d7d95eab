#include "host/PluginInstaller.h"

#include "host/ResVersionResolver.h"
#include "host/Trash.h"
#include "toolkit/DialogManager.h"

#include <PluginArchives.h>

namespace
{
/** The host looks for plug-ins in "Extra Effects" inside its own folder. */
juce::File getEffectsFolder (int hostVersion)
{
    return ResVersionResolver::getAppFolder (hostVersion).getChildFile ("Extra Effects");
}

/** One attempt at every entry; entries moved away before are passed over. */
bool moveAllToTrash (const juce::File& folder, const juce::StringArray& names)
{
    bool allMoved = true;

    for (const auto& name : names)
    {
        const auto entry = folder.getChildFile (name);

        // A dangling link counts as an entry too: it would block the unpacking.
        if ((entry.exists() || entry.isSymbolicLink()) && ! Trash::moveToTrash (entry))
            allMoved = false;
    }

    return allMoved;
}
} // namespace

//==============================================================================
juce::StringArray PluginInstaller::getPluginNames()
{
    return { "FFGLKintra", "FFGLQuelto", "FFGLDravik", "FFGLVostrel", "FFGLMembra", "FFGLPruvel" };
}

void PluginInstaller::installAtStart (bool versionChanged)
{
    const auto names = getPluginNames();

    for (const auto hostVersion : { 7, 6 })
    {
        if (! versionChanged)
        {
            addMissingPlugins (hostVersion, names);
            continue;
        }

        if (! ResVersionResolver::getAppFolder (hostVersion).isDirectory())
            continue;

        juce::StringArray bundles;

        for (const auto& name : names)
            bundles.add (name + ".bundle");

        const auto effects = getEffectsFolder (hostVersion);

        if (deleteFiles (effects, bundles))
            installPlugins (hostVersion, effects, true);
        else
            addMissingPlugins (hostVersion, names); // puts back what earlier passes moved away
    }
}

//==============================================================================
void PluginInstaller::addMissingPlugins (int hostVersion, juce::StringArray names)
{
    if (! ResVersionResolver::getAppFolder (hostVersion).isDirectory())
        return;

    const auto effects = getEffectsFolder (hostVersion);
    juce::StringArray present;

    for (const auto& entry : effects.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        present.add (entry.getFileNameWithoutExtension());

    for (const auto& name : names)
    {
        if (! present.contains (name))
        {
            installPlugins (hostVersion, effects, false);
            return;
        }
    }
}

void PluginInstaller::installPlugins (int hostVersion, juce::File target, bool overwrite)
{
    const void* data = nullptr;
    size_t size = 0;

    if (hostVersion == 6)
    {
        data = PluginArchives::Plugins6_zip;
        size = static_cast<size_t> (PluginArchives::Plugins6_zipSize);
    }
    else if (hostVersion == 7)
    {
        data = PluginArchives::Plugins7_zip;
        size = static_cast<size_t> (PluginArchives::Plugins7_zipSize);
    }
    else
    {
        return;
    }

    juce::ZipFile archive (new juce::MemoryInputStream (data, size, false), true);
    archive.uncompressTo (target, overwrite);
}

bool PluginInstaller::deleteFiles (juce::File folder, juce::StringArray names)
{
    if (names.isEmpty())
        return true;

    // The host holds its plug-ins while it runs. A move that can never succeed
    // (a folder we may not write) must not keep the user in this loop, so the
    // second button gives up on this host.
    while (! moveAllToTrash (folder, names))
    {
        const auto pressed = DialogManager::getInstance()->show (
            "Can't update plugins",
            "This usually happens when Resolume is running, so please close Resolume and hit OK",
            { "OK", "Continue without updating" });

        // Only "OK" tries again. No click (the app quitting while it asked) or
        // the same question already on screen gives up: asking again would
        // never end once the message loop has stopped.
        if (pressed != 0)
            return false;
    }

    return true;
}
