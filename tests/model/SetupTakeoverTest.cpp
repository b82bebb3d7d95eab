// The setup watcher with its real one-second timer, and the takeover of the
// host's changed setup.
#include <gtest/gtest.h>

#include "ControllerTestSupport.h"
#include "SetupFixtures.h"
#include "TestSupport.h"
#include "achievements/Achievements.h"
#include "host/OutputSetupWatcher.h"

using namespace kintra::test;

//==============================================================================
TEST (OutputSetupWatcher, ChangesMissingFilesAndDeletions)
{
    const auto a = documents().getChildFile ("a.xml");
    const auto b = documents().getChildFile ("b.xml");
    const auto missing = documents().getChildFile ("later.xml");
    writeFile (a, "a");
    writeFile (b, "b");

    OutputSetupWatcher watcher;
    int calls = 0;
    watcher.onSetupChanged = [&]
    {
        ++calls;
        // As the takeover does: re-armed with the states it read.
        watcher.watchFiles ({ a, b, missing }, { FileStamp::of (a), FileStamp::of (b), FileStamp::of (missing) });
    };
    watcher.watchFiles ({ a, b, missing, juce::File() });
    EXPECT_FALSE (watcher.watchedFiles.at (missing).exists());

    // Two files changed within one second: one callback.
    rewrite (a, "a2");
    rewrite (b, "b2");
    pumpFor (2600);
    EXPECT_EQ (calls, 1);

    // A deleted file never counts as changed.
    b.deleteFile();
    pumpFor (1300);
    EXPECT_EQ (calls, 1);

    // A file missing at arming counts once it is created.
    writeFile (missing, "new");
    ASSERT_TRUE (pumpUntil ([&] { return calls == 2; }, 2500));
}

TEST (OutputSetupWatcher, KeepsFiringUntilTheChangeIsRead)
{
    const auto a = documents().getChildFile ("a.xml");
    const auto b = documents().getChildFile ("b.xml");
    writeFile (a, "a");
    OutputSetupWatcher watcher;
    int calls = 0;
    watcher.onSetupChanged = [&] { ++calls; };
    watcher.watchFiles ({ a });

    // Not taken over: it fires every second.
    rewrite (a, "changed");
    EXPECT_TRUE (pumpUntil ([&] { return calls >= 2; }, 3500));

    // Armed again without a read (the document kept, or loaded, after a
    // dialog held the callback back): it still counts.
    watcher.watchFiles ({ a });
    calls = 0;
    EXPECT_TRUE (pumpUntil ([&] { return calls >= 1; }, 2500));

    // Read: quiet. A file new to the watcher is taken as it stands.
    writeFile (b, "b");
    watcher.watchFiles ({ a, b }, { FileStamp::of (a) });
    calls = 0;
    pumpFor (1300);
    EXPECT_EQ (calls, 0);
}

TEST (OutputSetupWatcher, HoldsItsTicksWhileItsOwnCallbackRuns)
{
    // The callback may sit in the host chooser's modal loop, which goes on
    // delivering timer ticks: no second callback may start inside the first.
    const auto a = documents().getChildFile ("a.xml");
    writeFile (a, "a");
    OutputSetupWatcher watcher;
    int depth = 0, deepest = 0, calls = 0;
    watcher.onSetupChanged = [&]
    {
        ++calls;
        ++depth;
        deepest = juce::jmax (deepest, depth);
        if (calls == 1)
            pumpFor (2500); // a nested loop, as a modal dialog runs one
        --depth;
    };
    watcher.watchFiles ({ a });
    rewrite (a, "changed");
    ASSERT_TRUE (pumpUntil ([&] { return calls >= 2; }, 6000));
    EXPECT_EQ (deepest, 1);
}

//==============================================================================
namespace
{
struct Takeover : ::testing::Test
{
    Takeover()
    {
        writeFile (hostSettingsFile (7), setupXml ({ { 1, "One", { 11, 12 } }, { 2, "Two", { 21 } } }));
        controller.addListener (&view);
        controller.loadSettings();
        log.clear();
    }

    juce::Array<Screen> screens() { return controller.getScreens(); }
    juce::ValueTree screensNode() { return controller.dataManager.loadTree (DataIdentifiers::Screens); }
    int tweaks() { return controller.achievementManager.getAchievement (Achievements::Tweaker)->count; }

