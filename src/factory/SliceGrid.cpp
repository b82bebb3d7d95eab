/*
 * Places slices into a grid of columns and rows and turns that grid into sequence steps following
 * a GridPattern. recalculate either bins slice centres into the intervals between given borders,
 * or derives the borders itself by sorting centres along each axis and grouping near ones.
 * rebuildCells then intersects column and row membership into the cells map, keyed by column + row
 * * columnCount. sort reads those cells in the pattern's order (baseSteps), merges and wraps them
 * (mergeBlocks) and optionally shuffles. Borders round-trip through a "Grid" node of "Border"
 * children.
 */
#include "factory/SliceGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/DataIdentifiers.h"

namespace
{
const juce::Identifier borderType { "Border" };

/** Slices whose centres lie closer than this (from the group's first slice)
    share a column or row. */
constexpr double groupDistance = 10.0;

/** Space left outside the outermost slices. */
constexpr juce::int64 outerMargin = 10;

// Puts every NaN after every number; two NaNs compare neither less nor greater, so the order stays
// a strict weak ordering as std::stable_sort needs.
bool lessWithNaNLast (float a, float b)
{
    if (std::isnan (a))
        return false;

    if (std::isnan (b))
        return true;

    return a < b;
}

/** Float to int toward zero. Coordinates come from the host's files and the
    document, so infinities and NaN are clamped instead of overflowing. */
juce::int64 truncated (float value)
{
    // Rounds toward zero after clamping in double: 3.9f gives 3, -3.9f gives -3, 1e20f gives
    // INT_MAX, and NaN gives 0.
    if (std::isnan (value))
        return 0;

    return static_cast<juce::int64> (juce::jlimit<double> (std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max(),
                                                           value));
}

// Border arithmetic runs in int64 with outerMargin added, so INT_MAX + 10 is clamped back to
// INT_MAX here.
int toInt (juce::int64 value)
{
    return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max(),
                                                        value));
}

juce::Point<float> vertexOrOrigin (const juce::Array<juce::Point<float>>& vertices, int index)
{
    // A missing vertex reads as (0,0), so a slice with an empty inputRect has its centre at the
    // origin.
    return juce::isPositiveAndBelow (index, vertices.size()) ? vertices.getReference (index)
                                                             : juce::Point<float>();
}

juce::Rectangle<float> merged (juce::Rectangle<float> extent, juce::Rectangle<float> next)
{
    // An empty rectangle contributes nothing, so a degenerate slice does not stretch its group's
    // extent.
    if (next.isEmpty())
        return extent;

    if (extent.isEmpty())
        return next;

    return extent.getUnion (next);
}

//==============================================================================
/** One axis of the automatic placement: x with columns, or y with rows. */
struct Axis
{
    // True for columns along x, false for rows along y; every other member reads its coordinate
    // through this flag.
    bool overX;

    float centre (const Slice& slice) const
    {
        const auto c = SliceGrid::getCentre (slice);
        return overX ? c.x : c.y;
    }

    float start (const juce::Rectangle<float>& r) const { return overX ? r.getX() : r.getY(); }
    float size (const juce::Rectangle<float>& r) const { return overX ? r.getWidth() : r.getHeight(); }

    std::vector<const Slice*> sorted (const juce::Array<Slice>& slices) const
    {
        // The pointers refer into the slices array and are used only within one place call, while
        // that array is alive.
        std::vector<const Slice*> result;
        result.reserve (static_cast<size_t> (slices.size()));

        for (const auto& slice : slices)
            result.push_back (&slice);

        // Stable, so that slices sharing a centre keep the document's order.
        if (overX)
            std::stable_sort (result.begin(), result.end(), [] (auto* a, auto* b)
                              { return SliceGrid::SortedSliceComparatorOverX() (*a, *b); });
        else
            std::stable_sort (result.begin(), result.end(), [] (auto* a, auto* b)
                              { return SliceGrid::SortedSliceComparatorOverY() (*a, *b); });

        return result;
    }

