/*
 * Covers how ChaseController builds steps from a SliceGrid and a GridPattern, what it stores under
 * a sequence node and which notifications it sends. setGridPattern, setGridBorders, runFactory and
 * recalculateGrid each fill steps from the grid's cells, while the pattern and borders go into the
 * sequence's grid and Pattern children only once the sequence has a node. The fixture lays out
 * four slices in a 2 x 2 grid and registers two RecordingViews that write into one shared log, so
 * the log shows both the kind and the order of notifications. Most tests first call
 * grid().recalculate so the grid has cells before a pattern is applied.
 */
#include <gtest/gtest.h>

#include "ControllerTestSupport.h"
#include "TestSupport.h"
#include "factory/FactoryTestSupport.h"

using namespace kintra::test;

namespace
{
using Steps = std::vector<std::string>;
using Log = std::vector<std::string>;

/** The node types of a sequence's children, in order, separated by spaces. */
std::string childTypesOf (const juce::ValueTree& tree)
{
    juce::StringArray types;

    for (const auto& child : tree)
        types.add (child.getType().toString());

    // A sequence with steps, grid and Pattern children, for instance, gives "steps grid Pattern".
    return types.joinIntoString (" ").toStdString();
}

/** 2 x 2 slices, one per cell of the automatic grid: A (0, 0), B (1, 0),
    C (0, 1), D (1, 1). Automatic borders: {-2, 55, 112} on both axes. */
struct ControllerFactory : ::testing::Test
{
    ControllerFactory()
    {
        // Slice ids 1 to 4 are the letters A to D that steps() reports; their positions put one
        // slice in each cell.
        addScreen (controller, { sliceAt (1, 10, 10), sliceAt (2, 100, 10), sliceAt (3, 10, 100), sliceAt (4, 100, 100) });
        // Registered A then B, so each notification appears in the log as an A entry followed by a
        // B entry.
        controller.addListener (&first);
        controller.addListener (&second);
    }

    /** Steps 0 to last of the current sequence, as letters. */
    Steps steps()
    {
        juce::Array<StepSlices> result;

        // Includes getLastStepIndex(): with last 3 this reads four steps.
        for (int k = 0; k <= controller.getLastStepIndex(); ++k)
            result.add (controller.getStep (controller.currentSequence, k));

        return lettersOf (result);
    }

    // The tree is invalid while the sequence has no node.
    juce::ValueTree sequence (int index) { return controller.dataManager.getSequenceTree (index); }
    SliceGrid& grid() { return ChaseControllerTestAccess::sliceGrid (controller); }

    // log is declared before the views, which are built in declaration order and take it by
    // reference.
    Log log;
    ChaseController controller;
    RecordingView first { log, "A" }, second { log, "B" };
};

// Expected logs: a step change alone, a sequence change alone, and a step change followed by a
// sequence change.
const Log stepToBoth { "A:step", "B:step" };
const Log sequenceToBoth { "A:sequence", "B:sequence" };
const Log stepThenSequence { "A:step", "B:step", "A:sequence", "B:sequence" };
} // namespace

//==============================================================================
TEST_F (ControllerFactory, SetGridPatternReplacesTheStepsAndShortensTheSequence)
{
    // Ten steps, each holding slice 9, so any leftovers past the new last step would show.
    controller.setLastStep (9);
    for (int k = 0; k < 10; ++k)
        controller.setStep (0, k, { 9 });

    grid().recalculate (controller.getAllSlices (false));
    log.clear();
    // Horizontal gives one slice per step across the rows, A, B, C, D, and the last step index
    // drops from 9 to 3.
    controller.setGridPattern (pattern (GridPattern::horizontal));

    EXPECT_EQ (steps(), (Steps { "A", "B", "C", "D" }));
    EXPECT_EQ (controller.getLastStepIndex(), 3);
    EXPECT_EQ (sequence (0).getChildWithName (DataIdentifiers::Steps).getNumChildren(), 4) << "older steps are pruned";
    // Only step notices go out, since the current sequence itself does not change.
    EXPECT_EQ (log, stepToBoth);
    // The grid and Pattern nodes follow the steps node, in that order.
    EXPECT_EQ (childTypesOf (sequence (0)), "steps grid Pattern");
}

