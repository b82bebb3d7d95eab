// What the factory writes into the document for real host setups and for
// generated LED walls, pinned by a digest of the sequences it leaves: the
// steps, the "grid" and "Pattern" nodes, byte for byte. The digests were
// taken from the straightforward grid computation that came before the
// faster one, so any change in what gets generated shows here.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "LedWall.h"
#include "host/AdvancedOutputReader.h"
#include "model/ControllerTestSupport.h"

using namespace kintra::test;

namespace
{
/** Unfolds the factory over the document's screens and works the panel:
    patterns, stored and edited borders, another sequence. Returns a digest of
    the sequences as the document holds them. */
juce::String generateAndDigest (ChaseController& c)
{
    c.factoryActive = true;
    c.runFactory(); // a new sequence: generated from automatic borders

    const GridPattern patterns[] = {
        { GridPattern::vertical, false, false, 1, 1, false, false, false },
        { GridPattern::row, true, false, 1, 2, false, true, false },
        { GridPattern::column, false, true, 3, 1, true, false, false },
        { GridPattern::horizontal, true, true, 2, 3, true, true, false },
    };

    for (const auto& pattern : patterns)
        c.setGridPattern (pattern);

    c.runFactory(); // the sequence has its grid now

    // Edited borders: every other automatic one, then the same out of order.
    const auto automatic = c.getCurrentGridBorders();
    juce::Array<int> xs, ys;

    for (int i = 0; i < automatic.xBorders.size(); i += 2)
        xs.add (automatic.xBorders[i]);

    for (int i = 0; i < automatic.yBorders.size(); i += 2)
        ys.add (automatic.yBorders[i]);

    c.setGridBorders (xs, ys);
    std::reverse (xs.begin(), xs.end());
    c.setGridBorders (xs, ys);
    c.setGridPattern ({ GridPattern::row, false, false, 1, 1, false, false, false });

    c.skipToSequence (1); // a new sequence with the borders left over
    c.setGridBorders ({}, {});

    const auto text = c.dataManager.loadTree (DataIdentifiers::Sequences).createXml()->toString();
    return juce::String::toHexString (text.hashCode64()) + "/" + juce::String (text.length());
}

/** A controller whose document holds the given "screens" node, in a home
    of its own: a controller writes its document when it goes, and the next
    one would start from it. */
struct Factory
{
    explicit Factory (const juce::ValueTree& screens)
    {
        c.dataManager.stopTimer();
        c.dataManager.loadTree (DataIdentifiers::Screens).copyPropertiesAndChildrenFrom (screens, nullptr);
    }

    TemporaryHome home;
    ChaseController c;
};

juce::ValueTree screensFromSetup (const juce::File& setup)
{
    juce::ValueTree node (DataIdentifiers::Screens);
    const auto size = AdvancedOutputReader::getResolution (setup);
    node.setProperty ("x", size.x, nullptr);
    node.setProperty ("y", size.y, nullptr);

    for (const auto& screen : AdvancedOutputReader::getScreens (setup))
        node.appendChild (screen.toValueTree(), nullptr);

    return node;
}
} // namespace

TEST (GeneratedSteps, RealHostSetupsGiveTheSameSequences)
{
    KINTRA_SKIP_WITHOUT_REALWORLD();

    const std::pair<const char*, const char*> setups[] = {
        { "arena7_2faces_polygons_contours.xml", "29f0b836dae37a4b/1324" },
        { "arena7_amk_2screens_27slices_4000x8800.xml", "315c05b7fd507811/3640" },
        { "arena7_decke_single_slice.xml", "13399d23b4221c3f/872" },
        { "arena7_dmx_3lumiverses_27dmxslices.xml", "cd50cc84c2c9a808/1074" },
    };

    for (const auto& [file, digest] : setups)
    {
        Factory factory (screensFromSetup (realworldFolder().getChildFile (file)));
        EXPECT_EQ (generateAndDigest (factory.c), juce::String (digest)) << file;
    }
}

TEST (GeneratedSteps, GeneratedWallsGiveTheSameSequences)
{
    const std::tuple<int, bool, const char*> walls[] = {
        { 1000, false, "b8548b95a3528e9c/80001" },
        { 1000, true, "b8548b95a3528e9c/80001" },
        { 5000, true, "7c5d0b5afe7f33c6/83531" },
    };

    for (const auto& [count, fromFile, digest] : walls)
    {
        const auto screens = importedLedWall (count);
        Factory factory (fromFile ? asReadFromFile (screens) : screens);
        EXPECT_EQ (generateAndDigest (factory.c), juce::String (digest)) << count << (fromFile ? " read from a file" : "");
    }
}
