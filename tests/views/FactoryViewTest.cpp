// The FACTORY panel and the grid overlay against a real controller, without
// a window: what they hand to the controller and what they leave alone.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "factory/FactoryTestSupport.h"
#include "model/ControllerTestSupport.h"
#include "views/FactoryView.h"
#include "views/ResizableGridComponent.h"

using namespace kintra::test;

namespace
{
/** 2 x 2 slices, one per cell of the automatic grid, whose borders are
    {-2, 55, 112} on both axes. */
struct ViewsOnController : ::testing::Test
{
    // Slices at (10, 10), (100, 10), (10, 100) and (100, 100), one in each corner cell.
    ViewsOnController()
    {
        addScreen (controller, { sliceAt (1, 10, 10), sliceAt (2, 100, 10), sliceAt (3, 10, 100), sliceAt (4, 100, 100) });
        controller.addListener (&grid);
        controller.addListener (&factory);
        // Grid and pattern are stored only in a sequence that has a node.
        controller.setStep (0, 0, { 1 });
    }

    // Stops the data manager's timer before the members go, so no pending document write fires
    // once the test is over.
    ~ViewsOnController() override { controller.dataManager.stopTimer(); }

    juce::ValueTree sequence() { return controller.dataManager.getSequenceTree (controller.currentSequence); }
    // The Grid child appears only after borders have been committed, which tells a shown grid from
    // a stored one.
    bool gridStored() { return sequence().getChildWithName (DataIdentifiers::Grid).isValid(); }

    SliceGrid::Borders storedBorders()
    {
        return SliceGrid::Borders::fromValueTree (sequence().getChildWithName (DataIdentifiers::Grid));
    }

    ChaseController controller;
    ResizableGridComponent grid;
    FactoryView factory;
};

juce::Array<int> values (std::initializer_list<int> list) { return juce::Array<int> (list); }
} // namespace

//==============================================================================
TEST_F (ViewsOnController, ValueLabelsShowOffForRepeatOneAndNumbersOtherwise)
{
    struct Case { double block, repeat; const char* blockText; const char* repeatText; };
    // Repeat 1 shows OFF while block 1 shows 1, so the labels are checked for both values.
    const Case cases[] = { { 2, 2, "2", "2" }, { 1, 1, "1", "OFF" }, { 8, 8, "8", "8" }, { 3, 1, "3", "OFF" } };
    const auto before = sequencesXml (controller);

    for (const auto& c : cases)
    {
        // A synchronous notification updates the labels before the checks, without pumping.
        factory.blockSlider.setValue (c.block, juce::sendNotificationSync);
        factory.repeatSlider.setValue (c.repeat, juce::sendNotificationSync);
        EXPECT_EQ (factory.blockValueLabel.getText(), c.blockText);
        EXPECT_EQ (factory.repeatValueLabel.getText(), c.repeatText);
    }

    // The panel starts folded, so moving its sliders leaves every sequence as it was.
    EXPECT_EQ (sequencesXml (controller), before) << "a folded panel writes nothing";
}

TEST_F (ViewsOnController, TheInitialGrainChangeArrivesFoldedAndWritesNoPattern)
{
    const auto before = sequencesXml (controller);
    // The label is cleared without notifying, so only the construction's pending change message,
    // delivered by pumping, can set it back to OFF.
    factory.repeatValueLabel.setText ({}, juce::dontSendNotification);

    pumpFor (200);

    EXPECT_EQ (factory.repeatValueLabel.getText(), "OFF") << "the change message came";
    EXPECT_EQ (sequencesXml (controller), before);
}

TEST_F (ViewsOnController, LoadingASequenceFillsTheControlsAndSendsNothingBack)
{
    auto stored = pattern (GridPattern::column, [] (GridPattern& p) { p.flipY = true; p.mirrorX = true; p.random = true; p.block = 3; p.repeat = 5; });
    controller.setGridPattern (stored);
    // A step the pattern would not give: sending the pattern back would replace it.
    controller.setStep (0, 0, { 4 });
    const auto before = sequencesXml (controller);
    pumpFor (100); // the construction's grain change arrives while still folded

    // Unfolds by setting the flag directly; runFactory then pushes the stored pattern into the
    // controls.
    factory.folded = false;
    controller.runFactory();
    pumpFor (200);

    EXPECT_EQ (xmlOf (factory.getPattern().toValueTree()), xmlOf (stored.toValueTree()));
    EXPECT_EQ (factory.grainBox.getText(), "Column");
    EXPECT_EQ (factory.blockValueLabel.getText(), "3");
    EXPECT_EQ (factory.repeatValueLabel.getText(), "5");
    // Step 0 still holds slice 4, so neither a pattern nor new steps went back to the controller.
    EXPECT_EQ (sequencesXml (controller), before);
}

