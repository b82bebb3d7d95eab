// The grid's borders dragged with the real mouse in the main window, over a
// 1920 x 1080 composition split into two halves whose automatic grid lies
// just outside the composition's edges: wherever a border lies, the preview
// stays where it is on screen and the document gets the border where the
// pointer took it.
#include <gtest/gtest.h>

#include "app/KintraApplication.h"
#include "app/MainContentFixtures.h"
#include "toolkit/WidgetHarness.h"
#include "views/GridFixtures.h"

using namespace kintra::test;

namespace
{
struct BorderDrag
{
    const char* name;
    bool vertical;
    int rank; // 0 the smallest value, 1 the next one, -1 the largest
    juce::Point<int> by; // screen pixels
    bool alt = false;
};

/** Equal within the rounding of a drag through a zoomed view. */
bool near (const juce::Array<int>& a, const juce::Array<int>& b)
{
    if (a.size() != b.size())
        return false;

    for (int i = 0; i < a.size(); ++i)
        if (std::abs (a[i] - b[i]) > 2)
            return false;

    return true;
}

class GridDragGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        writeFile (hostSettingsFile (7), wallSetup ({ { 0, 0, 960, 1080 }, { 960, 0, 960, 1080 } }));
        window = std::make_unique<KintraApplication::MainWindow> ("Kintra");
        content = dynamic_cast<MainContentComponent*> (window->getContentComponent());
        ASSERT_NE (content, nullptr);
        grid = content->resizableGrid;
        ASSERT_TRUE (pumpUntil ([&] { return content->hasKeyboardFocus (false); }, 3000));

        input::click (onScreen (content->factoryView, { 60, 15 }));
        ASSERT_TRUE (pumpUntil ([&] { return content->chaseController->factoryActive && grid->isVisible(); }, 2000));
        input::settle (600); // the unfold animation
    }

    void TearDown() override { window.reset(); }

    /** Where the preview is drawn on screen, as text for readable failures. */
    std::string previewOnScreen() const { return content->preview->getScreenBounds().toString().toStdString(); }

    GridBorderComponent* ranked (bool vertical, int rank) const
    {
        const auto values = shownBorders (*grid, vertical);
        const auto wanted = values[rank < 0 ? values.size() + rank : rank];

        for (auto* b : vertical ? grid->columnBorders : grid->rowBorders)
            if (borderValue (*grid, *b) == wanted)
                return b;

        return nullptr;
    }

    void fitAndZoomOut()
    {
        auto& zoomport = *content->zoomport;
        zoomport.resetView (1.0f);
        const auto centre = zoomport.content->getLocalPoint (content->preview, content->preview->getLocalBounds().getCentre());
        zoomport.zoomOnPoint (0.6f, (centre + zoomport.content->getPosition()).toFloat());
        input::settle (100);
    }

    SliceGrid::Borders stored() const
    {
        auto& controller = *content->chaseController;
        return SliceGrid::Borders::fromValueTree (controller.dataManager.getSequenceTree (controller.currentSequence)
                                                      .getChildWithName (DataIdentifiers::Grid));
    }

    /** The borders of that axis once the drag has moved (or, with Alt, copied) the border. */
    juce::Array<int> expectedAfter (const BorderDrag& d, int from) const
    {
        auto values = shownBorders (*grid, d.vertical);

        if (! d.alt)
            values.removeFirstMatchingValue (from);

        const auto pointer = (float) (d.vertical ? d.by.x : d.by.y);
        values.add (from + juce::roundToInt (pointer / content->zoomport->getScale()));
        values.sort();
        return values;
    }

    /** Presses on the border, moves in steps and releases, checking at every
        step that the preview has not moved; the stored borders must then be
        the border moved by the pointer's distance in composition pixels. */
    void drag (const BorderDrag& d, const juce::String& shot = {})
    {
        SCOPED_TRACE (d.name);
        auto* border = ranked (d.vertical, d.rank);
        ASSERT_NE (border, nullptr);

        const auto expected = expectedAfter (d, borderValue (*grid, *border));
        const auto across = shownBorders (*grid, ! d.vertical);
        const auto view = previewOnScreen();
        const auto start = pointOnBorder (*grid, *border);
        constexpr int steps = 8;

        input::moveTo (start);

        if (d.alt)
            input::keyDown ("alt");

        input::press();
        juce::StringArray moves;

        for (int i = 1; i <= steps; ++i)
        {
            input::moveTo (start + d.by * i / steps);

            if (previewOnScreen() != view)
                moves.add ("step " + juce::String (i) + " at " + previewOnScreen());

            if (i == steps / 2 && shot.isNotEmpty())
                saveWindowShot (*window, shot + "-mid-drag", 50);
        }

        input::release();

        if (d.alt)
            input::keyUp ("alt");

        EXPECT_TRUE (moves.isEmpty()) << "the preview left " << view << ": " << moves.joinIntoString ("; ");
        EXPECT_EQ (previewOnScreen(), view);

        const auto now = stored();
        const auto& moved = d.vertical ? now.xBorders : now.yBorders;
        EXPECT_TRUE (near (moved, expected)) << "stored " << juce::String (moved.size()) << " borders: "
                                             << toText (moved) << ", expected about " << toText (expected);
        EXPECT_EQ (d.vertical ? now.yBorders : now.xBorders, across);
        EXPECT_EQ (moved, shownBorders (*grid, d.vertical)) << "the overlay shows what it stored";
    }

    static juce::String toText (const juce::Array<int>& values)
    {
        juce::StringArray parts;

        for (const auto v : values)
            parts.add (juce::String (v));

        return parts.joinIntoString (" ");
    }

    std::unique_ptr<KintraApplication::MainWindow> window;
    MainContentComponent* content = nullptr;
    ResizableGridComponent* grid = nullptr;
};
} // namespace

