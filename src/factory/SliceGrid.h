#pragma once

#include <map>

#include "factory/GridPattern.h"
#include "model/Slice.h"
#include "model/StepSlices.h"

/** Columns and rows laid over the slices, so that the pattern generator can
    address slices by cell.

    The borders are either placed automatically from the slices' positions or
    given (stored per sequence, or edited by the user). Column k lies between
    border k and border k + 1, and so do rows. All values are composition pixels.
*/
class SliceGrid
{
public:
    //==============================================================================
    /** The grid's borders, as stored in a sequence's "grid" node. */
    struct Borders
    {
        juce::Array<int> xBorders;
        juce::Array<int> yBorders;

        /** A new "grid" node: one "Border" child per value, column borders first. */
        juce::ValueTree toValueTree() const;

        /** Reads a "grid" node: children of any type count, an "axis" other than
            exactly "x" means a row border, a missing "value" reads 0, and a value
            already on its axis is skipped. */
        static Borders fromValueTree (const juce::ValueTree& grid);
    };

    /** Orders slices by the x (or y) of their centre. Centres that are not a
        number (from a damaged document) go last, so the order stays strict. */
    struct SortedSliceComparatorOverX
    {
        bool operator() (const Slice& a, const Slice& b) const;
    };

    struct SortedSliceComparatorOverY
    {
        bool operator() (const Slice& a, const Slice& b) const;
    };

    //==============================================================================
    SliceGrid() = default;
    ~SliceGrid() = default;

    /** Rebuilds columns, rows and cells. Without slices the borders become
        {0, 32} each; when either border list is empty both are placed anew
        automatically; otherwise the borders are used as they are. */
    void recalculate (juce::Array<Slice> slices);

    /** Replaces the borders; columns, rows and cells wait for the next recalculate. */
    void setBorders (juce::Array<int> newXBorders, juce::Array<int> newYBorders);

    /** The ids in that cell; empty for a cell that holds nothing. */
    StepSlices getSlicesForIndex (int column, int row) const;

    /** The steps generated from the grid's current cells and the pattern,
        shuffled with the system's random source when the pattern asks for it. */
    juce::Array<StepSlices> sort (GridPattern pattern) const;

    /** The same with the given random source (so that a shuffle can be repeated). */
    juce::Array<StepSlices> sort (GridPattern pattern, juce::Random& randomSource) const;

    /** The midpoint of input-rectangle vertices 0 and 2; a missing vertex is (0, 0). */
    static juce::Point<float> getCentre (const Slice& slice);

    /** The bounds of the mask points, else of the input rectangle, else empty. */
    static juce::Rectangle<float> getExtent (const Slice& slice);

    //==============================================================================
    /** Steps beyond this are never written: a sequence holds at most 1024. */
    static constexpr int maxSteps = 1024;

    juce::Array<int> xBorders;
    juce::Array<int> yBorders;
    juce::Array<StepSlices> columns;
    juce::Array<StepSlices> rows;
    std::map<int, StepSlices> cells; // key: column + row * (number of columns)

private:
    void fillFromGivenBorders (const juce::Array<Slice>& slices);
    void rebuildCells();

    StepSlices contributionOf (const GridPattern& pattern, int x, int y, int effectiveColumns, int effectiveRows) const;
    juce::Array<StepSlices> baseSteps (const GridPattern& pattern) const;

    JUCE_DECLARE_NON_COPYABLE (SliceGrid)
};
