/*
 * Checks the achievement table against a literal copy of it: for each entry, its place in getAll,
 * its title, description, threshold, per-session flag, untouched state, and an id that must equal
 * the title's hash both as computed here and as juce::String::hashCode gives it, and that findById
 * finds again. The second test pins one known id, proves the hash runs over code points, and
 * checks that all ids are distinct, that none is 0, and that findById (0) finds nothing.
 */
#include <gtest/gtest.h>

#include "achievements/Achievements.h"

#include <set>

namespace
{
/** The hash the stored ids were made with: 31 * h + code point over the
    title's code points, in unsigned 32-bit arithmetic, read as signed. */
int titleHash (const juce::String& title)
{
    // Unsigned arithmetic makes the wrap-around on overflow well defined; the result is only cast
    // to int at the end.
    juce::uint32 h = 0;

    // getAndAdvance yields whole code points and moves past them; the loop stops at the
    // terminator.
    for (auto p = title.getCharPointer(); ! p.isEmpty();)
        h = 31u * h + (juce::uint32) p.getAndAdvance();

    return (int) h;
}

// One expected row: a reference to the real entry together with the values it must carry.
struct Row
{
    const Achievement& entry;
    const char* title;
    const char* description;
    int threshold;
    bool perSession;
};

// The rows must stay in the order of Achievements::getAll, because the test compares the two index
// by index.
const Row table[] = {
    { Achievements::SizeOfTheBoat, "It's not the size of the boat...", "Use an input map with a resolution bigger than 8192x4096", 0, false },
    { Achievements::DecisionMaker, "Maybe Yes, Maybe No", "Toggle the same slice 16 times in a row", 15, false },
    { Achievements::DoubleDigits, "Double Digits!", "Create 100 Kintra files", 99, false },
    { Achievements::TripleDigits, "Triple Digits!", "Create 1000 Kintra files", 999, false },
    { Achievements::ScreenJunkie, "Screen Junkie", "Use an Arena output setup with more than 20 screens", 0, false },
    { Achievements::SliceJunkie, "Slice Junkie", "Use an Arena output setup with more than 2000 slices", 0, false },
    { Achievements::Tweaker, "Tweaker", "Update the Arena output setup more than 10 times in a single session", 9, true },
    { Achievements::More, "Wait! There's more?", "Add a new sequence", 0, false },
    { Achievements::FourToTheFloor, "Four to the Floor", "Set 4 sequences to 4 beats", 0, false },
    { Achievements::FullHouse, "Full House", "Use all 16 sequences", 0, false },
    { Achievements::BlinkyBlink, "BlinkyBlink", "BlinkyBlink", 0, false },
    { Achievements::InYourFace, "In Your Face", "Toggle on all the slices in a single step", 0, false },
    { Achievements::RSI, "Repetitive Strain", "Add 100 steps by hand in a single session", 99, true },
    { Achievements::Marathon, "Marathon", "Have Kintra running for more than 24 hours", 0, false },
    { Achievements::PixelHunter, "Pixel Hunter", "Click a 1x1 pixel slice", 0, false },
    { Achievements::Waltzing, "Waltzing Mathilda", "Multicopy a step to every 3rd step", 0, false },
    { Achievements::Minimalist, "Minimalist", "Open an Arena output setup with a single slice", 0, false },
    { Achievements::Level, "Over and over and over again", "Multicopy a step to every other step", 0, false },
    { Achievements::TrustNoOne, "Trust the Process", "Do a Save As... action 10 times in a single session", 9, true },
    { Achievements::ShowOff, "Okay, now you're just showing off", "Create a chase with more than 64 steps", 0, false },
    { Achievements::Artist, "Putting in the Work", "Toggle 1000 slices in a single session", 999, true },
    { Achievements::Ghostbuster, "Ghostbuster", "Make 25 ghost slices visible again", 24, false },
    { Achievements::TheZorbin, "The Zorbin", "Hit play 100 times in a single session", 99, true },
    { Achievements::Looper, "Looper", "Play 1000 sequences in loop", 999, false },
};
} // namespace

TEST (AchievementTable, EveryRecordAsTheTableGivesIt)
{
    // The sizes are compared first, with an assertion, so the indexed loop cannot read past
    // getAll.
    ASSERT_EQ (std::size (table), Achievements::getAll().size());

    for (size_t i = 0; i < std::size (table); ++i)
    {
        const auto& row = table[i];
        SCOPED_TRACE (row.title);

        // The pointer in getAll must be the very entry of the row, which checks the declaration
        // order.
        EXPECT_EQ (Achievements::getAll()[i], &row.entry) << "declaration order";
        EXPECT_EQ (row.entry.title, juce::String (row.title));
        EXPECT_EQ (row.entry.description, juce::String (row.description));
        EXPECT_EQ (row.entry.threshold, row.threshold);
        EXPECT_EQ (row.entry.perSession, row.perSession);
        // The static templates are never triggered or counted in place; records copy from them.
        EXPECT_FALSE (row.entry.triggered);
        EXPECT_EQ (row.entry.count, 0);
        EXPECT_EQ (row.entry.id, titleHash (row.title));
        // Both hashes must agree, so the helper above matches the framework's own string hash.
        EXPECT_EQ (row.entry.id, juce::String (row.title).hashCode());
        EXPECT_EQ (Achievements::findById (row.entry.id), &row.entry);
    }
}

TEST (AchievementTable, IdsAreStableAndDistinct)
{
    // One fixed value pins the hash, so a change of algorithm would show up here.
    EXPECT_EQ (Achievements::Tweaker.id, 744038265);
    EXPECT_EQ (titleHash ("Tweaker"), 744038265);

    // Beyond ASCII the hash runs over code points, not UTF-8 bytes.
    EXPECT_EQ (titleHash (juce::String (juce::CharPointer_UTF8 ("\xc3\xa9"))), 0xe9);

    // The set drops duplicates, so a size equal to getAll's means every id is distinct.
    std::set<int> ids;
    for (auto* entry : Achievements::getAll())
        ids.insert (entry->id);

    EXPECT_EQ (ids.size(), Achievements::getAll().size());
    // 0 is kept free so that a file element without an id matches no entry.
    EXPECT_EQ (ids.count (0), 0u) << "an element without an id must match nothing";
    EXPECT_EQ (Achievements::findById (0), nullptr);
}