TEST_F (ViewsOnController, ResetGridGivesTheAutomaticBordersWhateverTheCurrentOnes)
{
    controller.setGridBorders (values ({ 0, 30, 60, 90 }), values ({ 5, 200 }));
    ASSERT_EQ (storedBorders().xBorders, values ({ 0, 30, 60, 90 }));

    // triggerClick delivers the click asynchronously, so messages are pumped before the checks.
    factory.resetGridButton.triggerClick();
    pumpFor (50);

    EXPECT_EQ (storedBorders().xBorders, values ({ -2, 55, 112 }));
    EXPECT_EQ (storedBorders().yBorders, values ({ -2, 55, 112 }));
    ASSERT_EQ (grid.columnBorders.size(), 3) << "the overlay follows";
}

//==============================================================================
TEST_F (ViewsOnController, OverlayFitsAroundTheControllersBorders)
{
    controller.runFactory();

    ASSERT_EQ (grid.columnBorders.size(), 3);
    ASSERT_EQ (grid.rowBorders.size(), 3);
    // Lines at -2, 55 and 112; each band is 32 wide, centred on its line.
    EXPECT_EQ (grid.getBounds(), juce::Rectangle<int> (-18, -18, 146, 146));
    // Overlay coordinates start at -18. Column 1 at 55 has its band start at 55 - 16 = 39, which
    // is 57 from the overlay's edge. Row 2 at 112 starts at 96, which is 114 from the edge.
    EXPECT_EQ (grid.columnBorders[1]->getBounds(), juce::Rectangle<int> (57, 0, 32, 146));
    EXPECT_EQ (grid.rowBorders[2]->getBounds(), juce::Rectangle<int> (0, 114, 146, 32));
    EXPECT_FALSE (gridStored()) << "showing the grid stores nothing";
}

TEST_F (ViewsOnController, CommittedValuesAreSortedAndKeepRepeats)
{
    controller.runFactory();
    auto& columns = grid.columnBorders;

    // The first border dragged past the last, the middle one onto the last.
    columns[0]->setTopLeftPosition (columns[2]->getX() + 40, 0);
    columns[1]->setTopLeftPosition (columns[2]->getX(), 0);
    // Passing true commits the moved positions to the controller.
    grid.recalculateBounds (true);

    // Column 2 sits at overlay x 114, so column 0 moves to 154. That is value 154 - 18 + 16 = 152,
    // and column 1 becomes 112. Sorted, the values are 112, 112, 152.
    EXPECT_EQ (storedBorders().xBorders, values ({ 112, 152 })) << "the document's grid node drops repeats when read";
    const auto node = sequence().getChildWithName (DataIdentifiers::Grid);
    // Three column entries and the three unchanged row entries.
    ASSERT_EQ (node.getNumChildren(), 6);
    EXPECT_EQ ((int) node.getChild (0).getProperty ("value"), 112);
    EXPECT_EQ ((int) node.getChild (1).getProperty ("value"), 112);
    EXPECT_EQ ((int) node.getChild (2).getProperty ("value"), 152);
    // The commit neither rebuilt the borders nor left the committing flag set.
    EXPECT_EQ (columns.size(), 3) << "its own commit does not rebuild the overlay";
    EXPECT_FALSE (grid.committing);
}

TEST_F (ViewsOnController, AnUpdateWithTwoEmptyListsLeavesTheBordersShown)
{
    controller.runFactory();
    const auto shown = grid.columnBorders[1]->getBounds();

    // An empty stored grid node reads as two empty lists.
    sequence().appendChild (juce::ValueTree (DataIdentifiers::Grid), nullptr);
    controller.runFactory();

    // An update whose two lists are both empty keeps the current borders and their bounds.
    ASSERT_EQ (grid.columnBorders.size(), 3);
    EXPECT_EQ (grid.columnBorders[1]->getBounds(), shown);
}

