// The FACTORY panel and the grid overlay in a real window with the preview
// over the real "2 Faces" setup, driven with the real mouse and keys through the X server.
// What counts is the document on disk, written a second after each change,
// and its steps are checked against the step generator itself.

#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "factory/FactoryTestSupport.h"
#include "model/ControllerTestSupport.h"
#include "model/SetupFixtures.h"
#include "toolkit/CanvasContainer.h"
#include "toolkit/Colors.h"
#include "toolkit/FlatLookAndFeel.h"
#include "toolkit/WidgetHarness.h"
#include "toolkit/ZoomportComponent.h"
#include "views/GridFixtures.h"
#include "views/FactoryView.h"
#include "views/Preview.h"
#include "views/ResizableGridComponent.h"

using namespace kintra::test;

namespace
{
/** One sequence as the document file holds it. */
struct Saved
{
    // Set only by readSaved once the file parsed and held a sequence of the asked index.
    // waitForSaved rejects any read where it stays false, so a missing or unparsable file counts
    // as not written yet.
    bool valid = false;
    // One entry for each step from 0 up to the stored last index. A step with no node in the file
    // reads as an empty list, so positions stay aligned with the controller's steps.
    juce::Array<StepSlices> steps;
    SliceGrid::Borders borders;
    GridPattern pattern;
    // The whole sequence node as XML text, for checking that nothing at all changed.
    std::string xml;
};

/** The child whose "index" is that index; the last one wins, as for every reader of the file. */
juce::ValueTree childWithIndex (const juce::ValueTree& container, int index)
{
    // Starts invalid, so a container with no matching child gives an invalid tree, which callers
    // test with isValid.
    juce::ValueTree found;

    // Scans every child instead of stopping at the first match, so with duplicates the later child
    // overwrites found. Children without an index read as -1 and match no non-negative index.
    for (const auto& child : container)
        if ((int) child.getProperty ("index", -1) == index)
            found = child;

    return found;
}

std::string patternText (const GridPattern& p)
{
    // Patterns are compared as the XML text of their value trees, so every stored field is checked
    // in one string and a mismatch prints readably.
    return xmlOf (p.toValueTree());
}

/** The steps as sorted lists of sorted ids, for comparing a shuffle. */
std::vector<std::vector<juce::int64>> unordered (const juce::Array<StepSlices>& steps)
{
    std::vector<std::vector<juce::int64>> result;

    for (const auto& step : steps)
    {
        // Sorting each step's ids and then the list of steps removes both orders from the
        // comparison. For example, steps {3, 1}, {2} and {2}, {1, 3} both give {{1, 3}, {2}}.
        // Repeated ids are kept, so their counts must still match.
        std::vector<juce::int64> ids (step.begin(), step.end());
        std::sort (ids.begin(), ids.end());
        result.push_back (ids);
    }

    std::sort (result.begin(), result.end());
    return result;
}

// Fixture that builds the main window's content: the zoom port carries a canvas with the preview
// and the hidden grid overlay, and the FACTORY panel sits on top. All three listen to one
// controller, whose document file is what the tests read back.
class FactoryGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        // The host's settings point at the "2 Faces" preset, as the host leaves them.
        KINTRA_SKIP_WITHOUT_REALWORLD();
        installTwoFacesPreset();

        // Built and registered the way the main window's content does it.
        window.setLookAndFeel (&lookAndFeel);
        window.background = Colors::Primary::darkest;
        // Listeners are registered before loadSettings below, so the first load reaches the
        // preview, the overlay and the panel.
        preview = new Preview (&controller);
        overlay = new ResizableGridComponent();
        controller.addListener (preview);
        controller.addListener (overlay);
        controller.addListener (&factory);
        // Keys pressed in the window reach the overlay through this key listener, which is how
        // Delete and BackSpace get to it in the border test. TearDown removes it again.
        window.addKeyListener (overlay);

        auto* canvas = new CanvasContainer();
        canvas->addAndMakeVisible (preview);
        // addChildComponent leaves the overlay hidden; only onFoldChanged shows it.
        canvas->addChildComponent (overlay);
        window.addAndMakeVisible (zoomport);
        zoomport.setBounds (window.getLocalBounds());
        zoomport.setContent (canvas); // the zoom port owns the canvas, the canvas its children
        zoomport.addMouseActionFollower (preview);

