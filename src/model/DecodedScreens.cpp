/*
 * Keeps the decoded Screen array for one screens node and brings it up to date lazily from the
 * watched document's listener callbacks. The callbacks only record what happened. A structural
 * change under the screens node, a redirect, or any property other than "enabled" on a screen or
 * slice clears the decoded state. "Enabled" changes are queued node by node, or marked as all
 * changed once the queue is full. The next call to of() then decodes from scratch, re-reads every
 * flag, or reads just the queued nodes.
 */
#include "model/DecodedScreens.h"

#include "model/DataIdentifiers.h"

DecodedScreens::DecodedScreens (juce::ValueTree& documentToWatch)
    : document (documentToWatch)
{
    document.addListener (this);
}

DecodedScreens::~DecodedScreens()
{
    document.removeListener (this);
}

const juce::Array<Screen>& DecodedScreens::of (const juce::ValueTree& screensNode)
{
    // A different node, or a child count that no longer matches the array, forces a full decode,
    // as does forget() from any listener callback.
    if (! decoded || node != screensNode || screens.size() != screensNode.getNumChildren())
    {
        node = screensNode;
        screens.clearQuick();
        screens.ensureStorageAllocated (node.getNumChildren());

        for (const auto& child : node)
            screens.add (Screen::fromValueTree (child));

        decoded = true;
        // A fresh decode already read every flag, so the queued changes are dropped with it.
        flagsChanged.clear();
        allFlagsChanged = false;
    }
    else if (allFlagsChanged)
    {
        // Only "enabled" changed since the decode: the nodes are the ones
        // decoded, in the same places.
        for (int i = 0; i < screens.size(); ++i)
        {
            // Screen i is child i and slice j is its child j, because any reordering would have
            // cleared the decoded state.
            const auto screenNode = node.getChild (i);
            auto& screen = screens.getReference (i);
            screen.enabled = static_cast<bool> (screenNode.getProperty (DataIdentifiers::Enabled, false));

            for (int j = 0; j < screen.slices.size(); ++j)
                screen.slices.getReference (j).enabled
                    = static_cast<bool> (screenNode.getChild (j).getProperty (DataIdentifiers::Enabled, false));
        }

        flagsChanged.clear();
        allFlagsChanged = false;
    }
    else if (! flagsChanged.empty())
    {
        for (const auto& changed : flagsChanged)
            readFlag (changed);

        flagsChanged.clear();
    }

    return screens;
}

void DecodedScreens::readFlag (const juce::ValueTree& changed)
{
    const auto enabled = static_cast<bool> (changed.getProperty (DataIdentifiers::Enabled, false));

    // A direct child of the screens node is a screen; otherwise the queued node is a slice and its
    // parent the screen.
    if (changed.getParent() == node)
    {
        if (const auto i = node.indexOf (changed); juce::isPositiveAndBelow (i, screens.size()))
            screens.getReference (i).enabled = enabled;

        return;
    }

    const auto screenNode = changed.getParent();
    const auto i = node.indexOf (screenNode);

    if (! juce::isPositiveAndBelow (i, screens.size()))
        return;

    auto& slices = screens.getReference (i).slices;

    if (const auto j = screenNode.indexOf (changed); juce::isPositiveAndBelow (j, slices.size()))
        slices.getReference (j).enabled = enabled;
}

bool DecodedScreens::isUnderScreens (juce::ValueTree tree) const
{
    for (; tree.isValid(); tree = tree.getParent())
        if (tree == node)
            return true;

    return false;
}

void DecodedScreens::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    // The screens node's own properties (the composition size) are not decoded.
    if (! decoded || tree == node || ! isUnderScreens (tree))
        return;

    const auto parent = tree.getParent();
    // Deeper nodes (an outline's points, say) are neither: any change to them clears the decode,
    // even to "enabled".
    const auto isScreenOrSlice = parent == node || parent.getParent() == node;

    // With maxFlagsToFollow 16, the seventeenth "enabled" change since the last of() sets
    // allFlagsChanged instead of growing the queue.
    if (property != DataIdentifiers::Enabled || ! isScreenOrSlice)
        forget();
    else if (flagsChanged.size() < maxFlagsToFollow)
        flagsChanged.push_back (tree);
    else
        allFlagsChanged = true;
}

void DecodedScreens::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&)
{
    if (decoded && isUnderScreens (parent))
        forget();
}

void DecodedScreens::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int)
{
    if (decoded && isUnderScreens (parent))
        forget();
}

void DecodedScreens::valueTreeChildOrderChanged (juce::ValueTree& parent, int, int)
{
    if (decoded && isUnderScreens (parent))
        forget();
}
