#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "model/Slice.h"

/** One screen of the host's output setup with its slices, in the host's order. */
struct Screen
{
    juce::int64 uniqueId = 0;
    juce::String name;
    juce::Array<Slice> slices;
    bool enabled = true;

    /** A new "screen" node for the document's "screens" node. Only what the
        plug-ins and the views need is stored: flip, fixture and the output
        geometry are not. */
    juce::ValueTree toValueTree() const;

    /** Rebuilds a screen from a "screen" node; missing values read as 0,
        empty or false (so a node without "enabled" is a hidden screen). */
    static Screen fromValueTree (juce::ValueTree tree);
};