    std::vector<std::string> log;
    ChaseController controller;
    RecordingView view { log, "V" };
};
} // namespace

TEST_F (Takeover, RewriteOfTheSameSetupIsTakenOverWithinASecond)
{
    ASSERT_EQ (screens().size(), 2);
    rewrite (hostSettingsFile (7), setupXml ({ { 1, "One", { 11, 12, 13 } } }, 1024, 768));

    ASSERT_TRUE (pumpUntil ([&] { return screens().size() == 1; }, 2500));
    EXPECT_EQ (screens()[0].slices.size(), 3);
    EXPECT_EQ (controller.getResolution(), juce::Point<int> (1024, 768));
    EXPECT_EQ (tweaks(), 1);
    EXPECT_EQ (log, (std::vector<std::string> { "V:step", "V:stage", "V:sequence" }));

    // Taken over once: the re-armed watcher stops counting that change.
    pumpFor (1500);
    EXPECT_EQ (tweaks(), 1);
}

TEST_F (Takeover, AChangeOfAnyWatchedFileIsTakenOverOnce)
{
    // A setup held in the host's settings themselves is watched beside a
    // settings file three folders above it, which no takeover reads: a change
    // there is taken over once, like one of the setup, not again every second.
    const auto watched = ChaseControllerTestAccess::watcher (controller).watchedFiles;
    const auto beside = documents().getChildFile ("Preferences/AdvancedOutput.xml");
    ASSERT_EQ (watched.count (beside), 1u);

    writeFile (beside, setupXml ({ { 9, "Elsewhere", { 91 } } }));
    ASSERT_TRUE (pumpUntil ([&] { return tweaks() == 1; }, 2500));
    EXPECT_EQ (screens().size(), 2);

    pumpFor (2500);
    EXPECT_EQ (tweaks(), 1);
}

TEST_F (Takeover, AChangeMadeWhileTheWatcherIsHeldIsTakenOverOnceItIsFree)
{
    // File > Load holds the watcher back around its chooser and its dialogs,
    // and then arms it again for the document it ends with.
    const struct { const char* name; std::function<void()> thenBeforeRelease; } cases[] = {
        { "released only", [] {} },
        { "the document kept (a load that failed or was cancelled)", [&] { controller.loadSettings(); } },
        { "a document loaded on the same setup", [&]
          {
              auto& store = controller.dataManager;
              store.documentTree = juce::ValueTree::fromXml (*store.documentTree.createXml());
              controller.loadSettings();
          } },
    };

    int ahead = 2;

    for (const auto& c : cases)
    {
        controller.setupWatcherHeld = true;
        rewrite (hostSettingsFile (7), setupXml ({ { 1, "One", { 11, 12, 13 } } }), ahead++);
        pumpFor (2200); // ticks come and are held back
        EXPECT_EQ (screens().size(), 2) << c.name;

        c.thenBeforeRelease();
        controller.setupWatcherHeld = false;
        EXPECT_TRUE (pumpUntil ([&] { return screens().size() == 1; }, 2500)) << c.name;

        // The next case starts from the two screens again.
        rewrite (hostSettingsFile (7), setupXml ({ { 1, "One", { 11, 12 } }, { 2, "Two", { 21 } } }), ahead++);
        ASSERT_TRUE (pumpUntil ([&] { return screens().size() == 2; }, 2500)) << c.name;
    }
}

