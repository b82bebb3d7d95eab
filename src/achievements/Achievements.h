#pragma once

#include "achievements/Achievement.h"

#include <array>

/** The table of every achievement there is. These records are templates and
    never change: counting happens on the AchievementManager's copies.
    The ids are hashes of the titles, so a title must never be edited, or the
    counts stored in users' achievements files no longer find their record.
*/
namespace Achievements
{
extern const Achievement SizeOfTheBoat;
extern const Achievement DecisionMaker;
extern const Achievement DoubleDigits;
extern const Achievement TripleDigits;
extern const Achievement ScreenJunkie;
extern const Achievement SliceJunkie;
extern const Achievement Tweaker;
extern const Achievement More;
extern const Achievement FourToTheFloor;
extern const Achievement FullHouse;
extern const Achievement BlinkyBlink;
extern const Achievement InYourFace;
extern const Achievement RSI;
extern const Achievement Marathon;
extern const Achievement PixelHunter;
extern const Achievement Waltzing;
extern const Achievement Minimalist;
extern const Achievement Level;
extern const Achievement TrustNoOne;
extern const Achievement ShowOff;
extern const Achievement Artist;
extern const Achievement Ghostbuster;
extern const Achievement TheZorbin;
extern const Achievement Looper;

/** All of them, in the order above. */
const std::array<const Achievement*, 24>& getAll() noexcept;

/** The table's record with that id, or nullptr. */
const Achievement* findById (int id) noexcept;
} // namespace Achievements