    /** Groups the sorted slices into columns (or rows) and returns the extent of each. */
    juce::Array<juce::Rectangle<float>> group (const std::vector<const Slice*>& sortedSlices,
                                               juce::Array<StepSlices>& groups) const
    {
        juce::Array<juce::Rectangle<float>> extents;
        groups.clearQuick();

        // Each group starts at the first unassigned slice and takes the following ones whose
        // centre lies less than groupDistance past that first centre, not past the previous one:
        // centres 0, 6 and 12 give groups {0, 6} and {12}. A NaN centre fails the comparison, so
        // it always starts a group of its own.
        for (size_t first = 0; first < sortedSlices.size();)
        {
            const auto firstCentre = static_cast<double> (centre (*sortedSlices[first]));
            StepSlices ids { sortedSlices[first]->uniqueId };
            auto extent = SliceGrid::getExtent (*sortedSlices[first]);

            auto next = first + 1;

            for (; next < sortedSlices.size()
                   && static_cast<double> (centre (*sortedSlices[next])) - firstCentre < groupDistance;
                 ++next)
            {
                ids.add (sortedSlices[next]->uniqueId);
                extent = merged (extent, SliceGrid::getExtent (*sortedSlices[next]));
            }

            groups.add (std::move (ids));
            extents.add (extent);
            first = next;
        }

        return extents;
    }

    /** An outer border before the first group, one between each pair of
        neighbours (halfway across the gap, or halfway between the centres when
        the extents overlap), and one after the last. */
    juce::Array<int> borders (const juce::Array<juce::Rectangle<float>>& extents) const
    {
        juce::Array<int> result;

        // No groups, no borders.
        if (extents.isEmpty())
            return result;

        // The first border sits outerMargin before the first extent: an extent starting at 100
        // gives 90. Duplicates are dropped throughout, so the list can hold fewer than the group
        // count plus one.
        result.addIfNotAlreadyThere (toInt (truncated (start (extents.getFirst())) - outerMargin));

        for (int i = 0; i + 1 < extents.size(); ++i)
        {
            const auto& a = extents.getReference (i);
            const auto& b = extents.getReference (i + 1);
            const auto right = truncated (start (a) + size (a));
            const auto left = truncated (start (b));

            // A gap between a ending at 50 and b starting at 70 gives 60. When they overlap, say a
            // spans 0 to 60 and b spans 40 to 80, the midpoint of the centres 30 and 60 is used:
            // 45, since the int64 division truncates.
            if (left - right >= 0)
            {
                result.addIfNotAlreadyThere (toInt (right + (left - right) / 2));
            }
            else
            {
                const auto ca = truncated (start (a) + size (a) * 0.5f);
                const auto cb = truncated (start (b) + size (b) * 0.5f);
                result.addIfNotAlreadyThere (toInt (ca + (cb - ca) / 2));
            }
        }

        const auto& last = extents.getLast();
        // The last border sits outerMargin past the end of the last extent.
        result.addIfNotAlreadyThere (toInt (truncated (start (last) + size (last)) + outerMargin));
        return result;
    }

    void place (const juce::Array<Slice>& slices, juce::Array<StepSlices>& groups, juce::Array<int>& borderList) const
    {
        // The groups themselves become the columns or rows; the borders come from their extents,
        // so in this path membership never depends on the borders.
        borderList = borders (group (sorted (slices), groups));
    }
};

//==============================================================================
void appendBaseSteps (StepSlices& step, const juce::Array<StepSlices>& base, juce::int64 from, juce::int64 count)
{
    // The end is clamped to the base count, so a block running past the end takes what is left and
    // a start past it adds nothing.
    const auto end = juce::jmin (from + count, static_cast<juce::int64> (base.size()));

    for (auto i = from; i < end; ++i)
        step.addArray (base.getReference (static_cast<int> (i)));
}

/** Merges neighbouring base steps into blocks and wraps the run onto `repeat` steps. */
juce::Array<StepSlices> mergeBlocks (const juce::Array<StepSlices>& base, const GridPattern& pattern)
{
    const juce::int64 baseCount = base.size();
    const juce::int64 repeat = pattern.repeat;
    // The factory panel never stores a block below 1; a hand-edited one means
    // "no merging" unless a repeat makes the run empty anyway.
    const juce::int64 block = (pattern.block < 1 && repeat < 2) ? 1 : pattern.block;
    const auto span = repeat * block;
    // With repeat below 2 the whole run is kept; otherwise only the first span = repeat * block
    // base steps give step starts. Example: six base steps, block 2, repeat 2 gives span 4 and
    // steps {0,1,4,5} and {2,3}.
    const auto total = repeat < 2 ? baseCount : span;

    juce::Array<StepSlices> result;

    for (juce::int64 s = 0; s < total; s += block)
    {
        // A repeat read from a damaged document could ask for billions of
        // (empty) steps; none past a sequence's capacity is ever written.
        if (repeat > 1 && result.size() >= SliceGrid::maxSteps)
            break;

        StepSlices step;
        appendBaseSteps (step, base, s, block);

        // Every later run of span base steps folds onto the same step, at offsets s + span, s + 2
        // * span and so on.
        if (repeat > 1)
            for (auto e = s + span; e < baseCount; e += span)
                appendBaseSteps (step, base, e, block);

        result.add (std::move (step));
    }

    return result;
}
} // namespace

