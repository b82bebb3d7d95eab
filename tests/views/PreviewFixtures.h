#pragma once

// A small stage of screens and slices put straight into the document, and the
// preview built over it.

#include "TestSupport.h"
#include "model/ChaseController.h"
#include "model/DataIdentifiers.h"
#include "views/Preview.h"

namespace kintra::test
{
inline Slice rectangleSlice (juce::int64 id, juce::Rectangle<float> r, bool enabled = true)
{
    Slice slice;
    slice.name = "Slice " + juce::String (id);
    slice.uniqueId = id;
    slice.enabled = enabled;
    slice.inputRect = points ({ r.getTopLeft(), r.getTopRight(), r.getBottomRight(), r.getBottomLeft() });
    return slice;
}

inline Slice maskedSlice (juce::int64 id, juce::Array<juce::Point<float>> mask)
{
    auto slice = rectangleSlice (id, { 0, 0, 10, 10 });
    slice.mask = std::move (mask);
    return slice;
}

inline Screen screenOf (juce::int64 id, std::initializer_list<Slice> slices, bool enabled = true)
{
    Screen screen;
    screen.uniqueId = id;
    screen.name = "Screen " + juce::String (id);
    screen.enabled = enabled;

    for (const auto& s : slices)
        screen.slices.add (s);

    return screen;
}

/** Replaces the document's screens, as an import would leave them. */
inline void putStage (ChaseController& c, const juce::Array<Screen>& screens, juce::Point<int> size)
{
    auto node = c.dataManager.loadTree (DataIdentifiers::Screens);
    node.removeAllChildren (nullptr);
    node.setProperty ("x", size.x, nullptr);
    node.setProperty ("y", size.y, nullptr);

    for (const auto& screen : screens)
        node.appendChild (screen.toValueTree(), nullptr);
}

// The stage of most tests, 400 x 300:
//   screen 1: A 101 and B 102 side by side, C 103 overlapping both from
//             below (A and B are earlier, so on top), G 104 a ghost;
//   screen 2 (hidden): H 201;
//   screen 3: P 301 a 1 x 1 pixel, Z 302 whose first two points coincide,
//             M 303 a triangle drawn from its mask, not its input rectangle.
constexpr juce::int64 A = 101, B = 102, C = 103, G = 104, H = 201, P = 301, Z = 302, M = 303;

inline const juce::Rectangle<float> areaA { 20, 20, 80, 80 }, areaB { 120, 20, 80, 80 },
    areaC { 60, 60, 100, 80 }, areaG { 220, 20, 80, 80 }, areaH { 20, 160, 80, 80 };

inline void putTestStage (ChaseController& c)
{
    putStage (c,
              { screenOf (1, { rectangleSlice (A, areaA), rectangleSlice (B, areaB), rectangleSlice (C, areaC),
                               rectangleSlice (G, areaG, false) }),
                screenOf (2, { rectangleSlice (H, areaH) }, false),
                screenOf (3, { maskedSlice (P, points ({ { 300, 200 }, { 301, 200 }, { 301, 201 }, { 300, 201 } })),
                               maskedSlice (Z, points ({ { 320, 200 }, { 320, 200 }, { 330, 210 }, { 320, 210 } })),
                               maskedSlice (M, points ({ { 250, 150 }, { 350, 150 }, { 300, 190 } })) }) },
              { 400, 300 });
}

inline SliceButton* buttonFor (Preview& preview, juce::int64 id)
{
    for (auto* b : preview.sliceButtons)
        if (b->slice.uniqueId == id)
            return b;

    return nullptr;
}

/** The ids of one step as the document file on disk holds them. */
inline StepSlices stepOnDisk (const juce::File& document, int sequence, int step)
{
    StepSlices ids;
    auto root = juce::XmlDocument::parse (document);

    if (root == nullptr)
        return ids;

    if (auto* sequences = root->getChildByName ("sequences"))
        for (auto* seq : sequences->getChildWithTagNameIterator ("sequence"))
            if (seq->getIntAttribute ("index", -1) == sequence)
                if (auto* steps = seq->getChildByName ("steps"))
                    for (auto* st : steps->getChildWithTagNameIterator ("step"))
                        if (st->getIntAttribute ("index", -1) == step)
                            for (auto* slice : st->getChildWithTagNameIterator ("slice"))
                                ids.add (slice->getStringAttribute ("uniqueId").getLargeIntValue());

    return ids;
}

/** Waits for the delayed write to store the step as expected. */
inline bool diskHolds (ChaseController& c, const StepSlices& expected, int timeoutMs = 4000)
{
    return pumpUntil ([&] { return ! c.dataManager.isWritePending()
                                   && stepOnDisk (c.dataManager.documentFile, c.currentSequence, c.currentStep) == expected; },
                      timeoutMs);
}
} // namespace kintra::test