        window.addAndMakeVisible (factory);
        factory.setMaximumSize (130, 600);
        factory.setTopLeftPosition (60, 100);
        // On each fold change this shows or hides the overlay and sets the factory flag on the
        // preview, on each of its slice buttons and on the controller. It then calls runFactory so
        // the controller acts on the new state at once.
        factory.onFoldChanged = [this] (bool open)
        {
            overlay->setVisible (open);
            preview->factoryActive = open;

            for (auto* button : preview->sliceButtons)
            {
                button->factoryActive = open;
                button->repaint();
            }

            controller.factoryActive = open;
            controller.runFactory();
        };

        controller.loadSettings();
        // The "2 Faces" setup must load with 38 slices. A fatal failure here in SetUp keeps gtest
        // from running the test body against some other setup.
        ASSERT_EQ (controller.totalSliceCount, 38);
        zoomport.resetView (1.0f);
        ASSERT_TRUE (window.open());
        // Gives the message loop 200 ms after opening, before any input is sent.
        pumpFor (200);
    }

    void TearDown() override
    {
        window.removeKeyListener (overlay);
        window.setLookAndFeel (nullptr);
    }

    //==============================================================================
    void toggleFold()
    {
        // The fold toggles on a click at (80, 15) in the panel's own coordinates. The wait lasts
        // until the desktop animator stops animating the panel (up to 3 s), plus 100 ms, so later
        // clicks land on the settled layout.
        input::click (onScreen (factory, { 80, 15 }));
        ASSERT_TRUE (pumpUntil ([this] { return ! juce::Desktop::getInstance().getAnimator().isAnimating (&factory); }, 3000));
        pumpFor (100);
    }

    void clickOn (juce::Component& c) { input::click (centreOnScreen (c)); }

    /** The + button of a stepper slider. */
    juce::Component& plusOf (juce::Slider& slider)
    {
        // The + is found by its button text among the slider's direct children; the first match
        // wins.
        for (auto* child : slider.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == "+")
                return *button;

        // When nothing matches, it records a non-fatal failure and returns the slider itself. The
        // caller's click still lands somewhere, and the later checks still report.
        ADD_FAILURE() << "no + button";
        return slider;
    }

    /** Opens the grain list with a click and clicks the item of that id. */
    void chooseGrain (int id)
    {
        clickOn (factory.grainBox);
        juce::Component* menu = nullptr;
        // The menu is taken to be any showing desktop component other than the main window. The
        // loop keeps the one with the highest desktop index.
        ASSERT_TRUE (pumpUntil ([&]
        {
            for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
                if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &window && c->isShowing())
                    menu = c;

            return menu != nullptr;
        }, 2000));
        pumpFor (300); // a release soon after the menu opens is ignored
        // Items are the menu's children in order, so id 1 is child 0. A failed ASSERT here returns
        // only from this helper, not from the test.
        ASSERT_GE (menu->getNumChildComponents(), id);
        clickOn (*menu->getChildComponent (id - 1));
        pumpFor (100);
    }

    //==============================================================================
    Saved readSaved (int index)
    {
        // Reads the file on disk, not the controller's tree, so a change counts only once it has
        // been written. An absent or unparsable file gives an invalid Saved.
        const auto xml = juce::parseXML (controller.dataManager.documentFile);

        if (xml == nullptr)
            return {};

        const auto root = juce::ValueTree::fromXml (*xml);
        // Sequences are matched by their "index" property, not by their position among the
        // children.
        const auto sequence = childWithIndex (root.getChildWithName (DataIdentifiers::Sequences), index);

        if (! sequence.isValid())
            return {};

        Saved saved;
        saved.valid = true;
        const auto steps = sequence.getChildWithName (DataIdentifiers::Steps);
        // Count holds the last step index, not a count. Without the property it defaults to 15,
        // which gives the 16 steps 0 to 15.
        const int last = steps.getProperty (DataIdentifiers::Count, 15);

        for (int k = 0; k <= last; ++k)
        {
            StepSlices ids;

            // Ids are added in file order, and that order matters for the == comparisons against
            // generated.
            for (const auto& slice : childWithIndex (steps, k))
                ids.add ((juce::int64) slice.getProperty ("uniqueId"));

            saved.steps.add (ids);
        }

        // The file's own borders and pattern are kept so that the tests can feed them to generated
        // and check the stored steps against them.
        saved.borders = SliceGrid::Borders::fromValueTree (sequence.getChildWithName (DataIdentifiers::Grid));
        saved.pattern = GridPattern::fromValueTree (sequence.getChildWithName ("Pattern"));
        saved.xml = xmlOf (sequence);
        return saved;
    }

    /** Waits (past the one-second write) until the file's sequence satisfies the check. */
    Saved waitForSaved (int index, const std::function<bool (const Saved&)>& check)
    {
        Saved saved;
        // Rereads the file on every poll for up to 4 s. On time-out it records a failure but
        // returns the last read, so the caller's checks still run and report.
        const auto ok = pumpUntil ([&] { saved = readSaved (index); return saved.valid && check (saved); }, 4000);
        EXPECT_TRUE (ok) << "the document on disk never got there";
        return saved;
    }

    /** What the step generator makes of the visible slices with these borders
        (automatic ones when none are given) and this pattern, unshuffled. */
    juce::Array<StepSlices> generated (const SliceGrid::Borders& borders, GridPattern p)
    {
        SliceGrid grid;
        grid.setBorders (borders.xBorders, borders.yBorders);
        grid.recalculate (controller.getAllSlices (false));
        // p is taken by value, so turning random off leaves the caller's pattern alone. Without
        // random the order is reproducible, which is why random patterns are compared only through
        // unordered.
        p.random = false;
        return grid.sort (p);
    }

    SliceGrid::Borders automaticBorders()
    {
        // A grid recalculated without any borders set gives the automatic borders for the current
        // slices. Fresh sequences and Reset Grid are compared against these.
        SliceGrid grid;
        grid.recalculate (controller.getAllSlices (false));
        return { grid.xBorders, grid.yBorders };
    }

    // Declared first, so it is destroyed last, after the window and the views that listen to it.
    ChaseController controller;
    FlatLookAndFeel lookAndFeel;
    HarnessWindow window { 1100, 700 };
    ZoomportComponent zoomport;
    FactoryView factory;
    Preview* preview = nullptr;
    ResizableGridComponent* overlay = nullptr;
};
} // namespace

