/*
 * Tests SliceGrid, which places slices into columns, rows and cells. The static helpers give a
 * slice's centre from its input rect and its extent from the mask when there is one. With no given
 * borders, recalculate groups centres lying within 10 of each group's first sorted centre, puts
 * the outer borders 10 pixels outside the extents, and splits each gap, or the centres, between
 * groups. With both border lists set before recalculate, each slice goes to every interval border
 * k < centre <= border k + 1. The last tests write and read the Borders value tree.
 */
#include <gtest/gtest.h>

#include "FactoryTestSupport.h"

using namespace kintra::test;

namespace
{
// Copies a juce::Array into a std::vector, so EXPECT_EQ can compare it with a brace list and print
// both sides when it fails.
std::vector<int> vec (const juce::Array<int>& a) { return { a.begin(), a.end() }; }

// Turns each column's ids into one string through lettersOf; as the expectations below read it,
// "AB" means slices 1 and 2 share a column.
std::vector<std::string> columnsOf (const SliceGrid& grid) { return lettersOf (grid.columns); }
std::vector<std::string> rowsOf (const SliceGrid& grid) { return lettersOf (grid.rows); }

// Keeps grid.cells' keys, which the interval-rule test below takes as column + row * column count,
// and gives each key the letters of its ids.
std::map<int, std::string> cellsOf (const SliceGrid& grid)
{
    std::map<int, std::string> result;

    for (const auto& [key, ids] : grid.cells)
        result[key] = lettersOf (ids);

    return result;
}
} // namespace

//==============================================================================
TEST (SliceGridValues, CentreAndExtent)
{
    // rectSlice (1, 10, 20, 30, 40) spans x 10..40 and y 20..60, so its centre is (25, 40) and its
    // extent is the rect itself.
    auto slice = rectSlice (1, 10, 20, 30, 40);
    EXPECT_EQ (SliceGrid::getCentre (slice), juce::Point<float> (25, 40));
    EXPECT_EQ (SliceGrid::getExtent (slice), juce::Rectangle<float> (10, 20, 30, 40));

    // The mask, when there is one, decides the extent but not the centre.
    slice.mask = points ({ { 0, 0 }, { 5, 1 }, { 2, 8 } });
    // The three mask points span x 0..5 and y 0..8, which becomes the extent; the centre still
    // comes from the input rect.
    EXPECT_EQ (SliceGrid::getExtent (slice), juce::Rectangle<float> (0, 0, 5, 8));
    EXPECT_EQ (SliceGrid::getCentre (slice), juce::Point<float> (25, 40));

    // Missing vertices count as (0, 0).
    Slice twoVertices;
    twoVertices.inputRect = points ({ { 10, 10 }, { 30, 10 } });
    // The expected (5, 5) is half of the first vertex (10, 10) taken with a third vertex counted
    // as (0, 0).
    EXPECT_EQ (SliceGrid::getCentre (twoVertices), juce::Point<float> (5, 5));
    EXPECT_EQ (SliceGrid::getCentre (Slice()), juce::Point<float>());
    EXPECT_TRUE (SliceGrid::getExtent (Slice()).isEmpty());
}

TEST (SliceGrid, NoSlicesGivesTheDefaultBordersAndNoCells)
{
    SliceGrid grid;
    // Both lists are given, yet with no slices the borders fall back to 0 and 32 on each axis.
    grid.setBorders ({ 5, 50, 500 }, { 7, 70 });
    grid.recalculate ({});

    EXPECT_EQ (vec (grid.xBorders), (std::vector<int> { 0, 32 }));
    EXPECT_EQ (vec (grid.yBorders), (std::vector<int> { 0, 32 }));
    EXPECT_TRUE (grid.columns.isEmpty());
    EXPECT_TRUE (grid.rows.isEmpty());
    EXPECT_TRUE (grid.cells.empty());
    // On an empty grid the index lookup and sort return empty lists rather than failing.
    EXPECT_TRUE (grid.getSlicesForIndex (0, 0).isEmpty());
    EXPECT_TRUE (grid.sort ({}).isEmpty());
}