TEST_F (ControllerFactory, SetGridPatternOnASequenceWithoutNodeWritesOnlyTheSteps)
{
    // Sequence 5 has no node, unlike sequence 0 in the test above, which setLastStep and setStep
    // had already given one.
    controller.currentSequence = 5;
    grid().recalculate (controller.getAllSlices (false));
    controller.setGridPattern (pattern (GridPattern::column));

    // Column groups by column: A with C, B with D.
    EXPECT_EQ (steps(), (Steps { "AC", "BD" }));
    EXPECT_EQ (childTypesOf (sequence (5)), "steps") << "no grid or pattern is stored the first time";
    EXPECT_EQ (log, stepToBoth);
}

TEST_F (ControllerFactory, SetGridPatternWithoutStepsKeepsTheStepsButStoresGridAndPattern)
{
    // The first call creates the node with steps only; the second, on a sequence that now has a
    // node, stores the grid and the row pattern too.
    grid().recalculate (controller.getAllSlices (false));
    controller.setGridPattern (pattern (GridPattern::horizontal));
    controller.setGridPattern (pattern (GridPattern::row));
    // A foreign child after them checks that later writes replace grid and Pattern in place rather
    // than append new ones.
    sequence (0).appendChild (juce::ValueTree ("note"), nullptr);
    // Lets the pending write finish, so the file check at the end has to wait for a new one.
    ASSERT_TRUE (waitForWrite (controller));

    // One cell covering all four slices; steps are not regenerated from it here.
    grid().setBorders ({ 0, 200 }, { 0, 300 });
    log.clear();
    // A pattern that yields no steps leaves the row steps AB and CD and notifies nobody, yet the
    // new borders and the pattern are stored.
    controller.setGridPattern (pattern (5));

    EXPECT_EQ (steps(), (Steps { "AB", "CD" }));
    EXPECT_TRUE (log.empty());
    EXPECT_EQ (childTypesOf (sequence (0)), "steps grid Pattern note") << "replaced in place";
    // The stored borders are the ones set on the grid, not automatic ones.
    EXPECT_EQ (xmlOf (sequence (0).getChildWithName (DataIdentifiers::Grid)),
               "<grid><Border axis=\"x\" value=\"0\"/><Border axis=\"x\" value=\"200\"/>"
               "<Border axis=\"y\" value=\"0\"/><Border axis=\"y\" value=\"300\"/></grid>");
    EXPECT_EQ (controller.getCurrentGridPattern().grain, 5);

    // Nothing was saved, yet the stored grid and pattern must reach the file.
    const auto file = controller.dataManager.documentFile;
    // pumpUntil waits up to 3000 ms for the new y border of 300 to appear in the file.
    EXPECT_TRUE (pumpUntil ([&] { return file.loadFileAsString().contains ("<Border axis=\"y\" value=\"300\"/>"); }, 3000));
}