TEST_F (GridDragGui, BordersAtEveryEdgeFollowThePointerAndTheViewStays)
{
    // The automatic grid lies 10 px outside the composition on every side.
    ASSERT_EQ (shownBorders (*grid, true), juce::Array<int> ({ -10, 960, 1930 }));
    ASSERT_EQ (shownBorders (*grid, false), juce::Array<int> ({ -10, 1090 }));

    // As the view is fitted at start: the top border, just above the slices.
    drag ({ "top border down", false, 0, { 0, 71 } }, "grid-top-border");
    input::moveTo (window->getScreenBounds().getBottomRight() + juce::Point<int> (20, 20));
    saveWindowShot (*window, "grid-top-border-dragged", 300);

    const BorderDrag drags[] = {
        { "left border right", true, 0, { 60, 0 } },
        { "right border out past the composition", true, -1, { 50, 0 } },
        { "bottom border out past the composition", false, -1, { 0, 30 } },
        { "top border up past the composition", false, 0, { 0, -100 } },
        { "inner column border left", true, 1, { -30, 0 } },
        { "top border copied with Alt", false, 0, { 0, 40 }, true },
    };

    // Each from a fresh fit, as a user meets it, zoomed out so that the other
    // edges come clear of the panels.
    for (const auto& d : drags)
    {
        fitAndZoomOut();
        drag (d);
    }

    // Deleting the outermost row border shrinks the canvas; the view stays too.
    ASSERT_EQ (grid->rowBorders.size(), 3);
    fitAndZoomOut();
    auto* outer = ranked (false, 0);
    const auto view = previewOnScreen();
    auto rowsLeft = shownBorders (*grid, false);
    rowsLeft.removeFirstMatchingValue (borderValue (*grid, *outer));
    input::moveTo (pointOnBorder (*grid, *outer) + juce::Point<int> (0, 40));
    input::moveTo (pointOnBorder (*grid, *outer));
    ASSERT_EQ (grid->selectedBorder, outer);
    input::key ("Delete");
    EXPECT_EQ (shownBorders (*grid, false), rowsLeft);
    EXPECT_EQ (previewOnScreen(), view);
    input::moveTo (window->getScreenBounds().getBottomRight() + juce::Point<int> (20, 20));
    saveWindowShot (*window, "grid-every-edge-dragged", 300);

    // And the file on disk holds what was stored.
    const auto& document = content->chaseController->dataManager.documentFile;
    const auto last = stored();
    EXPECT_TRUE (pumpUntil ([&]
    {
        const auto onDisk = gridOnDisk (document, content->chaseController->currentSequence);
        return onDisk.xBorders == last.xBorders && onDisk.yBorders == last.yBorders;
    }, 4000)) << "the document on disk never got the borders";
    EXPECT_EQ (last.yBorders, rowsLeft);
}
