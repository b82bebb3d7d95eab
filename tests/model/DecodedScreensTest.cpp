// The controller keeps the decoded screens between changes: whatever changes
// the document, getScreens must give what a decode of the document gives.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "achievements/Achievements.h"
#include "model/ControllerTestSupport.h"
#include "views/PreviewFixtures.h"

#include <functional>

using namespace kintra::test;

namespace
{
// Each slice is a 10 by 10 square starting at x, so slices placed 20 apart never share points.
// Even ids also get a three-point mask, so decodes with and without a mask are both compared. For
// example, id 12 at x 20 gets the rectangle (20,0) (30,0) (30,10) (20,10) and the mask (20,0)
// (25,8) (30,0).
Slice sliceOf (juce::int64 id, float x, bool enabled)
{
    Slice slice;
    slice.uniqueId = id;
    slice.name = "S" + juce::String (id);
    slice.enabled = enabled;
    slice.inputRect = points ({ { x, 0 }, { x + 10, 0 }, { x + 10, 10 }, { x, 10 } });
    slice.inputOrientation = 0.25f;

    if (id % 2 == 0)
        slice.mask = points ({ { x, 0 }, { x + 5, 8 }, { x + 10, 0 } });

    return slice;
}

// Encodes the screen through screenOf and Screen::toValueTree, so the test edits the same node
// layout the controller decodes from.
juce::ValueTree screenNode (juce::int64 id, bool enabled, std::initializer_list<Slice> slices)
{
    return screenOf (id, slices, enabled).toValueTree();
}

/** Every decoded field, as text, screen by screen. */
std::string describe (const juce::Array<Screen>& screens)
{
    // Flattens every decoded field into one string. A single EXPECT_EQ then compares whole
    // decodes, and its failure output shows which field differs.
    juce::String text;

    // A ";" follows each point, so an empty mask gives empty text and a mask of three points gives
    // three entries. Lists of different lengths never give the same text.
    auto pointsText = [] (const juce::Array<juce::Point<float>>& list)
    {
        juce::String t;
        for (const auto& p : list)
            t << p.toString() << ";";
        return t;
    };

    for (const auto& screen : screens)
    {
        // The enabled flag is cast to int so it prints as 0 or 1.
        text << "[" << screen.uniqueId << " " << screen.name << " " << (int) screen.enabled << ":";

        for (const auto& s : screen.slices)
            text << " (" << s.uniqueId << " " << s.name << " " << (int) s.enabled << " " << s.inputOrientation << " "
                 << pointsText (s.inputRect) << " " << pointsText (s.mask) << ")";

        text << "]";
    }

    return text.toStdString();
}

/** What a decode of the document's screens gives right now. */
std::string decodedAfresh (ChaseController& c)
{
    // Decodes straight from the current Screens subtree with Screen::fromValueTree and ignores
    // what the controller kept, giving the reference that each getScreens result is held against.
    juce::Array<Screen> screens;

    for (const auto& child : c.dataManager.loadTree (DataIdentifiers::Screens))
        screens.add (Screen::fromValueTree (child));

    return describe (screens);
}
} // namespace

