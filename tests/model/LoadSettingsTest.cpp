/*
 * Tests ChaseController::loadSettings choosing where screens come from: a host 6 or host 7 setup
 * file, a show file, or screens already in the document. Each test lays out files in a temporary
 * home and answers the source chooser through ScopedChooserAnswer. It then calls loadSettings and
 * checks the screens, resolution, stored assFile property, watched files and the calls logged by a
 * RecordingView. LoadSettingsFixture holds one controller, view and chooser log; table-driven
 * tests build a fresh controller for each row inside its own TemporaryHome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ControllerTestSupport.h"
#include "SetupFixtures.h"
#include "TestSupport.h"

using namespace kintra::test;

namespace
{
// Counts how often the chooser was asked and records whether the last call offered the show file.
struct ChooserLog
{
    int calls = 0;
    bool offeredMaverick = false;
};

struct LoadSettingsFixture : ::testing::Test
{
    // Replaces any earlier answer. The ScopedChooserAnswer lives as long as the fixture, so it
    // answers every loadSettings call in the test.
    void answerChooserWith (int result)
    {
        answer = std::make_unique<ScopedChooserAnswer> ([this, result] (bool withMaverick)
        {
            ++chooser.calls;
            chooser.offeredMaverick = withMaverick;
            return result;
        });
    }

    juce::ValueTree screensNode() { return controller.dataManager.loadTree (DataIdentifiers::Screens); }
    // Empty when the screens node has no assFile property.
    juce::String assFile() { return screensNode().getProperty ("assFile").toString(); }

    // Declared before view, which is built from it and appends to it.
    std::vector<std::string> log;
    ChaseController controller;
    RecordingView view { log, "V" };
    ChooserLog chooser;
    std::unique_ptr<ScopedChooserAnswer> answer;
};

// Writes only the chosen sources. Host 6 gets screen 66 with one slice; host 7 gets screen 77 with
// two slices and an 800 x 600 size; the show file gets one asset.
void layOut (bool host6, bool host7, bool maverick)
{
    if (host6)
        writeFile (hostSettingsFile (6), setupXml ({ { 66, "Six", { 601 } } }));
    if (host7)
        writeFile (hostSettingsFile (7), setupXml ({ { 77, "Seven", { 701, 702 } } }, 800, 600));
    if (maverick)
        writeFile (showFile(), showXml ({ { "M", "900", "0", "0" } }));
}

// The three listener calls a view receives when loadSettings rebuilds the chase, in this order.
const std::vector<std::string> rebuilt { "V:step", "V:stage", "V:sequence" };
} // namespace

//==============================================================================
TEST (LoadSettingsSources, EveryRowOfTheSourceTable)
{
    // importedScreen is the uniqueId expected of the single screen: -1 stands for the show file's
    // screen, and 0 means nothing is imported.
    struct Row { bool host6, host7, maverick; int chooserCalls; bool offeredMaverick; juce::int64 importedScreen; };
    // The chooser answers host 7 when its folder is there, else host 6.
    const Row rows[] {
        { true, true, false, 1, false, 77 },  { true, true, true, 1, true, 77 },
        { true, false, false, 0, false, 66 }, { true, false, true, 1, true, 66 },
        { false, true, false, 0, false, 77 }, { false, true, true, 1, true, 77 },
        { false, false, true, 0, false, -1 }, { false, false, false, 0, false, 0 },
    };

    // The chooser is asked only when both hosts exist or the show file sits beside a host. It
    // offers the show file only in the second case, so two hosts alone give one call with no show
    // file offered. A single source is taken without asking.
    for (const auto& row : rows)
    {
        TemporaryHome home;
        layOut (row.host6, row.host7, row.maverick);

        ChaseController controller;
        ChooserLog chooser;
        ScopedChooserAnswer answer ([&] (bool withMaverick)
        {
            ++chooser.calls;
            chooser.offeredMaverick = withMaverick;
            return row.host7 ? 1 : 0;
        });

        controller.loadSettings();
        const auto screens = controller.getScreens();
        // A label such as "67-" names the row in failure messages.
        const auto label = juce::String (row.host6 ? "6" : "-") + (row.host7 ? "7" : "-") + (row.maverick ? "M" : "-");

        EXPECT_EQ (chooser.calls, row.chooserCalls) << label;
        EXPECT_EQ (chooser.offeredMaverick, row.offeredMaverick) << label;

        if (row.importedScreen == 0)
        {
            EXPECT_TRUE (screens.isEmpty()) << label;
            // With nothing imported, nothing is watched.
            EXPECT_FALSE (ChaseControllerTestAccess::watcher (controller).isWatching()) << label;
        }
        else
        {
            ASSERT_EQ (screens.size(), 1) << label;
            EXPECT_EQ (screens[0].uniqueId, row.importedScreen) << label;
            EXPECT_TRUE (ChaseControllerTestAccess::watcher (controller).isWatching()) << label;
        }
    }
}

TEST_F (LoadSettingsFixture, ChooserResultSelectsTheSource)
{
    struct Case { int result; juce::int64 screen; };
    // Result 0 picks host 6 and 1 picks host 7; 2 picks the show file, whose screen is -1; 3 and
    // -1 import nothing.
    for (const auto& c : { Case { 0, 66 }, Case { 1, 77 }, Case { 2, -1 }, Case { 3, 0 }, Case { -1, 0 } })
    {
        TemporaryHome home;
        layOut (true, true, true);
        ChaseController fresh;
        std::vector<std::string> own;
        RecordingView v { own, "V" };
        fresh.addListener (&v);
        ScopedChooserAnswer chooserAnswer ([&] (bool) { return c.result; });

        fresh.loadSettings();
        const auto screens = fresh.getScreens();

        if (c.screen == 0)
        {
            EXPECT_TRUE (screens.isEmpty()) << c.result;
            // A result that imports nothing also leaves views uncalled and stores no assFile.
            EXPECT_TRUE (own.empty()) << c.result << ": views untouched";
            EXPECT_FALSE (ChaseControllerTestAccess::watcher (fresh).isWatching());
            EXPECT_FALSE (fresh.dataManager.loadTree (DataIdentifiers::Screens).hasProperty ("assFile"));
        }
        else
        {
            ASSERT_EQ (screens.size(), 1) << c.result;
            EXPECT_EQ (screens[0].uniqueId, c.screen) << c.result;
            EXPECT_EQ (own, rebuilt) << c.result;
        }
    }
}

TEST_F (LoadSettingsFixture, HostImportStoresFileSizeAndArmsTheWatcherOnBothFiles)
{
    layOut (false, true, false);
    controller.addListener (&view);
    // A nonzero position set before loading shows that loadSettings resets sequence and step to 0.
    controller.currentSequence = 3;
    controller.currentStep = 5;

    controller.loadSettings();

    EXPECT_EQ (assFile(), hostSettingsFile (7).getFullPathName());
    EXPECT_EQ (controller.getResolution(), juce::Point<int> (800, 600));
    EXPECT_EQ (controller.getScreens()[0].slices.size(), 2);
    EXPECT_EQ (controller.currentSequence, 0);
    EXPECT_EQ (controller.currentStep, 0);
    EXPECT_EQ (log, rebuilt);

    // Two files are watched: the host's settings file and the Preferences/AdvancedOutput.xml in
    // documents.
    const auto& watched = ChaseControllerTestAccess::watcher (controller).watchedFiles;
    ASSERT_EQ (watched.size(), 2u);
    EXPECT_EQ (watched.count (hostSettingsFile (7)), 1u);
    EXPECT_EQ (watched.count (documents().getChildFile ("Preferences/AdvancedOutput.xml")), 1u);
}

TEST_F (LoadSettingsFixture, ChosenHostWithoutSetupImportsNothingButGoesOn)
{
    // Both folders exist but hold no settings file, so host 6 is chosen and yields no screens.
    hostFolder (6).createDirectory();
    hostFolder (7).createDirectory();
    controller.addListener (&view);
    answerChooserWith (0);

    controller.loadSettings();
    EXPECT_TRUE (controller.getScreens().isEmpty());
    EXPECT_EQ (assFile(), "");
    // With no setup read, the resolution stays at 1920 x 1080, and the views are still rebuilt.
    EXPECT_EQ (controller.getResolution(), juce::Point<int> (1920, 1080));
    EXPECT_EQ (log, rebuilt);
}

TEST_F (LoadSettingsFixture, DocumentWithScreensImportsNothingAndIsWrittenASecondLater)
{
    layOut (true, true, true);
    // Screens already in the document take precedence: all three sources exist, yet the chooser is
    // never asked.
    auto screens = screensNode();
    Screen kept;
    kept.uniqueId = 5;
    kept.name = "Kept";
    screens.appendChild (kept.toValueTree(), nullptr);
    const auto stored = documents().getChildFile ("elsewhere/setup.xml");
    screens.setProperty ("assFile", stored.getFullPathName(), nullptr);
    controller.addListener (&view);
    answerChooserWith (1);

    // With the store's timer stopped first, a document write seen below comes from what
    // loadSettings scheduled.
    controller.dataManager.stopTimer();
    controller.currentStep = 4;
    controller.loadSettings();

    EXPECT_EQ (chooser.calls, 0);
    ASSERT_EQ (controller.getScreens().size(), 1);
    EXPECT_EQ (controller.getScreens()[0].name, "Kept");
    // The stored assFile path is watched even though no file was written there.
    EXPECT_EQ (ChaseControllerTestAccess::watcher (controller).watchedFiles.count (stored), 1u);
    EXPECT_EQ (controller.currentStep, 0);
    EXPECT_EQ (log, rebuilt);

    const auto document = controller.dataManager.documentFile;
    // Pumps the message loop for up to 3 s until the kept screen appears in the document file.
    ASSERT_TRUE (pumpUntil ([&] { return document.loadFileAsString().contains ("Kept"); }, 3000));
}

TEST_F (LoadSettingsFixture, RealHostFolderWithPresetPointer)
{
    KINTRA_SKIP_WITHOUT_REALWORLD();
    installTwoFacesPreset();
    ASSERT_TRUE (presetFile (7, "2 Faces").existsAsFile());
    ASSERT_TRUE (hostSettingsFile (7).existsAsFile());

    controller.loadSettings();

    EXPECT_EQ (assFile(), presetFile (7, "2 Faces").getFullPathName());
    const auto screens = controller.getScreens();
    ASSERT_EQ (screens.size(), 4);
    // 38 slices in all across the four screens.
    EXPECT_EQ (controller.totalSliceCount, 38);
    EXPECT_EQ (screens[0].name, "Head Projection 1");
    EXPECT_EQ (screens[0].uniqueId, 1666869875352);
    EXPECT_EQ (controller.getResolution(), juce::Point<int> (1920, 1080));
    EXPECT_EQ (ChaseControllerTestAccess::watcher (controller).watchedFiles.count (hostSettingsFile (7)), 1u);
}

//==============================================================================
TEST_F (LoadSettingsFixture, MaverickShowFileBecomesOneShiftedScreen)
{
    // Left has id 12 at x 0, z 0; Right has id -34 at x 1, z 0.
    writeFile (showFile(), showXml ({ { "Left", "12", "0", "0" }, { "Right", "-34", "1", "0" } }));
    controller.loadSettings();

    const auto screens = controller.getScreens();
    ASSERT_EQ (screens.size(), 1);
    // The show file's screen gets uniqueId -1.
    EXPECT_EQ (screens[0].uniqueId, -1);
    EXPECT_EQ (screens[0].name, "Unity");
    ASSERT_EQ (screens[0].slices.size(), 2);
    EXPECT_EQ (screens[0].slices[1].name, "Right");
    // A slice's uniqueId is the asset's id as given, sign included.
    EXPECT_EQ (screens[0].slices[1].uniqueId, -34);

    // x = 1 lies 100 px to the left of x = 0; the box then starts at (0, 0).
    const auto& left = screens[0].slices[0].inputRect;
    const auto& right = screens[0].slices[1].inputRect;
    EXPECT_EQ (right[0], juce::Point<float> (0, 0));
    // Each asset is a 50 x 50 square. Left spans x 100 to 150, so the box is 150 x 50, which
    // becomes the resolution.
    EXPECT_EQ (left[0], juce::Point<float> (100, 0));
    EXPECT_EQ (left[2], juce::Point<float> (150, 50));
    EXPECT_EQ (controller.getResolution(), juce::Point<int> (150, 50));
    EXPECT_EQ (assFile(), showFile().getFullPathName());
    EXPECT_TRUE (assFile().endsWith ("show.xml "));
}

TEST_F (LoadSettingsFixture, MaverickSquareBeforeTheShiftAndTruncatedSize)
{
    // One asset alone is shifted to the origin; its square is 50 wide whatever x and z are.
    writeFile (showFile(), showXml ({ { "A", "1", "1", "2" }, { "B", "2", "0.0049", "1.7777" } }));
    controller.loadSettings();
    const auto slices = controller.getScreens()[0].slices;
    ASSERT_EQ (slices.size(), 2);

    // Before the shift: A at (-125, 175)..(-75, 225), B at (-25.49, 152.77)..(24.51, 202.77).
    const auto size = controller.getResolution();
    EXPECT_EQ (size, juce::Point<int> (149, 72)) << "149.51 x 72.23 truncated";
    EXPECT_NEAR (slices[0].inputRect[0].x, 0.0f, 1e-3);
    // After the shift, A's top at 175 lies 22.23 below B's top at 152.77, which is the top of the
    // box.
    EXPECT_NEAR (slices[0].inputRect[0].y, 175.0f - 152.77f, 1e-2);
}

TEST_F (LoadSettingsFixture, MaverickPositionsFarOutGiveFiniteSquaresAndAnIntSize)
{
    // Beside an asset at the origin. A centre far beyond any stage reads as 0,
    // so the squares stay finite and the box always fits an int.
    struct Case { const char* x; juce::Point<int> size; };
    // Every far x reads as 0 and lands on Near, giving a single 50 x 50 box; only x = 1 places Far
    // beside Near, giving 150 x 50.
    const Case cases[] { { "1e37", { 50, 50 } }, { "-1e37", { 50, 50 } }, { "3e36", { 50, 50 } },
                         { "1e8", { 50, 50 } }, { "1", { 150, 50 } } };

    for (const auto& c : cases)
    {
        TemporaryHome home;
        writeFile (showFile(), showXml ({ { "Far", "1", c.x, "0" }, { "Near", "2", "0", "0" } }));
        ChaseController fresh;
        fresh.loadSettings();

        EXPECT_EQ (fresh.getResolution(), c.size) << c.x;
        const auto screens = fresh.getScreens();
        ASSERT_EQ (screens.size(), 1) << c.x;
        for (const auto& slice : screens[0].slices)
            for (const auto& p : slice.inputRect)
                EXPECT_TRUE (std::isfinite (p.x) && std::isfinite (p.y) && p.x >= 0 && p.y >= 0) << c.x;
    }
}

TEST_F (LoadSettingsFixture, BrokenShowFiles)
{
    struct Case { const char* name; std::function<void()> make; int screens; };
    // An unparseable file gives no screen; a parseable one without assets gives one empty screen.
    // In each case the resolution is 0 x 0 and assFile names the show file.
    const Case cases[] {
        { "unreadable", [] { writeFile (showFile(), "<Show><assets><ControllableAsset>"); }, 0 },
        { "no assets", [] { writeFile (showFile(), "<Show><assets><Other/></assets></Show>"); }, 1 },
        { "no assets element", [] { writeFile (showFile(), "<Show/>"); }, 1 },
    };

    for (const auto& c : cases)
    {
        TemporaryHome home;
        c.make();
        ChaseController fresh;
        fresh.loadSettings();
        const auto screens = fresh.getScreens();
        EXPECT_EQ (screens.size(), c.screens) << c.name;
        if (c.screens == 1)
        {
            EXPECT_EQ (screens[0].name, "Unity") << c.name;
            EXPECT_TRUE (screens[0].slices.isEmpty()) << c.name;
        }
        EXPECT_EQ (fresh.getResolution(), juce::Point<int> (0, 0)) << c.name;
        EXPECT_EQ (fresh.dataManager.loadTree (DataIdentifiers::Screens).getProperty ("assFile").toString(),
                   showFile().getFullPathName()) << c.name;
    }

    // A folder in the place of the show file is no show file at all.
    TemporaryHome home;
    showFile().createDirectory();
    ChaseController fresh;
    fresh.loadSettings();
    EXPECT_FALSE (fresh.dataManager.loadTree (DataIdentifiers::Screens).hasProperty ("assFile"));
}