//==============================================================================
TEST_F (FactoryGui, UnfoldingGeneratesEveryControlRegeneratesAndFoldingHidesTheGrid)
{
    // Before any unfold, the overlay that was added hidden is still hidden.
    EXPECT_FALSE (overlay->isVisible());
    saveWindowShot (window, "factory-folded-2faces");

    toggleFold();
    EXPECT_TRUE (overlay->isVisible());
    EXPECT_TRUE (controller.factoryActive);

    // A fresh sequence gets the steps of the automatic grid and the default pattern.
    const auto automatic = automaticBorders();
    // The first unfold writes sequence 0. {} is the default pattern.
    const auto first = waitForSaved (0, [&] (const Saved& s) { return s.steps == generated (automatic, {}); });
    EXPECT_GT (first.steps.size(), 1);
    // The true argument asks for column borders and false for row borders, matching xBorders and
    // yBorders.
    EXPECT_EQ (shownBorders (*overlay, true), automatic.xBorders);
    EXPECT_EQ (shownBorders (*overlay, false), automatic.yBorders);
    saveWindowShot (window, "factory-open-2faces");

    // Each case performs one UI action and applies the same change to expected. The changes add up
    // through the list, so each case is also checked against all the earlier ones. For example,
    // after "Flip X off" flipX is false while mirrorX stays true.
    struct Case
    {
        const char* name;
        std::function<void()> act;
        std::function<void (GridPattern&)> expect;
    };

    const Case cases[] = {
        { "grain Column", [this] { chooseGrain (GridPattern::column); }, [] (GridPattern& p) { p.grain = GridPattern::column; } },
        { "grain Vertical", [this] { chooseGrain (GridPattern::vertical); }, [] (GridPattern& p) { p.grain = GridPattern::vertical; } },
        { "Flip X", [this] { clickOn (factory.flipXButton); }, [] (GridPattern& p) { p.flipX = true; } },
        { "Flip Y", [this] { clickOn (factory.flipYButton); }, [] (GridPattern& p) { p.flipY = true; } },
        { "Block +", [this] { clickOn (plusOf (factory.blockSlider)); }, [] (GridPattern& p) { p.block = 2; } },
        { "Repeat +", [this] { clickOn (plusOf (factory.repeatSlider)); }, [] (GridPattern& p) { p.repeat = 2; } },
        { "Mirror X", [this] { clickOn (factory.mirrorXButton); }, [] (GridPattern& p) { p.mirrorX = true; } },
        { "Flip X off", [this] { clickOn (factory.flipXButton); }, [] (GridPattern& p) { p.flipX = false; } },
        { "Mirror Y", [this] { clickOn (factory.mirrorYButton); }, [] (GridPattern& p) { p.mirrorY = true; } },
        { "Repeat + again", [this] { clickOn (plusOf (factory.repeatSlider)); }, [] (GridPattern& p) { p.repeat = 3; } },
    };

    GridPattern expected;

    for (const auto& c : cases)
    {
        c.act();
        c.expect (expected);
        // The panel's own pattern must match at once, before anything has been written.
        EXPECT_EQ (patternText (factory.getPattern()), patternText (expected)) << c.name;

        // After the file holds the expected pattern, its steps must equal what the generator makes
        // from the file's borders. No pattern change may have moved the column borders.
        const auto saved = waitForSaved (0, [&] (const Saved& s) { return patternText (s.pattern) == patternText (expected); });
        EXPECT_EQ (saved.steps, generated (saved.borders, expected)) << c.name;
        EXPECT_EQ (saved.borders.xBorders, automatic.xBorders) << c.name;
    }

    // Block was clicked up once and Repeat twice, from 1.
    EXPECT_EQ (factory.blockValueLabel.getText(), "2");
    EXPECT_EQ (factory.repeatValueLabel.getText(), "3");
    saveWindowShot (window, "factory-controls-set");

    // Random shuffles the same steps.
    clickOn (factory.randomButton);
    expected.random = true;
    const auto shuffled = waitForSaved (0, [&] (const Saved& s) { return patternText (s.pattern) == patternText (expected); });
    // With random on, only the contents of the steps are compared, because generated turns random
    // off and cannot reproduce the shuffle's order.
    EXPECT_EQ (unordered (shuffled.steps), unordered (generated (shuffled.borders, expected)));

    toggleFold();
    EXPECT_FALSE (overlay->isVisible());
    // Folding back clears the controller's flag through the fold callback.
    EXPECT_FALSE (controller.factoryActive);
    saveWindowShot (window, "factory-folded-again");
}