TEST (DecodedScreens, EveryKindOfChangeIsSeenByTheNextGetScreens)
{
    ChaseController c;
    // Stopping the store's timer keeps its delayed write from running while the test edits the
    // document; only the in-memory decode is checked here.
    c.dataManager.stopTimer();

    // Fetches the subtree anew at each call, because later changes replace the Screens node or the
    // whole document, and a held tree would still be the old one.
    auto screens = [&c] { return c.dataManager.loadTree (DataIdentifiers::Screens); };

    // Slice id 7 sits in both screens, enabled in the first and disabled in the second, so changes
    // made by id meet an id that is not unique.
    screens().appendChild (screenNode (1, true, { sliceOf (11, 0, true), sliceOf (12, 20, false), sliceOf (7, 40, true) }), nullptr);
    screens().appendChild (screenNode (2, false, { sliceOf (21, 60, true), sliceOf (7, 80, false) }), nullptr);

    // The changes reach the document by different paths: controller calls, property edits deep in
    // the tree, children added, removed or moved, and the Screens node or the whole documentTree
    // replaced. Each must show in the next getScreens.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "a slice hidden", [&] { c.sliceToggled (11, false, false); } },
        { "many slices shown at once", [&]
          {
              // Turns 12 and 7 on and 21 off in one call, reaching both screens at once.
              juce::Array<std::pair<juce::int64, bool>> flags;
              flags.add (std::pair<juce::int64, bool> { 12, true }, std::pair<juce::int64, bool> { 7, true },
                         std::pair<juce::int64, bool> { 21, false });
              c.slicesToggled (flags);
          } },
        { "a screen hidden in the document", [&] { screens().getChild (0).setProperty (DataIdentifiers::Enabled, false, nullptr); } },
        { "a slice renamed", [&] { screens().getChild (1).getChild (0).setProperty (DataIdentifiers::Name, "renamed", nullptr); } },
        { "a point moved", [&] { screens().getChild (0).getChild (1).getChild (0).getChild (2).setProperty ("x", 99.5, nullptr); } },
        { "a mask point removed", [&] { screens().getChild (0).getChild (1).getChildWithName ("mask").removeChild (0, nullptr); } },
        { "the orientation changed", [&] { screens().getChild (0).getChild (0).getChild (0).setProperty ("orientation", 1.5, nullptr); } },
        { "a slice added", [&] { screens().getChild (1).appendChild (screenNode (9, true, { sliceOf (99, 5, true) }).getChild (0), nullptr); } },
        { "screens reordered", [&] { screens().moveChild (0, 1, nullptr); } },
        { "a flag of a point node", [&] { screens().getChild (0).getChild (0).getChild (0).getChild (0).setProperty (DataIdentifiers::Enabled, true, nullptr); } },
        { "a screen of many slices added", [&]
          {
              // Screen 6 starts empty. Forty slices with ids 600 to 639 are taken from throwaway
              // screen nodes with getChild (0) and appended, and every third one (i % 3 == 0) is
              // disabled.
              auto node = screenNode (6, true, {});
              for (int i = 0; i < 40; ++i)
                  node.appendChild (screenNode (0, true, { sliceOf (600 + i, (float) i, i % 3 != 0) }).getChild (0), nullptr);
              screens().appendChild (node, nullptr);
          } },
        { "more slices shown and hidden at once than are followed one by one", [&]
          {
              // Toggles the same forty ids in one call: even i on, odd i off.
              juce::Array<std::pair<juce::int64, bool>> flags;
              for (int i = 0; i < 40; ++i)
                  flags.add ({ 600 + i, i % 2 == 0 });
              c.slicesToggled (flags);
          } },
        { "an import over the old screens", [&]
          {
              // Removes every screen and appends one new one, the way an import replaces the old
              // content.
              screens().removeAllChildren (nullptr);
              screens().appendChild (screenNode (3, true, { sliceOf (31, 0, true) }), nullptr);
          } },
        { "a screens node replaced by a new one", [&]
          {
              // After the node is removed, screens() goes through loadTree, which appends a new
              // Screens node, so the controller must follow a different node object.
              c.dataManager.documentTree.removeChild (screens(), nullptr);
              screens().appendChild (screenNode (4, true, { sliceOf (41, 0, false), sliceOf (42, 9, true) }), nullptr);
          } },
        { "another document loaded", [&]
          {
              // Builds a separate root and assigns it to documentTree, so the next decode must
              // come from a tree the controller has never seen.
              juce::ValueTree other ("Kintra");
              other.getOrCreateChildWithName (DataIdentifiers::Screens, nullptr)
                  .appendChild (screenNode (5, true, { sliceOf (51, 0, true), sliceOf (52, 1, false) }), nullptr);
              c.dataManager.documentTree = other;
          } },
        { "the loaded document's slice hidden", [&] { c.sliceToggled (52, true, false); } },
    };

    // Decoded once before the first change, then again after each.
    ASSERT_EQ (describe (c.getScreens()), decodedAfresh (c));

    // The count check catches screens kept from an earlier tree, and "<< what" names the change
    // that failed.
    for (const auto& [what, change] : changes)
    {
        change();
        EXPECT_EQ (describe (c.getScreens()), decodedAfresh (c)) << what;
        EXPECT_EQ (c.getScreens().size(), screens().getNumChildren()) << what;
    }
}

TEST (DecodedScreens, TheSliceCountAndItsAchievementsFollowEveryCall)
{
    ChaseController c;
    c.dataManager.stopTimer();
    // The subtree is held here because this test never replaces it.
    auto screens = c.dataManager.loadTree (DataIdentifiers::Screens);
    screens.appendChild (screenNode (1, true, { sliceOf (1, 0, true) }), nullptr);

    // One enabled slice: the first getScreens counts it and registers an event of the Minimalist
    // achievement.
    c.getScreens();
    EXPECT_EQ (c.totalSliceCount, 1);
    EXPECT_TRUE (counted (c, Achievements::Minimalist));

    // Counted from the document at each call, also when nothing was decoded anew.
    c.totalSliceCount = 0;
    c.getScreens();
    EXPECT_EQ (c.totalSliceCount, 1);

    // A second slice (id 2 at x 9) moved in from a throwaway node raises the count to 2.
    screens.getChild (0).appendChild (screenNode (2, true, { sliceOf (2, 9, true) }).getChild (0), nullptr);
    c.getScreens();
    EXPECT_EQ (c.totalSliceCount, 2);
}
