// The host's own files (see ../shared/realworld/SOURCES.md), laid out under
// the test's HOME as Resolume Arena 7 lays them out: a preferences file that
// names the preset in use, and the preset itself.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/AdvancedOutputReader.h"
#include "toolkit/ExternalXml.h"
#include "host/ResVersionResolver.h"

#include <vector>

using namespace kintra::test;

namespace
{
// Resolves a name inside realworldFolder() without checking that it exists; a missing file shows
// up later as an empty load or a failed copy.
juce::File realFile (const char* name)
{
    return realworldFolder().getChildFile (name);
}

/** Installs a preset as the host's setup in use and returns what the reader
    finds as the setup file. */
juce::File installAsPresetInUse (const char* fileName, const juce::String& presetName)
{
    // The reader is later given this same folder, so the preferences and the preset must both be
    // written under it for the pointer to resolve.
    const auto host = ResVersionResolver::getAppFolder (7);
    // The stored preferences name "2 Faces"; the replace points them at presetName instead, e.g.
    // presetName "example" gives presetFile="example". If the attribute text in the file differs,
    // nothing is replaced and the pointer keeps naming "2 Faces".
    const auto prefs = realFile ("arena7_prefs_preset_pointer_no_screens.xml").loadFileAsString();
    writeFile (host.getChildFile ("Preferences/AdvancedOutput.xml"),
               prefs.replace ("presetFile=\"2 Faces\"", "presetFile=\"" + presetName + "\""));

    const auto preset = host.getChildFile ("Presets/Advanced Output/" + presetName + ".xml");
    // Under a fresh HOME the preset folder does not exist yet, so its parent is made before the
    // copy.
    preset.getParentDirectory().createDirectory();
    // EXPECT rather than ASSERT: gtest's ASSERT macros return from the enclosing function, which
    // only compiles in a function returning void.
    EXPECT_TRUE (realFile (fileName).copyFileTo (preset));
    // What the reader resolves is returned rather than the preset path, so the test can compare
    // the two.
    return AdvancedOutputReader::getAssFile (host);
}

// Expected values for one screen, listed in the order AdvancedOutputReader::getScreens returns
// screens.
struct RealScreen
{
    const char* name;
    juce::int64 uniqueId;
    bool enabled;
    int sliceCount;
    // Number of slices whose enabled flag is false; "Screen 2" of "2 Faces" has all 6 of its 6
    // slices off.
    int disabledSlices;
    // Compared with slices.getFirst() below, so the reader's slice list runs opposite to the
    // document's order; with a single slice both ids are equal, as in the one-slice entry.
    juce::int64 lastInDocument;  // comes first
    juce::int64 firstInDocument; // comes last
};

// One real preset: the file copied in, the name the preferences point at, the expected resolution
// and the expected screens.
struct RealSetup
{
    const char* fileName;
    // Raw UTF-8 bytes, turned into text with juce::String::fromUTF8 before use, since one name
    // holds non-ASCII bytes and the plain const char* constructor of juce::String is meant for
    // ASCII.
    const char* presetName;
    juce::Point<int> size;
    std::vector<RealScreen> screens;
};

// The 4000 x 8800 entry shows that the resolution is read from each file rather than being 1920 x
// 1080 throughout.
const RealSetup realSetups[] = {
    { "arena7_2faces_polygons_contours.xml", "2 Faces", { 1920, 1080 },
      { { "Head Projection 1", 1666869875352, false, 5, 0, 1670085951500, 1670085950039 },
        { "Screen 1", 1670537119034, false, 20, 0, 1670537120887, 1670537119048 },
        { "Screen 2", 1671549311952, true, 6, 6, 1673113461565, 1673113459197 },
        { "Final Screen", 1673813234696, true, 7, 0, 1673813234710, 1673813234918 } } },
    { "arena7_amk_2screens_27slices_4000x8800.xml", "AMK DEFINTIVO 1", { 4000, 8800 },
      { { "PANTALLAS FRONT", 1693601115583, true, 12, 0, 1727462562652, 1727462563542 },
        { "TIRAS", 1689806150638, true, 15, 0, 1727462559569, 1727462559834 } } },
    { "arena7_decke_single_slice.xml", "Decke Fl\xc3\xa4" "che", { 1920, 1080 },
      { { "Screen 1", 1666869860661, true, 1, 0, 1666869868462, 1666869868462 } } },
    { "arena7_dmx_3lumiverses_27dmxslices.xml", "example", { 1920, 1080 },
      { { "kolmio2", 1599764934946, false, 12, 0, 1599764942731, 1599764942695 },
        { "kolmio6", 1637938406484, false, 12, 0, 1637938406496, 1637938406485 },
        { "Lumiverse 1", 1752785842800, true, 3, 0, 1752785842974, 1752785842821 } } },
};
struct RealSetupFiles : ::testing::Test
{
    // Every test of this fixture runs this SetUp, so the skip is decided before any real file is
    // touched.
    void SetUp() override { KINTRA_SKIP_WITHOUT_REALWORLD(); }
};
} // namespace

