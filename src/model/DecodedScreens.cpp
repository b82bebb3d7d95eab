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
    if (! decoded || node != screensNode || screens.size() != screensNode.getNumChildren())
    {
        node = screensNode;
        screens.clearQuick();
        screens.ensureStorageAllocated (node.getNumChildren());

        for (const auto& child : node)
            screens.add (Screen::fromValueTree (child));

        decoded = true;
        flagsChanged = false;
    }
    else if (flagsChanged)
    {
        // Only "enabled" changed since the decode: the nodes are the ones
        // decoded, in the same places.
        for (int i = 0; i < screens.size(); ++i)
        {
            const auto screenNode = node.getChild (i);
            auto& screen = screens.getReference (i);
            screen.enabled = static_cast<bool> (screenNode.getProperty (DataIdentifiers::Enabled, false));

            for (int j = 0; j < screen.slices.size(); ++j)
                screen.slices.getReference (j).enabled
                    = static_cast<bool> (screenNode.getChild (j).getProperty (DataIdentifiers::Enabled, false));
        }

        flagsChanged = false;
    }

    return screens;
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
    const auto isScreenOrSlice = parent == node || parent.getParent() == node;

    if (property == DataIdentifiers::Enabled && isScreenOrSlice)
        flagsChanged = true;
    else
        forget();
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