TEST_F (FactoryGui, BordersDragCopyDeleteAndResetReachTheDocument)
{
    toggleFold();
    const auto automatic = automaticBorders();
    waitForSaved (0, [&] (const Saved& s) { return s.steps == generated (automatic, {}); });
    // At least three columns make columnBorders[1] an inner border; at least two rows are needed
    // for the row part below.
    ASSERT_GE (overlay->columnBorders.size(), 3);
    ASSERT_GE (overlay->rowBorders.size(), 2);

    // A diagonal drag of an inner column border moves it sideways only.
    auto* dragged = overlay->columnBorders[1];
    const auto before = borderValue (*overlay, *dragged);
    const auto rowTop = dragged->getY();
    const auto from = pointOnBorder (*overlay, *dragged);
    input::drag (from, from + juce::Point<int> (30, 40), 10);

    // Screen pixels become canvas units through the zoom scale. For example, at scale 0.5 a 30 px
    // move is 60 units. The 2-unit margin allows for rounding.
    const auto movedBy = 30.0f / zoomport.getScale();
    EXPECT_NEAR (borderValue (*overlay, *dragged), before + movedBy, 2.0f);
    // The 40 px vertical part of the drag leaves the border's top where it was.
    EXPECT_EQ (dragged->getY(), rowTop);
    EXPECT_EQ (overlay->selectedBorder, nullptr) << "the commit clears the selection";
    // The file's column borders must equal what the overlay shows, while its rows stay automatic.
    auto saved = waitForSaved (0, [&] (const Saved& s) { return s.borders.xBorders == shownBorders (*overlay, true); });
    EXPECT_EQ (saved.borders.yBorders, automatic.yBorders);
    EXPECT_EQ (saved.steps, generated (saved.borders, saved.pattern));
    // A closer look at the dashes.
    const auto scale = zoomport.getScale();
    // Zooms 2x around the overlay's centre for the shot. It then zooms by scale / current to
    // return to where it was; for example, from 1.0 to 2.0 and back by a factor of 0.5.
    zoomport.zoomOnPoint (2.0f, zoomport.getLocalPoint (overlay, overlay->getLocalBounds().getCentre()).toFloat());
    saveWindowShot (window, "factory-border-dragged");
    zoomport.zoomOnPoint (scale / zoomport.getScale(), zoomport.getLocalPoint (overlay, overlay->getLocalBounds().getCentre()).toFloat());

    // Alt-drag leaves a copy where the border was and carries the border on.
    const auto columns = overlay->columnBorders.size();
    const auto copiedFrom = borderValue (*overlay, *dragged);
    const auto start = pointOnBorder (*overlay, *dragged);
    input::moveTo (start);
    // Alt goes down with the pointer already on the border and comes up after the drag ends.
    input::keyDown ("alt");
    input::drag (start, start + juce::Point<int> (-25, 0), 6);
    input::keyUp ("alt");

    ASSERT_EQ (overlay->columnBorders.size(), columns + 1);
    EXPECT_TRUE (shownBorders (*overlay, true).contains (copiedFrom));
    saved = waitForSaved (0, [&] (const Saved& s) { return s.borders.xBorders == shownBorders (*overlay, true); });
    EXPECT_EQ (saved.borders.xBorders.size(), columns + 1);
    EXPECT_EQ (saved.steps, generated (saved.borders, saved.pattern));

    // Delete needs a border the mouse entered since the commit; with Shift it does nothing.
    input::moveTo (start + juce::Point<int> (-60, 0));
    input::moveTo (start + juce::Point<int> (-25, 0));
    ASSERT_EQ (overlay->selectedBorder, dragged);
    input::key ("shift+Delete");
    EXPECT_EQ (overlay->columnBorders.size(), columns + 1);
    input::key ("Delete");
    EXPECT_EQ (overlay->columnBorders.size(), columns);
    EXPECT_TRUE (shownBorders (*overlay, true).contains (copiedFrom)) << "the dragged one went, the copy stays";
    saved = waitForSaved (0, [&] (const Saved& s) { return s.borders.xBorders == shownBorders (*overlay, true); });
    EXPECT_EQ (saved.steps, generated (saved.borders, saved.pattern));

    // Backspace on a row border, but an axis keeps two.
    auto keysSent = 2;

    // Deletes the last row border until two remain. Before each key, the pointer moves 40 px below
    // the border and back onto it, so the border is entered anew.
    while (overlay->rowBorders.size() > 2)
    {
        const auto rows = overlay->rowBorders.size();
        input::moveTo (pointOnBorder (*overlay, *overlay->rowBorders[rows - 1]) + juce::Point<int> (0, 40));
        input::moveTo (pointOnBorder (*overlay, *overlay->rowBorders[rows - 1]));
        input::key ("BackSpace");
        ++keysSent;
        ASSERT_EQ (overlay->rowBorders.size(), rows - 1);
    }

    // With two rows left, one more Delete still leaves two.
    input::moveTo (pointOnBorder (*overlay, *overlay->rowBorders[0]) + juce::Point<int> (0, 40));
    input::moveTo (pointOnBorder (*overlay, *overlay->rowBorders[0]));
    input::key ("Delete");
    ++keysSent;
    EXPECT_EQ (overlay->rowBorders.size(), 2);
    saved = waitForSaved (0, [&] (const Saved& s) { return s.borders.yBorders == shownBorders (*overlay, false); });
    EXPECT_EQ (saved.borders.yBorders.size(), 2);
    EXPECT_EQ (saved.steps, generated (saved.borders, saved.pattern));
    // Every key also reached the window.
    EXPECT_EQ (window.keysReceived.size(), keysSent) << "the overlay consumes no key";

    // "Reset Grid" returns to the automatic borders.
    clickOn (factory.resetGridButton);
    // Reset shows the automatic borders at once; the file follows after the write.
    EXPECT_EQ (shownBorders (*overlay, true), automatic.xBorders);
    EXPECT_EQ (shownBorders (*overlay, false), automatic.yBorders);
    saved = waitForSaved (0, [&] (const Saved& s) { return s.borders.xBorders == automatic.xBorders
                                                           && s.borders.yBorders == automatic.yBorders; });
    EXPECT_EQ (saved.steps, generated (automatic, saved.pattern));
}

