/*
 * Checks how SliceGrid::sort turns the cells of a recalculated grid into steps under a
 * GridPattern, and how GridPattern writes and reads its "Pattern" node. Each test builds a grid
 * from small square slices with recalculate (after setBorders where borders are given), sorts it
 * one or more times and compares the steps as letter strings, id 1 being "A". One grid serves many
 * patterns, so sort must leave the cells as they were.
 */
#include <gtest/gtest.h>

#include "FactoryTestSupport.h"

using namespace kintra::test;

namespace
{
using Steps = std::vector<std::string>;

/** 2 x 2 grid, one slice per cell: A (0, 0), B (1, 0), C (0, 1), D (1, 1). */
void makeTwoByTwo (SliceGrid& grid)
{
    // The slices go in out of id order, so the grain 1 result A B C D shows that steps follow
    // position, not this list's order.
    grid.recalculate ({ sliceAt (4, 100, 100), sliceAt (1, 10, 10), sliceAt (3, 10, 100), sliceAt (2, 100, 10) });
}

/** One row of the given number of columns: A, B, C... */
void makeRow (SliceGrid& grid, int numColumns)
{
    juce::Array<Slice> slices;

    // Ids run left to right, 50 pixels apart on one line, so each slice gets its own column.
    for (int i = 0; i < numColumns; ++i)
        slices.add (sliceAt (i + 1, 10.0f + 50.0f * static_cast<float> (i), 10));

    grid.recalculate (slices);
}
} // namespace