TEST_F (Takeover, TwoRewritesWithinOneSecondEndWithTheSecond)
{
    // The host saves twice within one wall-clock second and the first save is
    // taken over in between: only the finer time, the size or a new file
    // tells the second from the first.
    const struct { const char* name; bool inPlace; bool sameSize; bool sameTime; } ways[] = {
        { "in place, longer", true, false, false },
        { "in place, same size", true, true, false },
        { "renamed over, same size and time", false, true, true },
    };

    const auto setup = hostSettingsFile (7);
    auto second = juce::Time::currentTimeMillis() / 1000 + 10;

    for (const auto& way : ways)
    {
        for (int trial = 0; trial < 3; ++trial, second += 2)
        {
            const auto tag = juce::String (trial);
            const auto save = [&] (const juce::String& name, std::vector<juce::int64> ids, long nanoseconds)
            {
                if (way.inPlace)
                    writeInPlace (setup, setupXml ({ { 1, name, ids } }));
                else
                    writeFile (setup, setupXml ({ { 1, name, ids } }));

                setModified (setup, second, nanoseconds);
            };

            save ("First" + tag, { 11 }, 100000000);
            ASSERT_TRUE (pumpUntil ([&] { return screens()[0].name == "First" + tag; }, 2500)) << way.name;

            save ("Later" + tag, way.sameSize ? std::vector<juce::int64> { 11 } : std::vector<juce::int64> { 11, 12 },
                  way.sameTime ? 100000000 : 600000000);
            EXPECT_TRUE (pumpUntil ([&] { return screens()[0].name == "Later" + tag; }, 2500)) << way.name << ", trial " << trial;
        }
    }
}

TEST_F (Takeover, HiddenScreensStayHiddenAndSlicesTakeTheHostsState)
{
    controller.sliceToggled (11, false, false);
    auto two = screensNode().getChild (1);
    two.setProperty ("enabled", false, nullptr);

    rewrite (hostSettingsFile (7), setupXml ({ { 1, "One", { 11, 12 } }, { 2, "Two", { 21 } }, { 3, "Three", { 31 }, true } }));
    ASSERT_TRUE (pumpUntil ([&] { return screens().size() == 3; }, 2500));

    const auto s = screens();
    EXPECT_TRUE (s[0].enabled);
    EXPECT_FALSE (s[1].enabled) << "hidden by the user";
    EXPECT_FALSE (s[2].enabled) << "hidden by the host";
    EXPECT_TRUE (s[0].slices[1].enabled) << "slice 11 shows again: the host shows it";
}

TEST_F (Takeover, PresetWithASharedScreenIsTakenOverOneWithoutIsNot)
{
    writeFile (presetFile (7, "Other"), setupXml ({ { 9, "Nine", { 91 } } }));
    rewrite (hostSettingsFile (7), presetPointerXml ("Other"));
    pumpFor (2500);
    EXPECT_EQ (screens().size(), 2) << "no shared screen: nothing changes";
    EXPECT_EQ (tweaks(), 0);

    writeFile (presetFile (7, "Shared"), setupXml ({ { 2, "Two again", { 21, 22 } } }));
    rewrite (hostSettingsFile (7), presetPointerXml ("Shared"), 3);
    ASSERT_TRUE (pumpUntil ([&] { return screens().size() == 1; }, 2500)) << "the watcher kept firing";
    EXPECT_EQ (screensNode().getProperty ("assFile").toString(), presetFile (7, "Shared").getFullPathName());
    EXPECT_EQ (tweaks(), 1);
}

TEST_F (Takeover, HalfWrittenSetupWaitsUntilItParses)
{
    screensNode().getChild (1).setProperty ("enabled", false, nullptr);
    const auto full = setupXml ({ { 1, "One", { 11 } }, { 2, "Two", { 21 } } });

    rewrite (hostSettingsFile (7), full.substring (0, full.length() / 2));
    pumpFor (2500);
    EXPECT_EQ (screens().size(), 2) << "screens kept";
    EXPECT_FALSE (screens()[1].enabled) << "hidden flag kept";
    EXPECT_EQ (tweaks(), 0);

    // The same stored times still stand: the completed file is taken over.
    writeFile (hostSettingsFile (7), full);
    hostSettingsFile (7).setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (3));
    ASSERT_TRUE (pumpUntil ([&] { return tweaks() == 1; }, 2500));
    EXPECT_EQ (screens()[0].slices.size(), 1);
    EXPECT_FALSE (screens()[1].enabled);
}