//==============================================================================
juce::ValueTree SliceGrid::Borders::toValueTree() const
{
    // x borders are written before y borders, each as one "Border" child with "axis" and "value",
    // keeping the list order.
    juce::ValueTree grid (DataIdentifiers::Grid);

    auto addBorders = [&grid] (const juce::Array<int>& values, const char* axis)
    {
        for (auto value : values)
        {
            juce::ValueTree border (borderType);
            border.setProperty ("axis", axis, nullptr);
            border.setProperty ("value", value, nullptr);
            grid.appendChild (border, nullptr);
        }
    };

    addBorders (xBorders, "x");
    addBorders (yBorders, "y");
    return grid;
}

SliceGrid::Borders SliceGrid::Borders::fromValueTree (const juce::ValueTree& grid)
{
    Borders result;

    for (const auto& border : grid)
    {
        // A missing value reads 0, an axis other than exactly "x" counts as y, and a repeated
        // value on one axis is kept once.
        const auto value = static_cast<int> (border.getProperty ("value", 0));
        auto& list = border.getProperty ("axis").toString() == "x" ? result.xBorders : result.yBorders;
        list.addIfNotAlreadyThere (value);
    }

    return result;
}

// Orders by centre x with NaN last; Axis::sorted relies on this for columns.
bool SliceGrid::SortedSliceComparatorOverX::operator() (const Slice& a, const Slice& b) const
{
    return lessWithNaNLast (getCentre (a).x, getCentre (b).x);
}

bool SliceGrid::SortedSliceComparatorOverY::operator() (const Slice& a, const Slice& b) const
{
    return lessWithNaNLast (getCentre (a).y, getCentre (b).y);
}

//==============================================================================
juce::Point<float> SliceGrid::getCentre (const Slice& slice)
{
    // The centre is the midpoint of vertices 0 and 2, the diagonal of the input quadrilateral:
    // (10,20) and (30,60) give (20,40).
    const auto v0 = vertexOrOrigin (slice.inputRect, 0);
    const auto v2 = vertexOrOrigin (slice.inputRect, 2);
    return v0 + (v2 - v0) * 0.5f;
}

juce::Rectangle<float> SliceGrid::getExtent (const Slice& slice)
{
    // The mask, when it has points, decides the extent; otherwise the input rectangle's vertices
    // do, and no points give an empty rectangle.
    const auto& points = slice.mask.isEmpty() ? slice.inputRect : slice.mask;

    if (points.isEmpty())
        return {};

    return juce::Rectangle<float>::findAreaContainingPoints (points.begin(), points.size());
}

//==============================================================================
void SliceGrid::recalculate (juce::Array<Slice> slices)
{
    // With no slices the grid falls back to borders 0 and 32 on each axis and no columns or rows,
    // so rebuildCells leaves no cells.
    if (slices.isEmpty())
    {
        xBorders = { 0, 32 };
        yBorders = { 0, 32 };
        columns.clear();
        rows.clear();
    }
    else if (! xBorders.isEmpty() && ! yBorders.isEmpty())
    {
        fillFromGivenBorders (slices);
    }
    else
    {
        Axis { true }.place (slices, columns, xBorders);
        Axis { false }.place (slices, rows, yBorders);
    }

    // The cells are always rebuilt from the new columns and rows, whichever path was taken.
    rebuildCells();
}