//==============================================================================
TEST (GridPatternGeneration, TwoByTwoGrid)
{
    SliceGrid grid;
    makeTwoByTwo (grid);
    ASSERT_EQ (grid.cells.size(), 4u);

    struct Case
    {
        const char* name;
        GridPattern pattern;
        Steps expected;
    };

    // Grain 1 walks cells row by row, 2 column by column, 3 gives one step per row, 4 one per
    // column. Block joins consecutive base steps. Repeat r then gives r steps, step k holding base
    // steps k, k + r, k + 2r..., e.g. repeat 3 over A B C D gives "AD", "B", "C". Mirrors join
    // each cell with its mirror across the grid.
    const Case cases[] = {
        { "grain 1", pattern (1), { "A", "B", "C", "D" } },
        { "grain 2", pattern (2), { "A", "C", "B", "D" } },
        { "grain 3", pattern (3), { "AB", "CD" } },
        { "grain 4", pattern (4), { "AC", "BD" } },
        { "grain 0", pattern (0), {} },
        { "grain 5", pattern (5), {} },
        { "grain 5, repeat 2", pattern (5, [] (auto& p) { p.repeat = 2; }), { "", "" } },
        { "flipX", pattern (1, [] (auto& p) { p.flipX = true; }), { "B", "A", "D", "C" } },
        { "flipY", pattern (1, [] (auto& p) { p.flipY = true; }), { "C", "D", "A", "B" } },
        { "both flips", pattern (1, [] (auto& p) { p.flipX = p.flipY = true; }), { "D", "C", "B", "A" } },
        { "grain 3 flipY", pattern (3, [] (auto& p) { p.flipY = true; }), { "CD", "AB" } },
        { "grain 4 flipX", pattern (4, [] (auto& p) { p.flipX = true; }), { "BD", "AC" } },
        { "mirrorX", pattern (1, [] (auto& p) { p.mirrorX = true; }), { "AB", "CD" } },
        { "mirrorY", pattern (1, [] (auto& p) { p.mirrorY = true; }), { "AC", "BD" } },
        { "both mirrors", pattern (1, [] (auto& p) { p.mirrorX = p.mirrorY = true; }), { "ABCD" } },
        { "grain 2 mirrorX", pattern (2, [] (auto& p) { p.mirrorX = true; }), { "AB", "CD" } },
        { "block 2", pattern (1, [] (auto& p) { p.block = 2; }), { "AB", "CD" } },
        { "block 3", pattern (1, [] (auto& p) { p.block = 3; }), { "ABC", "D" } },
        { "repeat 2", pattern (1, [] (auto& p) { p.repeat = 2; }), { "AC", "BD" } },
        { "repeat 3", pattern (1, [] (auto& p) { p.repeat = 3; }), { "AD", "B", "C" } },
        { "repeat 2 block 2", pattern (1, [] (auto& p) { p.repeat = 2; p.block = 2; }), { "AB", "CD" } },
        { "repeat 3 block 2", pattern (1, [] (auto& p) { p.repeat = 3; p.block = 2; }), { "AB", "CD", "" } },
        { "repeat 5", pattern (1, [] (auto& p) { p.repeat = 5; }), { "A", "B", "C", "D", "" } },
        { "block 0 counts as 1", pattern (1, [] (auto& p) { p.block = 0; }), { "A", "B", "C", "D" } },
        { "block -3 counts as 1", pattern (2, [] (auto& p) { p.block = -3; }), { "A", "C", "B", "D" } },
        { "block 0 with repeat 2", pattern (1, [] (auto& p) { p.block = 0; p.repeat = 2; }), {} },
        { "random with one step", pattern (1, [] (auto& p) { p.mirrorX = p.mirrorY = p.random = true; }), { "ABCD" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (lettersOf (grid.sort (c.pattern)), c.expected) << c.name;

    EXPECT_EQ (grid.cells.size(), 4u) << "generation leaves the grid as it was";
}

TEST (GridPatternGeneration, RepeatBeyondTheBaseStepsGivesEmptySteps)
{
    SliceGrid grid;
    makeRow (grid, 2);
    // Repeat 3 over two base steps: the third step has no base step left and stays empty.
    EXPECT_EQ (lettersOf (grid.sort (pattern (1, [] (auto& p) { p.repeat = 3; }))), (Steps { "A", "B", "" }));
}

TEST (GridPatternGeneration, MirrorFoldsAnOddCountOntoTheMiddle)
{
    SliceGrid grid;
    makeRow (grid, 3);

    // With three columns the middle one is its own mirror, so B is listed twice in its step.
    EXPECT_EQ (lettersOf (grid.sort (pattern (1, [] (auto& p) { p.mirrorX = true; }))), (Steps { "AC", "BB" }));
    EXPECT_EQ (lettersOf (grid.sort (pattern (1, [] (auto& p) { p.mirrorX = p.flipX = true; }))), (Steps { "BB", "AC" }));
    // Grain 3 makes the single row one step, so both folded pairs land in it.
    EXPECT_EQ (lettersOf (grid.sort (pattern (3, [] (auto& p) { p.mirrorX = true; }))), (Steps { "ACBB" }));
}

TEST (GridPatternGeneration, CellStepsSkipEmptyCellsLineStepsKeepThem)
{
    SliceGrid grid;
    // Two columns and three rows of 50 pixels; no slice falls in the middle row.
    grid.setBorders ({ 0, 50, 100 }, { 0, 50, 100, 150 });
    grid.recalculate ({ sliceAt (1, 25, 25), sliceAt (2, 75, 25), sliceAt (3, 25, 125) });

    EXPECT_EQ (lettersOf (grid.sort (pattern (1))), (Steps { "A", "B", "C" }));
    EXPECT_EQ (lettersOf (grid.sort (pattern (2))), (Steps { "A", "C", "B" }));
    // A row step is kept for the empty middle row as "", while cell steps above skip empty cells.
    EXPECT_EQ (lettersOf (grid.sort (pattern (3))), (Steps { "AB", "", "C" }));
    EXPECT_EQ (lettersOf (grid.sort (pattern (4))), (Steps { "AC", "B" }));
}

TEST (GridPatternGeneration, RandomIsAPermutationOfTheUnshuffledSteps)
{
    SliceGrid grid;
    makeRow (grid, 12);

    auto plain = lettersOf (grid.sort (pattern (1)));
    auto shuffledPattern = pattern (1, [] (auto& p) { p.random = true; });

    // Two generators with the same seed must give the same order.
    juce::Random first (1234), again (1234);
    const auto shuffled = lettersOf (grid.sort (shuffledPattern, first));
    EXPECT_EQ (lettersOf (grid.sort (shuffledPattern, again)), shuffled) << "a seed repeats the shuffle";
    // Holds only because this seed's shuffle of 12 steps is not the identity.
    EXPECT_NE (shuffled, plain);

    auto sortedBack = shuffled;
    // The plain steps are "A" to "L" in order, so sorting the shuffled letters back must give them
    // exactly.
    std::sort (sortedBack.begin(), sortedBack.end());
    EXPECT_EQ (sortedBack, plain);

    // Without a seed the system's random source is used; still a permutation.
    auto unseeded = lettersOf (grid.sort (shuffledPattern));
    std::sort (unseeded.begin(), unseeded.end());
    EXPECT_EQ (unseeded, plain);
}

TEST (GridPatternGeneration, AbsurdRepeatIsBoundedToASequencesCapacity)
{
    SliceGrid grid;
    makeTwoByTwo (grid);

    const auto steps = grid.sort (pattern (1, [] (auto& p) { p.repeat = std::numeric_limits<int>::max(); p.block = 1000000; }));
    // Block 1000000 puts all four cells in one base step, and the huge repeat would ask for
    // billions of steps; the count stops at SliceGrid::maxSteps.
    ASSERT_EQ (steps.size(), SliceGrid::maxSteps);
    EXPECT_EQ (lettersOf (steps[0]), "ABCD");
    EXPECT_EQ (lettersOf (steps[1]), "");
}

//==============================================================================
TEST (GridPatternNode, WritesEightParametersInOrder)
{
    // The unset fields keep their defaults, and the node still writes all eight, flipX and both
    // mirrors as 0.
    GridPattern p;
    p.grain = 3;
    p.flipY = true;
    p.repeat = 2;
    p.block = 4;
    p.random = true;

    EXPECT_EQ (xmlOf (p.toValueTree()),
               "<Pattern>"
               "<Parameter id=\"grain\" type=\"i\" value=\"3\"/>"
               "<Parameter id=\"flipX\" type=\"b\" value=\"0\"/>"
               "<Parameter id=\"flipY\" type=\"b\" value=\"1\"/>"
               "<Parameter id=\"repeat\" type=\"i\" value=\"2\"/>"
               "<Parameter id=\"block\" type=\"i\" value=\"4\"/>"
               "<Parameter id=\"mirrorX\" type=\"b\" value=\"0\"/>"
               "<Parameter id=\"mirrorY\" type=\"b\" value=\"0\"/>"
               "<Parameter id=\"random\" type=\"b\" value=\"1\"/>"
               "</Pattern>");
}

TEST (GridPatternNode, ReadsWhatItWroteAndToleratesHandEdits)
{
    // The braces fill the fields in the order the node writes them: grain, flipX, flipY, repeat,
    // block, mirrorX, mirrorY, random.
    GridPattern written { 4, true, false, 3, 2, false, true, true };
    const auto read = GridPattern::fromValueTree (juce::ValueTree::fromXml (written.toValueTree().toXmlString()));
    // Compared through XML so that every field is checked at once.
    EXPECT_EQ (xmlOf (read.toValueTree()), xmlOf (written.toValueTree()));

    const auto edited = GridPattern::fromValueTree (juce::ValueTree::fromXml (
        "<Pattern><Parameter id=\"grain\" value=\"2\"/><Parameter id=\"grain\" value=\"4\"/>"
        "<Parameter id=\"Repeat\" value=\"7\"/>"           // ids are case-sensitive
        "<Other id=\"flipX\" value=\"true\"/>"              // any child type counts
        "<Parameter id=\"block\"/>"                         // no value reads 0
        "<Parameter id=\"mirrorY\" value=\"yes\"/></Pattern>"));

    // Of the two grain entries the later one wins.
    EXPECT_EQ (edited.grain, 4);
    // The miscased "Repeat" is ignored, so repeat keeps its default of 1.
    EXPECT_EQ (edited.repeat, 1);
    EXPECT_TRUE (edited.flipX);
    EXPECT_EQ (edited.block, 0);
    EXPECT_TRUE (edited.mirrorY);
    EXPECT_FALSE (edited.flipY);
    EXPECT_FALSE (edited.random);
}
