// What the controller reads of a document the store opened: every screen
// decoded, and the lookups of sequences and steps by index.
#pragma once

#include "model/DataIdentifiers.h"
#include "model/DataManager.h"
#include "model/Screen.h"

namespace kintra::fuzz
{
inline void readLikeTheController (DataManager& store)
{
    // Unsigned, so that the sums wrap instead of overflowing.
    volatile juce::uint64 sink = 0;

    for (const auto& child : store.loadTree (DataIdentifiers::Screens))
        sink = sink + static_cast<juce::uint64> (Screen::fromValueTree (child).slices.size());

    for (int sequence = -1; sequence < 3; ++sequence)
    {
        const auto tree = store.getSequenceTree (sequence);

        for (int step = -1; step < 3; ++step)
            for (const auto& slice : store.getStepTree (tree, step))
                sink = sink + static_cast<juce::uint64> (static_cast<juce::int64> (slice.getProperty ("uniqueId", 0)));
    }

    (void) sink;
}
} // namespace kintra::fuzz