void SliceGrid::fillFromGivenBorders (const juce::Array<Slice>& slices)
{
    auto makeEmptyLists = [] (juce::Array<StepSlices>& lists, const juce::Array<int>& borders)
    {
        lists.clearQuick();
        // N borders give N - 1 intervals; one border or none gives none.
        lists.insertMultiple (0, {}, juce::jmax (0, borders.size() - 1));
    };

    // Borders in order (the usual case) are searched instead of scanned: at
    // LED-wall scale the scan is slices x borders. Out of order, a centre
    // may lie in several intervals, so every interval is tried.
    auto asFloats = [] (const juce::Array<int>& borders)
    {
        std::vector<float> values;
        values.reserve ((size_t) borders.size());

        for (auto b : borders)
            values.push_back (static_cast<float> (b));

        return values;
    };

    const auto xValues = asFloats (xBorders);
    const auto yValues = asFloats (yBorders);
    // is_sorted accepts equal neighbours; a repeated border then makes an empty interval between
    // them.
    const auto xInOrder = std::is_sorted (xValues.begin(), xValues.end());
    const auto yInOrder = std::is_sorted (yValues.begin(), yValues.end());

    // A centre exactly on a border belongs to the interval ending there.
    auto addToIntervals = [] (juce::Array<StepSlices>& lists, const std::vector<float>& borders, bool inOrder,
                              float centre, juce::int64 id)
    {
        if (inOrder)
        {
            // The first border not below the centre ends the only interval
            // that can hold it (a NaN centre finds none).
            const auto end = std::lower_bound (borders.begin(), borders.end(), centre);
            const auto k = static_cast<int> (end - borders.begin()) - 1;

            // With borders {0, 10, 20}: centre 10 finds index 1, so k is 0 and it lands in (0,
            // 10]; centre 0 finds index 0, k is -1 and it lands nowhere, as does centre 25.
            if (end != borders.end() && k >= 0 && borders[(size_t) k] < centre && centre <= *end)
                lists.getReference (k).add (id);

            return;
        }

        // Out of order, every interval is checked: with {0, 20, 10, 30} a centre of 15 lies in
        // both (0, 20] and (10, 30], so the slice joins two lists.
        for (size_t k = 0; k + 1 < borders.size(); ++k)
            if (borders[k] < centre && centre <= borders[k + 1])
                lists.getReference (static_cast<int> (k)).add (id);
    };

    makeEmptyLists (columns, xBorders);
    makeEmptyLists (rows, yBorders);

    for (const auto& slice : slices)
    {
        const auto centre = getCentre (slice);
        // A slice may end up in several columns or rows, or in none when its centre lies outside
        // every interval.
        addToIntervals (columns, xValues, xInOrder, centre.x, slice.uniqueId);
        addToIntervals (rows, yValues, yInOrder, centre.y, slice.uniqueId);
    }
}

void SliceGrid::rebuildCells()
{
    cells.clear();

    // Every (id, row) pair in row order, sorted by id: a slice can lie in
    // several rows when the borders were given out of order.
    std::vector<std::pair<juce::int64, int>> rowOfId;

    for (int r = 0; r < rows.size(); ++r)
        for (auto id : rows.getReference (r))
            rowOfId.emplace_back (id, r);

    // The stable sort keeps each id's pairs in row order, so a row holding an id twice leaves
    // adjacent equal pairs for std::unique.
    std::stable_sort (rowOfId.begin(), rowOfId.end(),
                      [] (const auto& a, const auto& b) { return a.first < b.first; });

    // A row holding an id twice still counts once.
    rowOfId.erase (std::unique (rowOfId.begin(), rowOfId.end()), rowOfId.end());

    const auto numColumns = columns.size();

    for (int c = 0; c < numColumns; ++c)
    {
        for (auto id : columns.getReference (c))
        {
            // equal_range needs the vector sorted by id alone, which is why the comparator ignores
            // the row part of the probe pair.
            const auto range = std::equal_range (rowOfId.begin(), rowOfId.end(), std::make_pair (id, 0),
                                                 [] (const auto& a, const auto& b) { return a.first < b.first; });

            for (auto it = range.first; it != range.second; ++it)
                cells[c + it->second * numColumns].add (id);
        }
    }
}

// Only stores the lists; the columns, rows and cells stay as they were until recalculate reads the
// borders.
void SliceGrid::setBorders (juce::Array<int> newXBorders, juce::Array<int> newYBorders)
{
    xBorders = std::move (newXBorders);
    yBorders = std::move (newYBorders);
}

