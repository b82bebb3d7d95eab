// A slice source that is there but cannot be read (too large, damaged) is
// named to the user once, instead of a window without slices and without a
// reason; a large LED wall below the limit is read.
#include <gtest/gtest.h>

#include "ControllerTestSupport.h"
#include "SetupFixtures.h"
#include "TestSupport.h"
#include "toolkit/DialogManager.h"
#include "toolkit/ExternalXml.h"

#include <unistd.h>

using namespace kintra::test;

namespace
{
/** Every dialog shown, answered at once. */
struct Notices
{
    Notices()
    {
        DialogManager::getInstance()->setTestResponder ([this] (auto& title, auto& message, auto&)
        {
            shown.add (title + "|" + message);
            return 0;
        });
    }

    ~Notices() { DialogManager::getInstance()->setTestResponder (nullptr); }

    /** The notices shown once the loop has delivered what was posted. */
    juce::StringArray afterTheLoop()
    {
        pumpFor (200);
        return shown;
    }

    juce::StringArray shown;
};

/** A file of the given size that takes no room on disk. */
void makeSparseFile (const juce::File& file, juce::int64 size)
{
    file.getParentDirectory().createDirectory();
    file.create();
    ASSERT_EQ (::truncate (file.getFullPathName().toRawUTF8(), size), 0);
}

/** As a file that has stood for a minute: not one being written. */
void settle (const juce::File& file)
{
    file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1));
}

int screensOf (ChaseController& controller)
{
    return controller.dataManager.loadTree (DataIdentifiers::Screens).getNumChildren();
}
} // namespace

TEST (UnreadableSource, ASetupThatIsThereButCannotBeReadIsNamedOnceAtImport)
{
    using Make = std::function<void (const juce::File&)>;
    const struct { const char* name; Make make; const char* why; } cases[] = {
        { "too large", [] (auto& f) { makeSparseFile (f, ExternalXml::maxFileSize + 1); }, "MB, more than the 512 MB I can read." },
        { "cut short", [] (auto& f) { writeFile (f, setupXml ({ { 77, "Seven", { 701 } } }).dropLastCharacters (40)); settle (f); }, "damaged" },
        { "a DTD", [] (auto& f) { writeFile (f, "<!DOCTYPE a [<!ENTITY x \"y\">]>" + setupXml ({ { 77, "Seven", { 701 } } })); settle (f); }, "damaged" },
    };

    for (const auto& c : cases)
    {
        TemporaryHome home;
        const auto settings = hostSettingsFile (7);
        c.make (settings);
        Notices notices;

        {
            ChaseController controller;
            controller.loadSettings();
            EXPECT_EQ (screensOf (controller), 0) << c.name;

            // Imported again (File > New, a takeover that brought nothing): not said again.
            controller.loadSettings();
        }

        const auto shown = notices.afterTheLoop();
        ASSERT_EQ (shown.size(), 1) << c.name;
        EXPECT_TRUE (shown[0].startsWith ("Oh no! Setup error...|I couldn't read the slices from\n" + settings.getFullPathName() + "\n"))
            << shown[0];
        EXPECT_TRUE (shown[0].contains (c.why)) << shown[0];
    }
}

TEST (UnreadableSource, ALargeWallBelowTheLimitIsImported)
{
    // 150 MB, the size of an LED wall of about 25,000 slices in the host's
    // full layout: over the reader's former limit of 128 MB.
    const auto setup = setupXml ({ { 77, "Seven", { 701, 702 } } });
    juce::MemoryOutputStream out;
    out << setup;
    out.writeRepeatedByte (' ', 150 * 1000 * 1000);
    ASSERT_TRUE (hostSettingsFile (7).getParentDirectory().createDirectory());
    ASSERT_TRUE (hostSettingsFile (7).replaceWithData (out.getData(), out.getDataSize()));

    Notices notices;
    ChaseController controller;
    controller.loadSettings();

    EXPECT_EQ (screensOf (controller), 1);
    EXPECT_TRUE (notices.afterTheLoop().isEmpty());
}

