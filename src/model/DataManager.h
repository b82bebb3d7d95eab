#pragma once

#include "model/FileLess.h"

/** The document store with lookups of sequence and step nodes by index.
    Lookups go over every child and the last match wins, as a document edited
    by hand may hold two nodes of one index. */
class DataManager : public FileLess
{
public:
    DataManager() = default;

    /** The "sequence" node of that index, or an invalid tree. */
    juce::ValueTree getSequenceTree (int index);

    /** The "step" node of that index in the given sequence node, or an invalid tree. */
    juce::ValueTree getStepTree (juce::ValueTree sequence, int index);

private:
    static juce::ValueTree findLastWithIndex (const juce::ValueTree& container, int index);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DataManager)
};