TEST_F (ControllerFactory, StoredGridAndPatternInTheDocumentFile)
{
    const auto file = controller.dataManager.documentFile;
    // The initial write is let through first, so the next waitForWrite sees only the writes made
    // below.
    ASSERT_TRUE (waitForWrite (controller));

    grid().recalculate (controller.getAllSlices (false));
    // A default pattern first, so the sequence gets a node and the next two calls store grid and
    // pattern.
    controller.setGridPattern ({});
    // This pattern is replaced whole by the next call, so its mirrorY and repeat do not survive.
    controller.setGridPattern (pattern (GridPattern::vertical, [] (auto& p) { p.mirrorY = true; p.repeat = 3; }));
    controller.setGridPattern (pattern (GridPattern::column, [] (auto& p) { p.flipX = true; }));
    ASSERT_TRUE (waitForWrite (controller));

    // Compared from the indented sequences tag, with CRLF line ends and two-space indentation.
    // Column with flipX puts the right column first: step 0 holds ids 2 and 4 (B, D), step 1 ids 1
    // and 3. All eight parameters are written, repeat back at 1 and mirrorY at 0.
    EXPECT_EQ (file.loadFileAsString().fromFirstOccurrenceOf ("  <sequences", true, false),
               "  <sequences last=\"15\">\r\n"
               "    <sequence index=\"0\" name=\"Sequence 1\">\r\n"
               "      <steps last=\"1\">\r\n"
               "        <step index=\"0\">\r\n"
               "          <slice uniqueId=\"2\"/>\r\n"
               "          <slice uniqueId=\"4\"/>\r\n"
               "        </step>\r\n"
               "        <step index=\"1\">\r\n"
               "          <slice uniqueId=\"1\"/>\r\n"
               "          <slice uniqueId=\"3\"/>\r\n"
               "        </step>\r\n"
               "      </steps>\r\n"
               "      <grid>\r\n"
               "        <Border axis=\"x\" value=\"-2\"/>\r\n"
               "        <Border axis=\"x\" value=\"55\"/>\r\n"
               "        <Border axis=\"x\" value=\"112\"/>\r\n"
               "        <Border axis=\"y\" value=\"-2\"/>\r\n"
               "        <Border axis=\"y\" value=\"55\"/>\r\n"
               "        <Border axis=\"y\" value=\"112\"/>\r\n"
               "      </grid>\r\n"
               "      <Pattern>\r\n"
               "        <Parameter id=\"grain\" type=\"i\" value=\"4\"/>\r\n"
               "        <Parameter id=\"flipX\" type=\"b\" value=\"1\"/>\r\n"
               "        <Parameter id=\"flipY\" type=\"b\" value=\"0\"/>\r\n"
               "        <Parameter id=\"repeat\" type=\"i\" value=\"1\"/>\r\n"
               "        <Parameter id=\"block\" type=\"i\" value=\"1\"/>\r\n"
               "        <Parameter id=\"mirrorX\" type=\"b\" value=\"0\"/>\r\n"
               "        <Parameter id=\"mirrorY\" type=\"b\" value=\"0\"/>\r\n"
               "        <Parameter id=\"random\" type=\"b\" value=\"0\"/>\r\n"
               "      </Pattern>\r\n"
               "    </sequence>\r\n"
               "  </sequences>\r\n"
               "</Kintra>\r\n");
}

TEST_F (ControllerFactory, GetCurrentGridPatternReadsTheFirstPatternNodeOnly)
{
    // createSequence gives sequence 0 a node to hang Pattern children on.
    auto node = controller.createSequence (0, 15);
    // A void value leaves the value property off, like a parameter stored without one.
    auto addParameter = [] (juce::ValueTree parent, const char* type, const char* id, const juce::var& value)
    {
        juce::ValueTree child (type);
        child.setProperty ("id", id, nullptr);
        if (! value.isVoid())
            child.setProperty ("value", value, nullptr);
        parent.appendChild (child, nullptr);
    };

    // Child types are matched case-sensitively, so a lower-case "pattern" child is not read and
    // the default pattern comes back.
    juce::ValueTree lowerCase ("pattern");
    addParameter (lowerCase, "Parameter", "grain", 4);
    node.appendChild (lowerCase, nullptr);
    EXPECT_EQ (xmlOf (GridPattern().toValueTree()), xmlOf (controller.getCurrentGridPattern().toValueTree()))
        << "a lower-case node is not the pattern";

    // Values as they come back from the file: text.
    juce::ValueTree stored ("Pattern");
    // Values are strings, as they come back from a file, and must still convert to int and bool.
    addParameter (stored, "Parameter", "grain", "2");
    // Within one node the later grain, 3, wins over 2.
    addParameter (stored, "Parameter", "grain", "3");
    addParameter (stored, "Parameter", "flipX", "1");
    // "Block" with an upper-case B is not "block", so block stays at 1.
    addParameter (stored, "Parameter", "Block", "5");
    addParameter (stored, "Parameter", "repeat", {});
    // A child named "Anything" is still read, since only the id is matched, not the child's type;
    // mirrorY comes out true.
    addParameter (stored, "Anything", "mirrorY", "1");
    node.appendChild (stored, nullptr);

    // A second Pattern node, ignored because only the first one is read; otherwise its grain 4
    // would win.
    juce::ValueTree later ("Pattern");
    addParameter (later, "Parameter", "grain", "4");
    node.appendChild (later, nullptr);

    const auto read = controller.getCurrentGridPattern();
    EXPECT_EQ (read.grain, 3) << "a later parameter overrides an earlier one";
    EXPECT_TRUE (read.flipX);
    EXPECT_FALSE (read.flipY);
    EXPECT_EQ (read.block, 1) << "ids are case-sensitive";
    EXPECT_EQ (read.repeat, 0) << "a missing value reads 0";
    EXPECT_TRUE (read.mirrorY);
}