TEST_F (Takeover, ADeclinedSetupIsReadOnceUntilItChanges)
{
    // Same length as what follows, with screen 9 where it will hold screen 2.
    writeFile (presetFile (7, "Other"), setupXml ({ { 9, "Nine", { 91 } } }));
    rewrite (hostSettingsFile (7), presetPointerXml ("Other"));
    pumpFor (2500);
    ASSERT_EQ (screens().size(), 2) << "no shared screen: declined";

    // The watcher goes on ticking, but the declined preset is not read again:
    // a preset that now held a shared screen without any sign of a change
    // would be taken over by a reader that parsed it at every tick.
    swapContentKeepingItsStamp (presetFile (7, "Other"), setupXml ({ { 2, "Nine", { 91 } } }));
    pumpFor (2500);
    EXPECT_EQ (screens().size(), 2);
    EXPECT_EQ (tweaks(), 0);

    // Once the preset changes it is looked at again, at the next tick.
    rewrite (presetFile (7, "Other"), setupXml ({ { 2, "Nine", { 91 } } }), 3);
    ASSERT_TRUE (pumpUntil ([&] { return tweaks() == 1; }, 2500));
    EXPECT_EQ (screens().size(), 1);
    EXPECT_EQ (screensNode().getProperty ("assFile").toString(), presetFile (7, "Other").getFullPathName());
}

TEST_F (Takeover, SetupWithoutScreensIsTakenOverAndImportsAfresh)
{
    int asked = 0;
    ScopedChooserAnswer answer ([&] (bool) { ++asked; return -1; });
    rewrite (hostSettingsFile (7), setupXml ({}));

    ASSERT_TRUE (pumpUntil ([&] { return tweaks() == 1; }, 2500));
    EXPECT_TRUE (screens().isEmpty());
    EXPECT_EQ (screensNode().getProperty ("assFile").toString(), hostSettingsFile (7).getFullPathName());
    EXPECT_EQ (asked, 0) << "one host only: imported again without asking";
}

TEST_F (Takeover, HostSixIsChosenByTheStoredPath)
{
    writeFile (hostSettingsFile (6), setupXml ({ { 1, "Six", { 61 } } }));
    screensNode().setProperty ("assFile", hostSettingsFile (6).getFullPathName(), nullptr);
    ChaseControllerTestAccess::watcher (controller).watchFiles ({ hostSettingsFile (6) });

    rewrite (hostSettingsFile (6), setupXml ({ { 1, "Six", { 61, 62 } } }));
    ASSERT_TRUE (pumpUntil ([&] { return tweaks() == 1; }, 2500));
    EXPECT_EQ (screens()[0].name, "Six");
    EXPECT_EQ (screens()[0].slices.size(), 2);
}

TEST (SetupCaughtHalfWritten, AtStartIsTakenOverOnceTheHostHasFinished)
{
    const auto full = setupXml ({ { 1, "One", { 11 } }, { 2, "Two", { 21, 22 } } });
    writeFile (hostSettingsFile (7), full.substring (0, full.length() / 2));

    ChaseController controller;
    controller.loadSettings();
    EXPECT_TRUE (controller.getScreens().isEmpty());
    EXPECT_EQ (controller.dataManager.loadTree (DataIdentifiers::Screens).getProperty ("assFile").toString(),
               hostSettingsFile (7).getFullPathName())
        << "there but unreadable: kept in view";

    rewrite (hostSettingsFile (7), full);
    ASSERT_TRUE (pumpUntil ([&] { return controller.getScreens().size() == 2; }, 2500))
        << "the complete setup is taken over at the next tick";
    EXPECT_EQ (controller.getScreens()[1].slices.size(), 2);
}

TEST (SetupCaughtHalfWritten, DuringATakeoverIsTakenOverWhenCompletedWithinTheSameSecond)
{
    writeFile (hostSettingsFile (7), setupXml ({ { 1, "One", { 11 } } }));
    ChaseController controller;
    controller.loadSettings();

    // Caught half-written, then completed with the same whole-second time:
    // only its size tells the two apart.
    const auto full = setupXml ({ { 1, "One", { 11, 12 } }, { 2, "Two", { 21 } } });
    const auto when = juce::Time::getCurrentTime() + juce::RelativeTime::seconds (3);
    writeFile (hostSettingsFile (7), full.substring (0, full.length() / 2));
    hostSettingsFile (7).setLastModificationTime (when);
    pumpFor (2500);
    EXPECT_EQ (controller.getScreens().size(), 1);

    writeFile (hostSettingsFile (7), full);
    hostSettingsFile (7).setLastModificationTime (when);
    ASSERT_TRUE (pumpUntil ([&] { return controller.getScreens().size() == 2; }, 2500));
}