StepSlices SliceGrid::getSlicesForIndex (int column, int row) const
{
    // Uses the same key as rebuildCells; a cell with no slices gives an empty step.
    const auto found = cells.find (column + row * columns.size());
    return found != cells.end() ? found->second : StepSlices();
}

//==============================================================================
StepSlices SliceGrid::contributionOf (const GridPattern& pattern, int x, int y,
                                      int effectiveColumns, int effectiveRows) const
{
    const auto numColumns = columns.size();
    const auto numRows = rows.size();
    // A flip reverses the index within the effective half, but a mirror pairs it with the opposite
    // side of the full count: with five mirrored columns, x 0 reads columns 0 and 4, and x 1 reads
    // columns 1 and 3.
    const auto cx = pattern.flipX ? effectiveColumns - 1 - x : x;
    const auto cy = pattern.flipY ? effectiveRows - 1 - y : y;

    auto result = getSlicesForIndex (cx, cy);

    if (pattern.mirrorX)
        result.addArray (getSlicesForIndex (numColumns - 1 - cx, cy));

    if (pattern.mirrorY)
        result.addArray (getSlicesForIndex (cx, numRows - 1 - cy));

    // With both mirrors the diagonally opposite cell completes the four quadrants.
    if (pattern.mirrorX && pattern.mirrorY)
        result.addArray (getSlicesForIndex (numColumns - 1 - cx, numRows - 1 - cy));

    return result;
}

juce::Array<StepSlices> SliceGrid::baseSteps (const GridPattern& pattern) const
{
    // With a mirror and an odd count the middle column (or row) is in the first half.
    const auto effectiveColumns = static_cast<int> (std::ceil (static_cast<float> (columns.size()) / (pattern.mirrorX ? 2.0f : 1.0f)));
    const auto effectiveRows = static_cast<int> (std::ceil (static_cast<float> (rows.size()) / (pattern.mirrorY ? 2.0f : 1.0f)));

    auto contribution = [&] (int x, int y) { return contributionOf (pattern, x, y, effectiveColumns, effectiveRows); };

    juce::Array<StepSlices> steps;

    auto addCellSteps = [&] (int outer, int inner, bool columnFirst)
    {
        // Cell steps skip empty cells, so a sparse grid gives fewer steps than cells.
        for (int a = 0; a < outer; ++a)
            for (int b = 0; b < inner; ++b)
                if (auto step = columnFirst ? contribution (a, b) : contribution (b, a); ! step.isEmpty())
                    steps.add (std::move (step));
    };

    // Line steps are added even when empty, so a row or column without slices still takes one
    // step.
    auto addLineSteps = [&] (int outer, int inner, bool columnFirst)
    {
        for (int a = 0; a < outer; ++a)
        {
            StepSlices step;

            for (int b = 0; b < inner; ++b)
                step.addArray (columnFirst ? contribution (a, b) : contribution (b, a));

            steps.add (std::move (step));
        }
    };

    switch (pattern.grain)
    {
        // For horizontal the outer loop runs over rows and the inner over columns, so contribution
        // receives (column, row).
        case GridPattern::horizontal: addCellSteps (effectiveRows, effectiveColumns, false); break;
        case GridPattern::vertical:   addCellSteps (effectiveColumns, effectiveRows, true); break;
        case GridPattern::row:        addLineSteps (effectiveRows, effectiveColumns, false); break;
        case GridPattern::column:     addLineSteps (effectiveColumns, effectiveRows, true); break;
        // Any other grain value gives no steps at all.
        default: break;
    }

    return steps;
}

juce::Array<StepSlices> SliceGrid::sort (GridPattern pattern) const
{
    // Draws from the shared system generator; the overload below takes a caller's Random so that a
    // seeded source gives a repeatable order.
    return sort (pattern, juce::Random::getSystemRandom());
}

juce::Array<StepSlices> SliceGrid::sort (GridPattern pattern, juce::Random& randomSource) const
{
    auto steps = mergeBlocks (baseSteps (pattern), pattern);

    if (pattern.random)
    {
        const auto n = steps.size();

        // Each position is swapped with an index drawn from the whole range, itself included; with
        // no steps the loop never calls nextInt.
        for (int i = 0; i < n; ++i)
            steps.swap (i, randomSource.nextInt (n));
    }

    return steps;
}