//==============================================================================
TEST_F (ControllerFactory, RunFactoryWithTheFlagClearOnlyNotifies)
{
    // A step {7} on sequence 0 gives the sequence content whose XML must come through unchanged.
    controller.setCurrentStep ({ 7 });
    const auto before = sequencesXml (controller);
    log.clear();

    // factoryActive is still clear, so the call only tells the views about the sequence.
    controller.runFactory();

    EXPECT_EQ (log, sequenceToBoth);
    EXPECT_EQ (sequencesXml (controller), before);
    EXPECT_TRUE (grid().xBorders.isEmpty()) << "the grid is not touched";
}

TEST_F (ControllerFactory, RunFactoryGeneratesStepsForASequenceWithoutNode)
{
    // With the flag set and no node on sequence 0, the grid is recalculated with automatic borders
    // and steps are generated.
    controller.factoryActive = true;
    controller.runFactory();

    EXPECT_EQ (steps(), (Steps { "A", "B", "C", "D" }));
    EXPECT_EQ (log, stepThenSequence);
    EXPECT_EQ (grid().xBorders, (juce::Array<int> { -2, 55, 112 }));

    // Moving to another sequence runs the factory for it too.
    log.clear();
    // The log then holds two rounds of step notices before the sequence round.
    controller.skipToSequence (1);
    EXPECT_EQ (steps(), (Steps { "A", "B", "C", "D" }));
    EXPECT_EQ (log, (Log { "A:step", "B:step", "A:step", "B:step", "A:sequence", "B:sequence" }));
}

TEST_F (ControllerFactory, RunFactoryKeepsTheStepsOfASequenceWithContent)
{
    // Sequence 1 leaves its stored borders in the grid: one column, one row.
    controller.currentSequence = 1;
    // Creates a node on sequence 1 so setGridBorders stores its borders there; a single cell puts
    // all four slices in one step.
    controller.setGridPattern ({});
    controller.setGridBorders ({ 0, 200 }, { 0, 200 });
    ASSERT_EQ (steps(), (Steps { "ABCD" }));

    controller.currentSequence = 0;
    // Gives sequence 0 content, so the factory must leave its steps alone.
    controller.setCurrentStep ({ 7 });
    const auto before = sequencesXml (controller);
    controller.factoryActive = true;
    log.clear();

    // Neither grid nor steps are rebuilt: the grid still has sequence 1's single cell.
    controller.runFactory();

    EXPECT_EQ (sequencesXml (controller), before) << "no steps, grid or pattern written";
    EXPECT_EQ (log, sequenceToBoth);
    EXPECT_EQ (grid().xBorders, (juce::Array<int> { 0, 200 })) << "borders left over from sequence 1";
    EXPECT_EQ (grid().columns.size(), 1);
    EXPECT_EQ (lettersOf (grid().getSlicesForIndex (0, 0)), "ABCD");

    // A stored grid is loaded: repeats dropped, any axis but "x" is a row border.
    juce::ValueTree stored (DataIdentifiers::Grid);
    // The repeated x 55 is dropped; the upper-case "X" is not "x", so its 0 joins y 200 as a row
    // border, giving rows {0, 200}.
    for (const auto& [axis, value] : { std::pair { "x", 0 }, { "x", 55 }, { "x", 55 }, { "x", 112 }, { "X", 0 }, { "y", 200 } })
        stored.appendChild (juce::ValueTree ("Border", { { "axis", axis }, { "value", value } }), nullptr);
    sequence (0).appendChild (stored, nullptr);

    // With a stored grid node the factory loads those borders and recalculates the cells, while
    // the step content {7} stays.
    controller.runFactory();
    EXPECT_EQ (grid().xBorders, (juce::Array<int> { 0, 55, 112 }));
    EXPECT_EQ (grid().yBorders, (juce::Array<int> { 0, 200 }));
    // Three x borders make two columns and two y borders one row, so each cell holds one column's
    // slices: A with C, B with D.
    EXPECT_EQ (lettersOf (grid().sort ({})), (Steps { "AC", "BD" })) << "recalculated with the stored borders";
    EXPECT_EQ (controller.getStep (0, 0), (StepSlices { 7 }));

    // getCurrentGridBorders reads the stored node back: the same lists the grid loaded.
    const auto borders = controller.getCurrentGridBorders();
    EXPECT_EQ (borders.xBorders, (juce::Array<int> { 0, 55, 112 }));
    EXPECT_EQ (borders.yBorders, (juce::Array<int> { 0, 200 }));
}