//==============================================================================
TEST_F (RealSetupFiles, ScreensSlicesAndSizeOfEachPreset)
{
    // Each pass writes new preferences over the previous pass's, so the reader must follow the
    // newly written pointer every time.
    for (const auto& setup : realSetups)
    {
        SCOPED_TRACE (setup.fileName);
        const auto presetName = juce::String::fromUTF8 (setup.presetName);
        const auto assFile = installAsPresetInUse (setup.fileName, presetName);

        // The resolved file must be exactly the installed preset's path, built the same way as in
        // installAsPresetInUse.
        EXPECT_EQ (assFile, ResVersionResolver::getAppFolder (7).getChildFile ("Presets/Advanced Output/" + presetName + ".xml"));
        EXPECT_EQ (AdvancedOutputReader::getResolution (assFile), setup.size);

        const auto screens = AdvancedOutputReader::getScreens (assFile);
        // ASSERT ends this test on a screen count mismatch, so the loop below never indexes past
        // setup.screens.
        ASSERT_EQ (screens.size(), static_cast<int> (setup.screens.size()));

        for (int i = 0; i < screens.size(); ++i)
        {
            const auto& expected = setup.screens[static_cast<size_t> (i)];
            const auto& screen = screens.getReference (i);
            SCOPED_TRACE (expected.name);

            EXPECT_EQ (screen.name, expected.name);
            EXPECT_EQ (screen.uniqueId, expected.uniqueId);
            EXPECT_EQ (screen.enabled, expected.enabled);
            // Stops on a slice count mismatch before the first and last ids are compared.
            ASSERT_EQ (screen.slices.size(), expected.sliceCount);
            EXPECT_EQ (screen.slices.getFirst().uniqueId, expected.lastInDocument);
            EXPECT_EQ (screen.slices.getLast().uniqueId, expected.firstInDocument);

            int disabled = 0;

            for (const auto& slice : screen.slices)
            {
                disabled += slice.enabled ? 0 : 1;
                // Input and output rectangles each come back as a list of four points.
                EXPECT_EQ (slice.inputRect.size(), 4);
                EXPECT_EQ (slice.outputRect.size(), 4);
                EXPECT_FALSE (slice.name.isEmpty());
            }

            EXPECT_EQ (disabled, expected.disabledSlices);
        }
    }
}

TEST_F (RealSetupFiles, PolygonContoursAndDmxFixtures)
{
    // The preset file is read directly here, without installing it, since getScreens takes any
    // preset path.
    const auto faces = AdvancedOutputReader::getScreens (realFile ("arena7_2faces_polygons_contours.xml"));
    ASSERT_EQ (faces.size(), 4);
    const auto& rightSide = faces.getReference (0).slices.getReference (0);
    EXPECT_EQ (rightSide.name, "Right Side");
    // A polygon slice carries its outline as mask points, 13 here, and its output contour has as
    // many.
    ASSERT_EQ (rightSide.mask.size(), 13);
    EXPECT_EQ (rightSide.mask[0], juce::Point<float> (1159.0f, 507.0f));
    EXPECT_EQ (rightSide.mask[1], juce::Point<float> (1111.0f, 549.0f));
    EXPECT_EQ (rightSide.outputContour.size(), 13);
    // Compared exactly against a fractional float, so the reader keeps this coordinate unrounded.
    EXPECT_EQ (rightSide.inputRect[1], juce::Point<float> (1179.066162109375f, 507.0f));
    EXPECT_TRUE (faces.getReference (0).slices.getLast().mask.isEmpty()) << "a plain Slice has no contour";

    // Counts slices with a non-empty mask over all four screens; 31 of them carry an outline.
    int polygonsWithOutline = 0;
    for (const auto& screen : faces)
        for (const auto& slice : screen.slices)
            polygonsWithOutline += slice.mask.isEmpty() ? 0 : 1;
    EXPECT_EQ (polygonsWithOutline, 31);

    const auto dmx = AdvancedOutputReader::getScreens (realFile ("arena7_dmx_3lumiverses_27dmxslices.xml"));
    ASSERT_EQ (dmx.size(), 3);
    EXPECT_EQ (dmx.getReference (0).slices.getLast().name, "1 - 3 Ledi");
    // The fixture id must match the exact string stored for this slice.
    EXPECT_EQ (dmx.getReference (0).slices.getLast().fixture, "f318ccac077749fea64addf2802f0cf0");

    // In the DMX file every slice on every screen must name a fixture.
    for (const auto& screen : dmx)
        for (const auto& slice : screen.slices)
            EXPECT_FALSE (slice.fixture.isEmpty()) << slice.name;
}

TEST_F (RealSetupFiles, PreferencesWithoutScreens)
{
    // The preferences file itself has no screens, yet a resolution is read from it.
    const auto prefs = realFile ("arena7_prefs_preset_pointer_no_screens.xml");
    EXPECT_TRUE (AdvancedOutputReader::getScreens (prefs).isEmpty());
    EXPECT_EQ (AdvancedOutputReader::getResolution (prefs), juce::Point<int> (1920, 1080));

    // As the host has it: the preferences name "2 Faces", which is missing.
    const auto host = ResVersionResolver::getAppFolder (7);
    // Written unchanged, so the pointer still names "2 Faces", whose preset is never installed in
    // this test.
    writeFile (host.getChildFile ("Preferences/AdvancedOutput.xml"), prefs.loadFileAsString());
    // getAssFile still returns the pointed-at path although no file is there; reading that path
    // yields no screens and the same 1920 x 1080.
    const auto assFile = AdvancedOutputReader::getAssFile (host);
    EXPECT_EQ (assFile, host.getChildFile ("Presets/Advanced Output/2 Faces.xml"));
    EXPECT_TRUE (AdvancedOutputReader::getScreens (assFile).isEmpty());
    EXPECT_EQ (AdvancedOutputReader::getResolution (assFile), juce::Point<int> (1920, 1080));
}

TEST_F (RealSetupFiles, AllPassTheSafetyCheck)
{
    // Not recursive: only the .xml files directly in the realworld folder are checked, each one
    // passed to ExternalXml::isSafeToParse.
    for (const auto& file : realworldFolder().findChildFiles (juce::File::findFiles, false, "*.xml"))
        EXPECT_TRUE (ExternalXml::isSafeToParse (file.loadFileAsString())) << file.getFileName();
}