TEST (UnreadableSource, ASetupThatTurnsUnreadableIsNamedOnceWhenItStaysSo)
{
    const auto settings = hostSettingsFile (7);
    writeFile (settings, setupXml ({ { 77, "Seven", { 701 } } }));

    Notices notices;
    ChaseController controller;
    controller.loadSettings();
    ASSERT_EQ (screensOf (controller), 1);

    // The host is caught writing: a file cut short is passed over in silence,
    // at every tick while it is fresh, and the document keeps its screens.
    writeFile (settings, setupXml ({ { 77, "Seven", { 701, 702 } } }).dropLastCharacters (40));

    for (int tick = 0; tick < 3; ++tick)
        controller.handleSetupChange();

    EXPECT_TRUE (notices.afterTheLoop().isEmpty());
    EXPECT_EQ (screensOf (controller), 1);

    // Still so once it has stood a while: named, once, however many ticks follow.
    settle (settings);

    for (int tick = 0; tick < 3; ++tick)
        controller.handleSetupChange();

    const auto shown = notices.afterTheLoop();
    ASSERT_EQ (shown.size(), 1);
    EXPECT_TRUE (shown[0].contains (settings.getFullPathName())) << shown[0];
    EXPECT_TRUE (shown[0].endsWith ("read the file again when it changes.")) << shown[0];
    EXPECT_EQ (screensOf (controller), 1);

    // Complete again: taken over.
    rewrite (settings, setupXml ({ { 77, "Seven", { 701, 702 } } }), 4);
    controller.handleSetupChange();
    EXPECT_EQ (controller.dataManager.loadTree (DataIdentifiers::Screens).getChild (0).getNumChildren(), 2);
}

TEST (UnreadableSource, ASourceCutShortJustBeforeItIsReadIsNamedOnceItHasStoodFiveSeconds)
{
    // Fresh from a copy or a save: the host may still be writing it, so
    // nothing is said at once. Once it has stood five seconds it is named,
    // though nothing changes it again.
    const auto cutShort = setupXml ({ { 77, "Seven", { 701 } } }).dropLastCharacters (40);
    using Start = std::function<void (ChaseController&)>;
    const auto setup = [] { return hostSettingsFile (7); }; // in each case's own home
    const struct { const char* name; juce::File (*file)(); Start start; } cases[] = {
        { "the host's setup, at start", setup, [&] (auto& controller)
          {
              writeFile (hostSettingsFile (7), cutShort);
              controller.loadSettings();
          } },
        { "the show file, at start", showFile, [] (auto& controller)
          {
              writeFile (showFile(), "<show><assets><ControllableAsset>");
              controller.loadSettings();
          } },
        { "the host's setup, found by the watcher", setup, [&] (auto& controller)
          {
              writeFile (hostSettingsFile (7), setupXml ({ { 77, "Seven", { 701 } } }));
              settle (hostSettingsFile (7));
              controller.loadSettings();
              writeFile (hostSettingsFile (7), cutShort);
          } },
    };

    for (const auto& c : cases)
    {
        TemporaryHome home;
        Notices notices;
        ChaseController controller;
        const auto started = juce::Time::getMillisecondCounterHiRes();
        c.start (controller);

        pumpFor (2000);
        EXPECT_TRUE (notices.shown.isEmpty()) << c.name;

        const auto left = 15000 - (int) (juce::Time::getMillisecondCounterHiRes() - started);
        ASSERT_TRUE (pumpUntil ([&] { return ! notices.shown.isEmpty(); }, left)) << c.name;
        EXPECT_TRUE (notices.shown[0].contains (c.file().getFullPathName())) << notices.shown[0];

        pumpFor (1500);
        EXPECT_EQ (notices.shown.size(), 1) << c.name;
    }
}

TEST (UnreadableSource, ADamagedShowFileIsNamed)
{
    writeFile (showFile(), "<show><assets><ControllableAsset>");
    settle (showFile());

    Notices notices;
    ChaseController controller;
    controller.loadSettings();

    const auto shown = notices.afterTheLoop();
    ASSERT_EQ (shown.size(), 1);
    EXPECT_TRUE (shown[0].contains (showFile().getFullPathName())) << shown[0];
    EXPECT_TRUE (shown[0].endsWith ("I go on without them.")) << shown[0];
}
