/*
 * Defines the fixed table of achievement templates and the lookup that turns an id stored in the
 * achievements file back into its template. Each record's third value is how many events are
 * counted before the next one unlocks. The fourth makes the count start again at 0 with each
 * session, as AchievementManager::restore does. The table array keeps the 24 addresses in
 * declaration order.
 */
#include "achievements/Achievements.h"

namespace Achievements
{
// Titles and descriptions are shown to the user as they stand; the titles are
// also hashed into the ids stored in the achievements file.
const Achievement SizeOfTheBoat  { "It's not the size of the boat...", "Use an input map with a resolution bigger than 8192x4096", 0, false };
// Fifteen toggles are counted, so the sixteenth unlocks.
const Achievement DecisionMaker  { "Maybe Yes, Maybe No", "Toggle the same slice 16 times in a row", 15, false };
// Counted at each New, so the hundredth new document unlocks; TripleDigits counts the same events
// up to the thousandth.
const Achievement DoubleDigits   { "Double Digits!", "Create 100 Kintra files", 99, false };
const Achievement TripleDigits   { "Triple Digits!", "Create 1000 Kintra files", 999, false };
const Achievement ScreenJunkie   { "Screen Junkie", "Use an Arena output setup with more than 20 screens", 0, false };
const Achievement SliceJunkie    { "Slice Junkie", "Use an Arena output setup with more than 2000 slices", 0, false };
// Per session: nine updates are counted, the tenth in the same session unlocks, and a restart
// begins at 0 again.
const Achievement Tweaker        { "Tweaker", "Update the Arena output setup more than 10 times in a single session", 9, true };
const Achievement More           { "Wait! There's more?", "Add a new sequence", 0, false };
const Achievement FourToTheFloor { "Four to the Floor", "Set 4 sequences to 4 beats", 0, false };
const Achievement FullHouse      { "Full House", "Use all 16 sequences", 0, false };
const Achievement BlinkyBlink    { "BlinkyBlink", "BlinkyBlink", 0, false };
const Achievement InYourFace     { "In Your Face", "Toggle on all the slices in a single step", 0, false };
const Achievement RSI            { "Repetitive Strain", "Add 100 steps by hand in a single session", 99, true };
const Achievement Marathon       { "Marathon", "Have Kintra running for more than 24 hours", 0, false };
const Achievement PixelHunter    { "Pixel Hunter", "Click a 1x1 pixel slice", 0, false };
const Achievement Waltzing       { "Waltzing Mathilda", "Multicopy a step to every 3rd step", 0, false };
const Achievement Minimalist     { "Minimalist", "Open an Arena output setup with a single slice", 0, false };
const Achievement Level          { "Over and over and over again", "Multicopy a step to every other step", 0, false };
// Counted before the save dialog opens, so cancelled Save as actions count towards the tenth as
// well.
const Achievement TrustNoOne     { "Trust the Process", "Do a Save As... action 10 times in a single session", 9, true };
const Achievement ShowOff        { "Okay, now you're just showing off", "Create a chase with more than 64 steps", 0, false };
const Achievement Artist         { "Putting in the Work", "Toggle 1000 slices in a single session", 999, true };
const Achievement Ghostbuster    { "Ghostbuster", "Make 25 ghost slices visible again", 24, false };
const Achievement TheZorbin      { "The Zorbin", "Hit play 100 times in a single session", 99, true };
const Achievement Looper         { "Looper", "Play 1000 sequences in loop", 999, false };

namespace
{
// Addresses only: ready before any of the records above is constructed.
const std::array<const Achievement*, 24> all {{
    &SizeOfTheBoat, &DecisionMaker, &DoubleDigits, &TripleDigits, &ScreenJunkie, &SliceJunkie,
    &Tweaker, &More, &FourToTheFloor, &FullHouse, &BlinkyBlink, &InYourFace,
    &RSI, &Marathon, &PixelHunter, &Waltzing, &Minimalist, &Level,
    &TrustNoOne, &ShowOff, &Artist, &Ghostbuster, &TheZorbin, &Looper
}};
} // namespace

// The same array every call, so callers may keep the reference.
const std::array<const Achievement*, 24>& getAll() noexcept
{
    return all;
}

const Achievement* findById (int id) noexcept
{
    // A linear search in table order: should two titles hash to the same id, the earlier record is
    // always the one found.
    for (auto* entry : all)
        if (entry->id == id)
            return entry;

    return nullptr;
}
} // namespace Achievements