TEST (SliceGrid, OneSliceGetsBordersTenPixelsOutsideItsExtent)
{
    SliceGrid grid;
    // The extent x 100..140 and y 50..70 gives borders 90, 150 and 40, 80.
    grid.recalculate ({ rectSlice (7, 100, 50, 40, 20) });

    EXPECT_EQ (vec (grid.xBorders), (std::vector<int> { 90, 150 }));
    EXPECT_EQ (vec (grid.yBorders), (std::vector<int> { 40, 80 }));
    ASSERT_EQ (grid.cells.size(), 1u);
    EXPECT_EQ (grid.getSlicesForIndex (0, 0), StepSlices { 7 });
}

TEST (SliceGrid, GroupsAreMeasuredFromTheirFirstSlice)
{
    struct Case
    {
        std::vector<float> centres;
        std::vector<std::string> columns;
    };

    // Each case lists centres by id order and the expected columns; 9.9 below 10 joins the group,
    // while exactly 10.0 starts a new one.
    const Case cases[] = {
        { { 0, 6, 12 }, { "AB", "C" } }, // 12 - 0 is not below 10, although 12 - 6 is
        { { 0, 9.9f }, { "AB" } },
        { { 0, 10.0f }, { "A", "B" } },
        { { 12, 0, 6 }, { "BC", "A" } }, // grouped in sorted order
    };

    for (const auto& c : cases)
    {
        juce::Array<Slice> slices;

        for (size_t i = 0; i < c.centres.size(); ++i)
            slices.add (sliceAt (static_cast<juce::int64> (i + 1), c.centres[i], 50));

        SliceGrid grid;
        grid.recalculate (slices);
        // The first centre is streamed so a failure names its case.
        EXPECT_EQ (columnsOf (grid), c.columns) << "centres starting " << c.centres.front();
        EXPECT_EQ (rowsOf (grid).size(), 1u);
    }
}

TEST (SliceGrid, InnerBordersSplitTheGapOrTheCentres)
{
    // Extents ending at 140 and starting at 160: halfway across the gap.
    SliceGrid gap;
    // Outer borders are 100 - 10 and 200 + 10; the inner border is 150, halfway across the gap
    // 140..160.
    gap.recalculate ({ rectSlice (1, 100, 0, 40, 10), rectSlice (2, 160, 0, 40, 10) });
    EXPECT_EQ (vec (gap.xBorders), (std::vector<int> { 90, 150, 210 }));

    // Overlapping extents (0..100 and 50..150): halfway between their centres.
    SliceGrid overlap;
    // Centres 50 and 100 give the inner border 75; the outer ones are 0 - 10 and 150 + 10.
    overlap.recalculate ({ rectSlice (1, 0, 0, 100, 10), rectSlice (2, 50, 0, 100, 10) });
    EXPECT_EQ (vec (overlap.xBorders), (std::vector<int> { -10, 75, 160 }));
    EXPECT_EQ (columnsOf (overlap), (std::vector<std::string> { "A", "B" }));
}

TEST (SliceGrid, GroupExtentSkipsEmptyExtents)
{
    // The first slice of the group has a one-point mask (an empty extent), so
    // the group's extent is that of the second slice alone.
    auto point = sliceAt (1, 90, 50);
    point.mask = points ({ { 0, 0 } });
    // Extent x 80..110, y 40..60, centre 95; the point slice's centre 90 is 5 away, so both form
    // one group.
    auto wide = rectSlice (2, 80, 40, 30, 20);

    SliceGrid grid;
    // Passed with wide first, yet the point's centre sorts first and leads the group; its empty
    // extent is skipped, or borders would reach back to 0.
    grid.recalculate ({ wide, point });
    EXPECT_EQ (columnsOf (grid), (std::vector<std::string> { "AB" }));
    EXPECT_EQ (vec (grid.xBorders), (std::vector<int> { 70, 120 }));
    EXPECT_EQ (vec (grid.yBorders), (std::vector<int> { 30, 70 }));
}

