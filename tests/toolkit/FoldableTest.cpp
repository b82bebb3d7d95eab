// Foldable panels, their list content and the outline, with the framework's
// real animator and message loop.

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "toolkit/FoldableComponent.h"
#include "toolkit/ListComponent.h"
#include "toolkit/OutlineComponent.h"

using namespace kintra::test;

namespace
{
// A bare component of the given size to use as a list row. Whoever it is handed to deletes it.
juce::Component* row (int width, int height)
{
    auto* c = new juce::Component();
    c->setSize (width, height);
    return c;
}

// The width of 100 does not last: the panel sets the content's width to its own.
FoldableContent* contentOfHeight (int height)
{
    auto* c = new FoldableContent();
    c->setSize (100, height);
    return c;
}

// A one-click mouse event at (10, 10) with c as both the event and originating component. It lets
// a check call mouseUp without a window.
juce::MouseEvent clickOn (juce::Component& c)
{
    const auto& source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return { source, { 10.0f, 10.0f }, {}, juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
             0.0f, 0.0f, &c, &c, now, { 10.0f, 10.0f }, now, 1, false };
}

/** Clicks the header and returns how long the animation ran, in ms. */
double foldAndTime (FoldableComponent& panel)
{
    // Times from the click until the animator stops moving the panel, waiting at most 3000 ms. On
    // a timeout the result is about 3000 and the height checks fail.
    auto& animator = juce::Desktop::getInstance().getAnimator();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    panel.mouseUp (clickOn (panel));
    pumpUntil ([&] { return ! animator.isAnimating (&panel); }, 3000);
    return juce::Time::getMillisecondCounterHiRes() - start;
}
} // namespace

TEST (FoldableTest, PanelIsAsHighAsHeaderAndContentWithoutAMaximum)
{
    FoldableComponent panel { false };
    // The height of 10 is replaced: a 50 px header plus 250 px of content gives 300.
    panel.setBounds (5, 7, 120, 10);
    panel.setContent (contentOfHeight (250));

    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (5, 7, 120, 300));
    EXPECT_EQ (panel.viewport.getBounds(), juce::Rectangle<int> (0, 50, 120, 250));
    EXPECT_EQ (panel.content->getWidth(), 120) << "the content follows the panel's width";
}

TEST (FoldableTest, FoldAndUnfoldAnimateForTheDistanceClampedTo250To500Ms)
{
    struct Case { int contentHeight; bool startFolded; int expectedHeight; double ms; };
    // The animation runs one ms per pixel moved, clamped to 250–500 ms. For example, 800 px gives
    // 500 ms and 100 px gives 250 ms.
    const Case cases[] = {
        { 250, false, 50, 250.0 },  // fold 300 -> 50: 250 px
        { 450, true, 500, 450.0 },  // open 50 -> 500
        { 800, true, 850, 500.0 },  // open by 800 px: capped
        { 100, false, 50, 250.0 },  // fold by 100 px: at least 250 ms
    };

    for (const auto& c : cases)
    {
        FoldableComponent panel { c.startFolded };
        panel.setBounds (0, 0, 120, 0);
        panel.setContent (contentOfHeight (c.contentHeight));
        juce::Array<bool> told;
        panel.onFoldChanged = [&] (bool open) { told.add (open); };

        const auto ms = foldAndTime (panel);

        // A little slack below the expected time, and up to 200 ms above it for the message loop
        // to notice the end.
        EXPECT_GE (ms, c.ms - 20.0) << c.contentHeight;
        EXPECT_LE (ms, c.ms + 200.0) << c.contentHeight;
        EXPECT_EQ (panel.getHeight(), c.expectedHeight);
        EXPECT_EQ (panel.getWidth(), 120);
        EXPECT_EQ (panel.isFolded(), ! c.startFolded);
        // The callback tells the new open state once: a panel that started folded reports true.
        EXPECT_EQ (told, (juce::Array<bool> { c.startFolded }));
    }
}

TEST (FoldableTest, AMaximumHeightBelowHeaderAndContentScrollsTheRest)
{
    FoldableComponent panel { true };
    panel.setContent (contentOfHeight (500));
    // Header 30 plus content 500 exceeds the maximum of 200, so the open panel stops at 200.
    panel.setMaximumSize (160, 200);

    // While folded the maximum plays no part: only the 30 px header shows.
    EXPECT_EQ (panel.getBounds().getHeight(), 30) << "folded: header only";
    EXPECT_EQ (panel.headerHeight, 30);
    EXPECT_TRUE (panel.isFolded());

    foldAndTime (panel);
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (0, 0, 160, 200));
    EXPECT_EQ (panel.viewport.getHeight(), 170);
    EXPECT_TRUE (panel.viewport.getVerticalScrollBar().isVisible());
    // The content is as wide as the viewport's visible width, which the scroll bar narrows below
    // 160.
    EXPECT_EQ (panel.content->getWidth(), panel.viewport.getMaximumVisibleWidth());
    EXPECT_LT (panel.content->getWidth(), 160) << "narrowed by the scroll bar";
}

TEST (FoldableTest, ScrollPositionKeepsItsProportionWhenTheContentGrows)
{
    FoldableComponent panel { false };
    panel.setContent (contentOfHeight (300));
    panel.setMaximumSize (160, 100); // viewport 70 high: 230 px to scroll
    // 115 is half of the 230 px that can be scrolled.
    panel.viewport.setViewPosition (0, 115);

    panel.content->setSize (panel.content->getWidth(), 500); // reports back through onResized

    // The new range is 500 - 70 = 430, and 430 * 115 / 230 = 215: still half way.
    EXPECT_EQ (panel.viewport.getViewPositionY(), 215); // (500 - 70) * 115 / 230
}