TEST_F (ViewsOnController, AStoredGridWithOneAxisIsShownAndEditedOverTheWholeCanvas)
{
    // On a canvas beside a preview of 400 x 300, as the main window holds it.
    juce::Component canvas, previewStandIn;
    previewStandIn.setBounds (0, 0, 400, 300);
    canvas.addAndMakeVisible (previewStandIn);
    canvas.addAndMakeVisible (grid);

    // Two passes: stored column borders only (0, 60, 130), then stored row borders only (5, 70,
    // 150).
    for (const auto& [columnsOnly, stored] : { std::pair { true, values ({ 0, 60, 130 }) }, std::pair { false, values ({ 5, 70, 150 }) } })
    {
        SCOPED_TRACE (columnsOnly ? "column borders only" : "row borders only");
        auto node = juce::ValueTree (DataIdentifiers::Grid);

        for (const auto v : stored)
            node.appendChild (juce::ValueTree ("Border", { { "axis", columnsOnly ? "x" : "y" }, { "value", v } }), nullptr);

        // Removes the Grid node left by the first pass's commit before appending the new one.
        sequence().removeChild (sequence().getChildWithName (DataIdentifiers::Grid), nullptr);
        sequence().appendChild (node, nullptr);
        controller.runFactory();

        auto& shown = columnsOnly ? grid.columnBorders : grid.rowBorders;
        auto& across = columnsOnly ? grid.rowBorders : grid.columnBorders;
        ASSERT_EQ (shown.size(), 3);
        ASSERT_EQ (across.size(), 2) << "one row or column over the whole preview";
        // Lines cross the whole preview: its height of 300 for columns, its width of 400 for rows,
        // plus the 32-wide band.
        const auto reach = columnsOnly ? 300 : 400;
        EXPECT_EQ (columnsOnly ? shown[1]->getHeight() : shown[1]->getWidth(), reach + 32) << "the lines reach across it";
        EXPECT_EQ (columnsOnly ? grid.getHeight() : grid.getWidth(), reach + 32);

        // Dragging the middle border stores it, with the axis that was missing.
        if (columnsOnly)
            shown[1]->setTopLeftPosition (shown[1]->getX() + 20, shown[1]->getY());
        else
            shown[1]->setTopLeftPosition (shown[1]->getX(), shown[1]->getY() + 20);

        grid.recalculateBounds (true);
        // Moving the middle border by 20 turns 60 into 80 or 70 into 90. The missing axis is
        // stored as 0 and the preview's extent.
        const auto edited = columnsOnly ? values ({ 0, 80, 130 }) : values ({ 5, 90, 150 });
        const auto whole = columnsOnly ? values ({ 0, 300 }) : values ({ 0, 400 });
        EXPECT_EQ (storedBorders().xBorders, columnsOnly ? edited : whole);
        EXPECT_EQ (storedBorders().yBorders, columnsOnly ? whole : edited);

        SliceGrid expected;
        expected.setBorders (storedBorders().xBorders, storedBorders().yBorders);
        expected.recalculate (controller.getAllSlices (false));
        const auto steps = expected.sort (controller.getCurrentGridPattern());
        // The last step index plus one is the step count.
        ASSERT_EQ (controller.getLastStepIndex() + 1, steps.size()) << "the steps come from the edited grid";

        for (int i = 0; i < steps.size(); ++i)
            EXPECT_EQ (controller.getStep (0, i), steps[i]) << i;
    }

    // Detaches the fixture's grid from the local canvas before the canvas goes out of scope.
    canvas.removeAllChildren();
}

TEST_F (ViewsOnController, DeleteKeysRemoveTheSelectedBorderButNeverBelowTwo)
{
    controller.runFactory();
    const auto deleteKey = juce::KeyPress (juce::KeyPress::deleteKey);

    // keyPressed returns false in every case in this test, even when it deletes, so the key is
    // never consumed.
    EXPECT_FALSE (grid.keyPressed (deleteKey, nullptr)) << "nothing selected";
    EXPECT_FALSE (gridStored());

    // With a modifier held the key is not for the overlay.
    for (const auto mods : { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier,
                             juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier })
    {
        // onHover selects the border, as the mouse entering it does.
        grid.columnBorders[1]->onHover();
        EXPECT_FALSE (grid.keyPressed (juce::KeyPress (juce::KeyPress::deleteKey, mods, 0), nullptr));
        EXPECT_EQ (grid.columnBorders.size(), 3);
        EXPECT_FALSE (gridStored()) << "nothing committed";
    }

    grid.columnBorders[1]->onHover();
    // BackSpace removes the hovered middle column and commits -2 and 112, clearing the selection.
    EXPECT_FALSE (grid.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey), nullptr));
    EXPECT_EQ (grid.columnBorders.size(), 2);
    EXPECT_EQ (storedBorders().xBorders, values ({ -2, 112 }));
    EXPECT_EQ (grid.selectedBorder, nullptr);

    // Down to two: the key still commits, unchanged.
    grid.columnBorders[0]->onHover();
    // The stored grid is emptied first, so that a commit shows up. After the key the node holds
    // the two columns and the three rows again.
    sequence().getChildWithName (DataIdentifiers::Grid).removeAllChildren (nullptr);
    EXPECT_FALSE (grid.keyPressed (deleteKey, nullptr));
    EXPECT_EQ (grid.columnBorders.size(), 2);
    EXPECT_EQ (storedBorders().xBorders, values ({ -2, 112 }));
    EXPECT_EQ (storedBorders().yBorders, values ({ -2, 55, 112 }));
}