TEST (SliceGrid, ARepeatedInnerBorderIsNotAppendedAgain)
{
    // Centres 5, 25 and 45 make three columns, but the masks place the third
    // column's extent back at 0..10: both inner borders come out at 15.
    auto a = sliceAt (1, 5, 5);
    auto b = sliceAt (2, 25, 5);
    auto c = sliceAt (3, 45, 5);
    a.mask = points ({ { 0, 0 }, { 10, 10 } });
    b.mask = points ({ { 20, 0 }, { 30, 10 } });
    c.mask = points ({ { 0, 0 }, { 10, 10 } });

    // Extents 0..10, 20..30, 0..10 give -10 first, 15 between A and B, 15 again between B and C,
    // which is dropped, then 10 + 10 = 20 last.
    SliceGrid grid;
    grid.recalculate ({ a, b, c });
    EXPECT_EQ (columnsOf (grid), (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_EQ (vec (grid.xBorders), (std::vector<int> { -10, 15, 20 }));
}

TEST (SliceGrid, AutomaticCellsHoldEverySliceOnce)
{
    SliceGrid grid;
    // Slices 1 and 5 sit 2 apart on both axes, so they share a column, a row and a cell.
    grid.recalculate ({ sliceAt (1, 10, 10), sliceAt (2, 100, 10), sliceAt (3, 10, 100), sliceAt (4, 100, 100),
                        sliceAt (5, 12, 12) });

    EXPECT_EQ (columnsOf (grid), (std::vector<std::string> { "ACE", "BD" }));
    EXPECT_EQ (rowsOf (grid), (std::vector<std::string> { "ABE", "CD" }));
    // With two columns, key 0 is column 0 row 0, key 1 column 1 row 0, key 2 column 0 row 1, key 3
    // column 1 row 1.
    EXPECT_EQ (cellsOf (grid), (std::map<int, std::string> { { 0, "AE" }, { 1, "B" }, { 2, "C" }, { 3, "D" } }));
}

TEST (SliceGrid, GivenBordersAreUsedAsTheyAre)
{
    SliceGrid grid;
    grid.setBorders ({ 0, 100, 200 }, { 0, 100 });
    EXPECT_TRUE (grid.cells.empty()) << "setBorders alone builds nothing";

    // Intervals are (0, 100] and (100, 200]: 100 falls in the first, 100.5 in the second, while
    // 250 and 0 fall in none, so C and D get no cell.
    grid.recalculate ({ sliceAt (1, 100, 50),    // on a border: the column ending there
                        sliceAt (2, 100.5f, 50),
                        sliceAt (3, 250, 50),    // beyond every border
                        sliceAt (4, 0, 50) });   // on the first border: in no column

    EXPECT_EQ (vec (grid.xBorders), (std::vector<int> { 0, 100, 200 }));
    EXPECT_EQ (columnsOf (grid), (std::vector<std::string> { "A", "B" }));
    EXPECT_EQ (rowsOf (grid), (std::vector<std::string> { "ABCD" }));
    EXPECT_EQ (cellsOf (grid), (std::map<int, std::string> { { 0, "A" }, { 1, "B" } }));
}

TEST (SliceGrid, OutOfOrderBordersStayAndCanPutASliceInSeveralCells)
{
    SliceGrid grid;
    // The x intervals are (0, 200], (200, 0] and (0, 200]; the middle one can hold nothing, so
    // centre 50 lands in columns 0 and 2. The y interval (100, 0] holds nothing.
    grid.setBorders ({ 0, 200, 0, 200 }, { 100, 0 });
    grid.recalculate ({ sliceAt (1, 50, 50) });

    EXPECT_EQ (vec (grid.xBorders), (std::vector<int> { 0, 200, 0, 200 }));
    EXPECT_EQ (columnsOf (grid), (std::vector<std::string> { "A", "", "A" }));
    EXPECT_EQ (rowsOf (grid), (std::vector<std::string> { "" }));
    EXPECT_TRUE (grid.cells.empty()) << "no row interval holds the slice";

    grid.setBorders ({ 0, 200, 0, 200 }, { 0, 100 });
    grid.recalculate ({ sliceAt (1, 50, 50) });
    // With three columns, row 0 gives keys 0 and 2.
    EXPECT_EQ (cellsOf (grid), (std::map<int, std::string> { { 0, "A" }, { 2, "A" } }));
}

TEST (SliceGrid, GivenBordersPlaceEverySliceByTheIntervalRule)
{
    // Every slice goes to each interval border k < centre <= border k + 1,
    // whatever the borders: in order, repeated, out of order, too large for
    // a float to tell apart, and centres that are not numbers.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // A fixed seed repeats the same 400 slices each run; every fourth x is offset by 0.5 so that
    // some centres fall between integers.
    juce::Random random (108);
    juce::Array<Slice> slices;

    for (int i = 0; i < 400; ++i)
        slices.add (sliceAt (i + 1, (float) random.nextInt (1200) - 100.0f + (i % 4 == 0 ? 0.5f : 0.0f),
                             (float) random.nextInt (700) - 50.0f));

    slices.add (sliceAt (1001, nan, 10));
    slices.add (sliceAt (1002, 10, std::numeric_limits<float>::infinity()));
    slices.add (sliceAt (1003, 300, 300)); // exactly on borders below
    slices.add (sliceAt (5, 150, 150));    // an id standing in two screens, once
    slices.add (sliceAt (5, 150, 150));    // in the same place and once elsewhere
    slices.add (sliceAt (5, 450, 450));

    const std::vector<std::pair<juce::Array<int>, juce::Array<int>>> borderSets {
        { { 0, 100, 200, 300, 1000 }, { 0, 300, 600 } },
        { { -50, 0, 0, 300, 300, 900 }, { 300, 300 } },
        { { 0, 500, 200, 800, 100 }, { 600, 0, 300 } },
        { { 16777216, 16777217, 16777218 }, { -16777218, -16777217 } },
        { { 300 }, { 0, 1000 } },
    };

    // The reference rule: borders compare as floats, and a NaN centre fails both comparisons, so
    // it lands in no interval.
    auto intervalsOf = [] (float centre, const juce::Array<int>& borders)
    {
        std::vector<int> found;
        for (int k = 0; k + 1 < borders.size(); ++k)
            if ((float) borders[k] < centre && centre <= (float) borders[k + 1])
                found.push_back (k);
        return found;
    };

    for (size_t set = 0; set < borderSets.size(); ++set)
    {
        const auto& [xs, ys] = borderSets[set];
        const auto what = "border set " + std::to_string (set);
        SliceGrid grid;
        grid.setBorders (xs, ys);
        grid.recalculate (slices);

        // jmax keeps a one-border list such as { 300 } at zero intervals instead of a negative
        // size.
        std::vector<StepSlices> columns ((size_t) juce::jmax (0, xs.size() - 1)), rows ((size_t) juce::jmax (0, ys.size() - 1));
        std::map<int, StepSlices> cells;

        for (const auto& slice : slices)
        {
            const auto c = SliceGrid::getCentre (slice);
            for (auto k : intervalsOf (c.x, xs))
                columns[(size_t) k].add (slice.uniqueId);
            for (auto k : intervalsOf (c.y, ys))
                rows[(size_t) k].add (slice.uniqueId);
        }

        // A cell gets an id when any row holds that id; since rows are checked by id, the copies
        // of id 5 at two places share their cells.
        for (int c = 0; c < (int) columns.size(); ++c)
            for (auto id : columns[(size_t) c])
                for (int r = 0; r < (int) rows.size(); ++r)
                    if (rows[(size_t) r].contains (id))
                        cells[c + r * (int) columns.size()].add (id);

        ASSERT_EQ (grid.columns.size(), (int) columns.size()) << what;
        ASSERT_EQ (grid.rows.size(), (int) rows.size()) << what;

        for (size_t k = 0; k < columns.size(); ++k)
            EXPECT_EQ (grid.columns[(int) k], columns[k]) << "column " << k << " of borders " << what;

        for (size_t k = 0; k < rows.size(); ++k)
            EXPECT_EQ (grid.rows[(int) k], rows[k]) << "row " << k << " of borders " << what;

        // The whole map is compared, so extra or missing keys fail as well as wrong contents.
        EXPECT_EQ (grid.cells, cells) << what;
    }
}

TEST (SliceGrid, OneGivenListIsNotEnough)
{
    SliceGrid grid;
    // With the y list empty, the given x list is ignored too, and both axes are built from the
    // extent as in the one-slice test.
    grid.setBorders ({ 0, 1000 }, {});
    grid.recalculate ({ rectSlice (1, 100, 50, 40, 20) });

    EXPECT_EQ (vec (grid.xBorders), (std::vector<int> { 90, 150 }));
    EXPECT_EQ (vec (grid.yBorders), (std::vector<int> { 40, 80 }));
}

TEST (SliceGrid, DamagedCoordinatesStaySafe)
{
    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    juce::Array<Slice> slices;
    slices.add (rectSlice (1, 0, 0, 10, 10));
    slices.add (rectSlice (2, inf, 0, 10, 10));
    slices.add (rectSlice (3, -inf, nan, 10, 10));
    // Values near the float limit, whose sums and differences can overflow to infinity.
    slices.add (rectSlice (4, 3e38f, -3e38f, 3e38f, 10));

    for (int i = 0; i < 40; ++i)
        slices.add (rectSlice (10 + i, (i % 3) == 0 ? nan : static_cast<float> (i * 7), nan, 1, 1));

    SliceGrid grid;
    grid.recalculate (slices);

    int placed = 0;

    for (const auto& column : grid.columns)
        placed += column.size();

    // The column sizes must add up to the slice count, so no damaged slice is dropped or counted
    // twice.
    EXPECT_EQ (placed, slices.size());
    EXPECT_FALSE (grid.xBorders.isEmpty());
    EXPECT_FALSE (grid.yBorders.isEmpty());

    // sort must give a non-empty order for both a default pattern and a filled-in one, even over
    // NaN and infinite centres.
    for (const auto& pattern : { GridPattern(), GridPattern { GridPattern::row, true, true, 3, 2, true, true, false } })
        EXPECT_FALSE (grid.sort (pattern).isEmpty());
}

//==============================================================================
TEST (SliceGridBorders, WritesTheGridNode)
{
    // The x list comes first; toValueTree writes x then y, each in the given order, so -5 stays
    // between 40 and 80.
    SliceGrid::Borders borders { { 90, 150 }, { 40, -5, 80 } };
    EXPECT_EQ (xmlOf (borders.toValueTree()),
               "<grid><Border axis=\"x\" value=\"90\"/><Border axis=\"x\" value=\"150\"/>"
               "<Border axis=\"y\" value=\"40\"/><Border axis=\"y\" value=\"-5\"/>"
               "<Border axis=\"y\" value=\"80\"/></grid>");

    // Empty Borders give a grid node with no children.
    EXPECT_EQ (xmlOf (SliceGrid::Borders().toValueTree()), "<grid/>");
}

TEST (SliceGridBorders, ReadsTheGridNodeLeniently)
{
    const auto grid = juce::ValueTree::fromXml (
        "<grid><Border axis=\"x\" value=\"20\"/><Border axis=\"y\" value=\"5\"/>"
        "<Border axis=\"x\" value=\"10\"/><Border axis=\"x\" value=\"20\"/>" // repeat: dropped
        "<Border axis=\"X\" value=\"7\"/>"                                   // capital: a row border
        "<Other axis=\"x\" value=\"30\"/>"                                   // any child type counts
        "<Border axis=\"x\"/><Border value=\"9\"/></grid>");                 // no value: 0; no axis: y

    // The repeated x 20 is dropped and order of first appearance kept: x 20, 10, 30, 0 and y 5, 7,
    // 9.
    const auto borders = SliceGrid::Borders::fromValueTree (grid);
    EXPECT_EQ (vec (borders.xBorders), (std::vector<int> { 20, 10, 30, 0 }));
    EXPECT_EQ (vec (borders.yBorders), (std::vector<int> { 5, 7, 9 }));

    // Written borders read back unchanged.
    const auto roundTrip = SliceGrid::Borders::fromValueTree (SliceGrid::Borders { { 1, 2 }, { 3 } }.toValueTree());
    EXPECT_EQ (vec (roundTrip.xBorders), (std::vector<int> { 1, 2 }));
    EXPECT_EQ (vec (roundTrip.yBorders), (std::vector<int> { 3 }));
}