TEST_F (ControllerFactory, SetGridBordersRegeneratesWithTheStoredPattern)
{
    grid().recalculate (controller.getAllSlices (false));
    controller.setGridPattern ({});
    // Two calls, as above, so the row pattern ends up stored on the node.
    controller.setGridPattern (pattern (GridPattern::row));
    log.clear();

    // Two columns in one row: the row pattern takes the single row as one step, ordered A, C, B, D
    // by column, and since steps were regenerated both notices go out.
    controller.setGridBorders ({ 0, 55, 112 }, { 0, 200 });
    EXPECT_EQ (steps(), (Steps { "ACBD" }));
    EXPECT_EQ (log, stepThenSequence);
    EXPECT_EQ (controller.getCurrentGridBorders().xBorders, (juce::Array<int> { 0, 55, 112 }));
    EXPECT_EQ (controller.getCurrentGridPattern().grain, GridPattern::row);

    // Two empty lists: automatic borders, and those are what gets stored.
    controller.setGridBorders ({}, {});
    // With the 2 x 2 cells back, the stored row pattern gives one step per row: AB and CD.
    EXPECT_EQ (steps(), (Steps { "AB", "CD" }));
    EXPECT_EQ (xmlOf (sequence (0).getChildWithName (DataIdentifiers::Grid)),
               "<grid><Border axis=\"x\" value=\"-2\"/><Border axis=\"x\" value=\"55\"/><Border axis=\"x\" value=\"112\"/>"
               "<Border axis=\"y\" value=\"-2\"/><Border axis=\"y\" value=\"55\"/><Border axis=\"y\" value=\"112\"/></grid>");
}

// One step per slice would need 1100 steps; only the first 1024 are written, so step k holds slice
// id k + 1 and step 1023 holds 1024.
TEST (ControllerFactoryLimits, AGenerationBeyondASequencesCapacityWritesTheFirst1024Steps)
{
    ChaseController controller;
    juce::Array<Slice> row;
    for (int i = 0; i < 1100; ++i)
        row.add (sliceAt (i + 1, 10.0f + 20.0f * static_cast<float> (i), 10));
    // No views are registered here; the test looks only at stored steps.
    addScreen (controller, row);

    controller.recalculateGrid();

    EXPECT_EQ (controller.getLastStepIndex(), 1023);
    EXPECT_EQ (controller.getStep (0, 1023), (StepSlices { 1024 }));
    // The steps node holds all 1024 steps as children and none beyond.
    EXPECT_EQ (controller.dataManager.getSequenceTree (0).getChildWithName (DataIdentifiers::Steps).getNumChildren(), 1024);
}
