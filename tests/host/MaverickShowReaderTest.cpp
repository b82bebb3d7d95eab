#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/MaverickShowReader.h"

#include <cmath>

using namespace kintra::test;

namespace
{
juce::String asset (const char* uid, const char* x, const char* z)
{
    return juce::String ("<ControllableAsset><uid>") + uid + "</uid><position><x>" + x + "</x><z>" + z
           + "</z></position></ControllableAsset>";
}

MaverickShowReader::Result readAssets (const juce::String& assets)
{
    const auto file = home().getChildFile ("show.xml ");
    writeFile (file, "<Show><assets>" + assets + "</assets></Show>");
    return MaverickShowReader::read (file);
}
} // namespace

//==============================================================================
TEST (MaverickShowReader, PositionsBeyondAnyStageReadAsZero)
{
    // Hand-edited or damaged positions: a square that lies where the float
    // overflows, or so far out that the box would not fit an int size.
    const auto result = readAssets (asset ("1", "0", "0") + asset ("2", "3e38", "1") + asset ("3", "-3e7", "-1e300")
                                    + asset ("4", "1", "-4e7"));
    ASSERT_TRUE (result.parsed);
    ASSERT_EQ (result.screen.slices.size(), 4);

    // Every far coordinate counts as 0: centres x 0, 0, 0, -100 and z 0, 100, 0, 0.
    EXPECT_EQ (result.size, juce::Point<int> (150, 150));
    EXPECT_EQ (result.screen.slices[1].inputRect[0], juce::Point<float> (100, 100));
    EXPECT_EQ (result.screen.slices[3].inputRect[0], juce::Point<float> (0, 0));

    for (const auto& slice : result.screen.slices)
        for (const auto& p : slice.inputRect)
            EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y)) << slice.uniqueId;
}

TEST (MaverickShowReader, WideButRepresentableStageIsKept)
{
    // 10,000 km either way is still a box of 2,000,000,000 pixels.
    const auto result = readAssets (asset ("1", "1e7", "0") + asset ("2", "-1e7", "0"));
    EXPECT_EQ (result.size, juce::Point<int> (2000000000, 50));
    EXPECT_EQ (result.screen.slices[1].inputRect[1], juce::Point<float> (2.0e9f, 0));
}