TEST_F (FactoryGui, AStoredGridWithColumnsOnlyIsShownAndItsBordersDrag)
{
    // The document's grid of the first sequence has column borders and no rows.
    const auto automatic = automaticBorders();
    // A step is set first so that sequence 0 has a node. A Grid node with column borders and an
    // empty row list is then appended to it, before the unfold reads it.
    controller.setStep (0, 0, { controller.getAllSlices (false)[0].uniqueId });
    controller.dataManager.getSequenceTree (0).appendChild (SliceGrid::Borders { automatic.xBorders, {} }.toValueTree(), nullptr);
    toggleFold();

    EXPECT_EQ (shownBorders (*overlay, true), automatic.xBorders);
    // The missing row axis is shown as 0 and 1080.
    ASSERT_EQ (shownBorders (*overlay, false), juce::Array<int> ({ 0, 1080 })) << "one row over the whole composition";
    // The column lines reach at least the full height of that row.
    EXPECT_GE (overlay->columnBorders[0]->getHeight(), 1080);
    // The pointer rests off the window for the screenshot.
    input::moveTo (window.getScreenBounds().getBottomRight() + juce::Point<int> (20, 20));
    saveWindowShot (window, "factory-columns-only-grid");

    // A column border dragged with the mouse reaches the document, with its row.
    auto* dragged = overlay->columnBorders[1];
    const auto from = pointOnBorder (*overlay, *dragged);
    input::drag (from, from + juce::Point<int> (30, 0), 8);
    const auto expected = shownBorders (*overlay, true);
    EXPECT_NE (expected, automatic.xBorders);
    const auto saved = waitForSaved (0, [&] (const Saved& s) { return s.borders.xBorders == expected; });
    // The row axis that was missing is written as 0 and 1080, together with the dragged columns.
    EXPECT_EQ (saved.borders.yBorders, juce::Array<int> ({ 0, 1080 }));
    EXPECT_EQ (saved.steps, generated (saved.borders, saved.pattern));
}

