#include "model/DataManager.h"

#include "model/DataIdentifiers.h"

namespace
{
// Made once: building an identifier from text locks the global string pool,
// and the lookups run once per step when the factory writes a sequence.
const juce::Identifier indexProperty { "index" };
} // namespace

juce::ValueTree DataManager::findLastWithIndex (const juce::ValueTree& container, int index)
{
    juce::ValueTree result;

    for (const auto& child : container)
        if (static_cast<int> (child.getProperty (indexProperty, -1)) == index)
            result = child;

    return result;
}

juce::ValueTree DataManager::getSequenceTree (int index)
{
    return findLastWithIndex (loadTree (DataIdentifiers::Sequences), index);
}

juce::ValueTree DataManager::getStepTree (juce::ValueTree sequence, int index)
{
    if (! sequence.isValid())
        return {};

    const auto steps = sequence.getChildWithName (DataIdentifiers::Steps);

    if (! steps.isValid())
        return {};

    return findLastWithIndex (steps, index);
}