TEST (FoldableTest, LayoutWithoutContentChangesNothing)
{
    FoldableComponent panel { false };
    panel.setBounds (3, 4, 50, 60);
    // With no content the layout leaves the bounds as they were.
    panel.sizeChanged();
    EXPECT_EQ (panel.getBounds(), juce::Rectangle<int> (3, 4, 50, 60));
}

//==============================================================================
TEST (ListComponentTest, StacksItsRowsAndTakesTheLastRowsWidth)
{
    ListComponent list;
    list.setItems ({ row (100, 20), row (100, 30), row (80, 25) });

    // The heights add up to 20 + 30 + 25 = 75, while the width comes from the last row only (80,
    // not 100).
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (0, 0, 80, 75));
    EXPECT_EQ (list.items[1]->getY(), 20);
    EXPECT_EQ (list.items[2]->getY(), 50);

    // A row that grows pushes the rows below it down.
    list.items[0]->setSize (100, 40);
    // 40 + 30 + 25 = 95, and the third row now starts at 40 + 30 = 70.
    EXPECT_EQ (list.getHeight(), 95);
    EXPECT_EQ (list.items[2]->getY(), 70);
}

TEST (ListComponentTest, NewRowsAreDeletedWithTheListAndReplacedRowsAtOnce)
{
    juce::Component::SafePointer<juce::Component> old, kept;
    {
        ListComponent list;
        old = row (50, 10);
        list.setItems ({ old.getComponent(), row (50, 10) });

        // Rows of the same total size: the list keeps its size, the new rows
        // must still be stacked.
        kept = row (50, 10);
        list.setItems ({ row (50, 10), kept.getComponent() });
        // A row not handed in again is deleted at once, not when the list goes.
        EXPECT_EQ (old.getComponent(), nullptr);
        // The list's size does not change, yet the new rows are stacked: kept sits under the first
        // row.
        EXPECT_EQ (kept->getY(), 10);

        list.setItems ({});
        EXPECT_EQ (kept.getComponent(), nullptr);
        // An empty set deletes every row and shrinks the list to an empty rectangle.
        EXPECT_EQ (list.getBounds(), juce::Rectangle<int>());

        kept = row (50, 10);
        list.setItems ({ kept.getComponent() });
    }
    // Deleting the list deletes the rows it still holds.
    EXPECT_EQ (kept.getComponent(), nullptr);
}

TEST (ListComponentTest, RowsHandedInAgainAreKeptNotDeleted)
{
    juce::Component::SafePointer<juce::Component> a, b, dropped;
    ListComponent list;
    a = row (50, 10);
    b = row (50, 20);
    dropped = row (50, 5);
    list.setItems ({ a.getComponent(), dropped.getComponent(), b.getComponent() });

    // The same rows in another order, one left out, one given twice.
    list.setItems ({ b.getComponent(), a.getComponent(), b.getComponent() });
    ASSERT_NE (a.getComponent(), nullptr);
    ASSERT_NE (b.getComponent(), nullptr);
    EXPECT_EQ (dropped.getComponent(), nullptr);
    // The row given twice is held once.
    ASSERT_EQ (list.items.size(), 2);
    EXPECT_EQ (list.items[0], b.getComponent());
    // a is stacked under b's 20 px, and the list is 20 + 10 = 30 high.
    EXPECT_EQ (a->getY(), 20);
    EXPECT_EQ (a->getParentComponent(), &list);
    EXPECT_EQ (list.getHeight(), 30);

    // What it already holds, as it holds it.
    juce::Array<juce::Component*> same;
    for (auto* item : list.items)
        same.add (item);
    // Rows the list already holds are neither deleted nor added twice.
    list.setItems (same);
    EXPECT_NE (a.getComponent(), nullptr);
    EXPECT_EQ (list.items.size(), 2);
}

TEST (OutlineComponentTest, TheChildItAlreadyHoldsIsKept)
{
    juce::Component::SafePointer<juce::Component> child;
    OutlineComponent outline { 10 };
    child = row (40, 30);
    outline.setContent (child.getComponent());
    outline.setContent (outline.child.get());

    ASSERT_NE (child.getComponent(), nullptr);
    EXPECT_EQ (outline.child.get(), child.getComponent());
    // 40 px of child plus a 10 px margin on each side.
    EXPECT_EQ (outline.getBounds().getWidth(), 60);

    // Setting no content deletes the child held.
    outline.setContent (nullptr);
    EXPECT_EQ (child.getComponent(), nullptr);
}

TEST (ListComponentTest, PanelFollowsItsListWhenANestedPanelFolds)
{
    FoldableComponent outer { false };
    outer.setBounds (0, 0, 160, 0);

    auto* screen = new FoldableComponent (false);
    screen->headerHeight = 25;
    screen->setBounds (0, 0, 160, 25);
    auto* slices = new ListComponent();
    slices->setItems ({ row (160, 20), row (160, 20), row (160, 20) });
    screen->setContent (slices);
    // The 25 px header plus three 20 px rows.
    EXPECT_EQ (screen->getHeight(), 85);

    auto* list = new ListComponent();
    list->setItems ({ screen, row (160, 25) });
    outer.setContent (list);
    // The outer header of 50, the open screen of 85 and the plain row of 25.
    EXPECT_EQ (outer.getHeight(), 50 + 85 + 25);

    foldAndTime (*screen);

    EXPECT_EQ (screen->getHeight(), 25);
    EXPECT_EQ (list->getHeight(), 50);
    // Folding the screen shrinks the list to 25 + 25 = 50, and the outer panel to 50 + 50.
    EXPECT_EQ (outer.getHeight(), 100) << "the outer panel shrank with the animation";
    EXPECT_EQ (list->items[1]->getY(), 25);
}