TEST_F (FactoryGui, ASequenceChangeShowsItsPatternAndWritesNothingBack)
{
    // Sequence 3 holds a pattern and, in its first step, a hand-made change
    // that regenerating would undo.
    const auto stored = pattern (GridPattern::row, [] (GridPattern& p) { p.flipY = true; p.mirrorX = true; p.block = 2; p.repeat = 3; });
    const auto someSlice = controller.getAllSlices (false)[0].uniqueId;
    // The step is set first so that sequence 3 has a node before its pattern is set. It is then
    // overwritten with a doubled slice that no pattern produces.
    controller.setStep (3, 0, { someSlice });
    // setGridPattern acts on the current sequence, so currentSequence is switched to 3 for the
    // call and back to 0 directly, without going through skipToSequence.
    controller.currentSequence = 3;
    controller.setGridPattern (stored);
    controller.setStep (3, 0, { someSlice, someSlice });
    controller.save();
    controller.currentSequence = 0;

    toggleFold();
    // Waiting for the unfold's write of sequence 0 keeps that write from being taken for a
    // write-back caused by the switch.
    waitForSaved (0, [&] (const Saved& s) { return s.steps == generated (automaticBorders(), {}); });
    // Sequence 3 as the controller holds it before the switch is what the file must still hold
    // afterwards.
    const auto expected = xmlOf (controller.dataManager.getSequenceTree (3));

    controller.skipToSequence (3); // as the sequence bar does
    pumpFor (300);

    EXPECT_EQ (patternText (factory.getPattern()), patternText (stored));
    EXPECT_EQ (factory.grainBox.getText(), "Row");
    EXPECT_TRUE (factory.flipYButton.getToggleState());
    EXPECT_TRUE (factory.mirrorXButton.getToggleState());
    EXPECT_EQ (factory.blockValueLabel.getText(), "2");
    EXPECT_EQ (factory.repeatValueLabel.getText(), "3");
    saveWindowShot (window, "factory-sequence-3");

    // Waits past the one-second write delay and then for the write itself, so any write-back
    // caused by the switch would be on disk by now.
    pumpFor (1500);
    waitForWrite (controller);
    const auto saved = readSaved (3);
    EXPECT_EQ (saved.xml, expected);
    ASSERT_GE (saved.steps.size(), 1);
    // The doubled slice survived, so sequence 3 was not regenerated.
    EXPECT_EQ (saved.steps[0], (StepSlices { someSlice, someSlice }));

    controller.skipToSequence (0);
    pumpFor (300);
    // Sequence 0 was written with the default pattern, and repeat 1 shows as OFF.
    EXPECT_EQ (patternText (factory.getPattern()), patternText (GridPattern()));
    EXPECT_EQ (factory.repeatValueLabel.getText(), "OFF");
}
