// The pattern factory's side of the controller: keeping the slice grid in step
// with the current sequence, and writing generated steps into it.
#include "model/ChaseController.h"

#include "model/DataIdentifiers.h"

namespace
{
const juce::Identifier patternType { "Pattern" };

/** Later writes of a sequence's "grid" and "Pattern" nodes change the first
    node of that type in place, so the node keeps its position among the
    sequence's children; the first write appends it. */
void storeInPlace (juce::ValueTree& sequence, const juce::ValueTree& node)
{
    if (auto existing = sequence.getChildWithName (node.getType()); existing.isValid())
        existing.copyPropertiesAndChildrenFrom (node, nullptr);
    else
        sequence.appendChild (node, nullptr);
}
} // namespace

//==============================================================================
void ChaseController::runFactory()
{
    if (factoryActive)
    {
        const auto sequence = dataManager.getSequenceTree (currentSequence);

        // A sequence that holds anything keeps its steps: only the grid follows it.
        if (sequence.isValid() && sequence.getNumChildren() > 0)
        {
            getCurrentGridBorders();
            sliceGrid.recalculate (getAllSlices (false));
        }
        else
        {
            recalculateGrid();
        }
    }

    notify (&UpdateableComponent::updateSequence);
}

void ChaseController::recalculateGrid()
{
    sliceGrid.recalculate (getAllSlices (false));
    setGridPattern (getCurrentGridPattern());
}

SliceGrid::Borders ChaseController::getCurrentGridBorders()
{
    const auto grid = dataManager.getSequenceTree (currentSequence).getChildWithName (DataIdentifiers::Grid);

    if (grid.isValid())
    {
        auto stored = SliceGrid::Borders::fromValueTree (grid);
        sliceGrid.setBorders (std::move (stored.xBorders), std::move (stored.yBorders));
    }
    else
    {
        // Without stored borders the grid keeps whatever borders it holds (those
        // of the sequence shown before, or automatic ones when a list is empty).
        sliceGrid.recalculate (getAllSlices (false));
    }

    return { sliceGrid.xBorders, sliceGrid.yBorders };
}

void ChaseController::setGridBorders (juce::Array<int> xBorders, juce::Array<int> yBorders)
{
    sliceGrid.setBorders (std::move (xBorders), std::move (yBorders));
    recalculateGrid();
    notify (&UpdateableComponent::updateSequence);
}

//==============================================================================
GridPattern ChaseController::getCurrentGridPattern()
{
    const auto pattern = dataManager.getSequenceTree (currentSequence).getChildWithName (patternType);
    return pattern.isValid() ? GridPattern::fromValueTree (pattern) : GridPattern();
}

void ChaseController::setGridPattern (GridPattern pattern)
{
    auto sequence = dataManager.getSequenceTree (currentSequence);
    const auto stored = sequence.isValid();

    if (stored)
    {
        storeInPlace (sequence, SliceGrid::Borders { sliceGrid.xBorders, sliceGrid.yBorders }.toValueTree());
        storeInPlace (sequence, pattern.toValueTree());
    }

    const auto steps = sliceGrid.sort (pattern);
    const auto numSteps = juce::jmin (steps.size(), SliceGrid::maxSteps);

    for (int k = 0; k < numSteps; ++k)
        setStep (currentSequence, k, steps.getReference (k));

    if (numSteps > 0)
    {
        setLastStep (numSteps - 1);
    }
    else if (stored && ! dataManager.isTimerRunning())
    {
        // No step means no save, yet the grid and pattern just stored must still
        // reach the file.
        dataManager.startTimer (1000);
    }
}
