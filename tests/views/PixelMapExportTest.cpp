// Saving the pixel map through the framework's real file chooser, answered by
// the stand-in zenity of tests/tools.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "toolkit/DialogManager.h"
#include "views/PixelMapCreator.h"
#include "views/PixelMapFixtures.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

using namespace kintra::test;
using namespace kintra::test::pixelmap;

namespace
{
class PixelMapExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept so TearDown can restore PATH for the tests that follow.
        previousPath = std::getenv ("PATH");
        ::setenv ("PATH", (juce::String (KINTRA_TEST_TOOLS_DIR) + ":" + previousPath).toRawUTF8(), 1);
        ::setenv ("KINTRA_ZENITY_LOG", argumentLog.getFullPathName().toRawUTF8(), 1);
        ::setenv ("KINTRA_ZENITY_PWD_LOG", folderLog.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("KINTRA_ZENITY_REPLY");

        // The framework decides once per process whether a native chooser exists.
        if (! juce::FileChooser::isPlatformDialogAvailable())
            GTEST_SKIP() << "this process already chose the framework's own dialog";

        // The desktop is the first export's start folder, so it must exist before any export.
        ASSERT_TRUE (desktop.createDirectory());
        // Messages are collected instead of shown, so each test can count them and check their
        // text.
        DialogManager::getInstance()->setTestResponder (
            [this] (const juce::String&, const juce::String& message, const juce::StringArray&) {
                messages.add (message);
                return 0;
            });
    }

    // Undoes SetUp, so later tests find the real tools on PATH and no stale reply.
    void TearDown() override
    {
        DialogManager::getInstance()->setTestResponder ({});
        ::setenv ("PATH", previousPath.toRawUTF8(), 1);
        ::unsetenv ("KINTRA_ZENITY_LOG");
        ::unsetenv ("KINTRA_ZENITY_PWD_LOG");
        ::unsetenv ("KINTRA_ZENITY_REPLY");
    }

    static void answerWith (const juce::File& file) { ::setenv ("KINTRA_ZENITY_REPLY", file.getFullPathName().toRawUTF8(), 1); }
    static void answerCancel() { ::unsetenv ("KINTRA_ZENITY_REPLY"); }

    void exportMap()
    {
        creator.saveAsPng ("2 Faces", screensOf ({ screenOf ({ rectSlice ("A", 0, 0, 100, 100) }) }), { 320, 200 });
    }

    // One line per dialog shown; trimEnd drops the last newline so no empty entry follows.
    juce::StringArray startFolders() const
    {
        return juce::StringArray::fromLines (folderLog.loadFileAsString().trimEnd());
    }

    // Declared first so that every path below resolves inside the temporary home, the desktop
    // included.
    TemporaryHome home;
    juce::String previousPath;
    juce::File argumentLog { home.getFolder().getChildFile ("zenity-arguments.txt") };
    juce::File folderLog { home.getFolder().getChildFile ("zenity-folders.txt") };
    juce::File desktop { juce::File::getSpecialLocation (juce::File::userDesktopDirectory) };
    // Not created here; each test that answers with it makes it first.
    juce::File out { home.getFolder().getChildFile ("maps") };
    juce::StringArray messages;
    // One creator per test, so the remembered folder carries from one export to the next.
    PixelMapCreator creator;
};
} // namespace

TEST_F (PixelMapExportTest, NameWithoutExtensionWritesAPngBesideItReplacingAnExistingOne)
{
    ASSERT_TRUE (out.createDirectory());
    writeFile (out.getChildFile ("map.png"), "an older map");
    writeFile (out.getChildFile ("map"), "a file of the user's");
    answerWith (out.getChildFile ("map"));

    exportMap();

    // The dialog: a save dialog with the title, the PNG filter and the suggested
    // name, asking before it overwrites, started on the desktop.
    const auto arguments = juce::StringArray::fromLines (argumentLog.loadFileAsString());
    EXPECT_EQ (arguments[0], "--file-selection");
    for (const auto* expected : { "--save", "--confirm-overwrite", "--title=Export Pixelmap as...",
                                  "--file-filter=*.png", "--filename=2 Faces.png" })
        EXPECT_TRUE (arguments.contains (expected)) << expected;
    EXPECT_EQ (startFolders(), juce::StringArray (desktop.getFullPathName()));

    const auto written = juce::ImageFileFormat::loadFrom (out.getChildFile ("map.png"));
    ASSERT_TRUE (written.isValid());
    EXPECT_EQ (written.getBounds(), juce::Rectangle<int> (0, 0, 320, 200));
    EXPECT_TRUE (written.hasAlphaChannel());
    EXPECT_EQ (written.getPixelAt (25, 90), red);
    EXPECT_TRUE (written.getPixelAt (150, 20).isTransparent());

    // Only the map's own file was replaced; no temporary file stays behind.
    EXPECT_EQ (out.getChildFile ("map").loadFileAsString(), "a file of the user's");
    // Two files counted without and then with hidden files means no hidden temporary file was left
    // next to the map.
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles), 2);
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFiles), 2);
    EXPECT_EQ (creator.exportFolder, out);
    EXPECT_TRUE (messages.isEmpty());
}

TEST_F (PixelMapExportTest, SecondExportStartsInTheFolderOfTheFirst)
{
    ASSERT_TRUE (out.createDirectory());
    // ".PNG" counts as the extension, so no second ".png" is appended.
    answerWith (out.getChildFile ("first.PNG"));
    exportMap();
    EXPECT_TRUE (out.getChildFile ("first.PNG").existsAsFile()); // the extension is compared ignoring case

    answerWith (desktop.getChildFile ("second.png"));
    exportMap();
    EXPECT_TRUE (desktop.getChildFile ("second.png").existsAsFile());

    answerCancel();
    exportMap();

    // The start folders follow the folder of the previous save: desktop, then out, then desktop,
    // where the second map went.
    EXPECT_EQ (startFolders(),
               juce::StringArray (desktop.getFullPathName(), out.getFullPathName(), desktop.getFullPathName()));
}

TEST_F (PixelMapExportTest, CancelWritesNothingAndKeepsTheFolder)
{
    answerCancel();
    exportMap();

    EXPECT_EQ (desktop.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    // After a cancel the remembered folder is still the one the dialog started in.
    EXPECT_EQ (creator.exportFolder, desktop);
    EXPECT_TRUE (messages.isEmpty());

    answerCancel();
    exportMap();
    EXPECT_EQ (startFolders(), juce::StringArray (desktop.getFullPathName(), desktop.getFullPathName()));
}

// Each failed write gives exactly one message and leaves both the remembered folder and the
// earlier map as they were.
TEST_F (PixelMapExportTest, UnwritableTargetIsReportedAndChangesNothing)
{
    ASSERT_TRUE (out.createDirectory());
    writeFile (out.getChildFile ("kept.png"), "an older map");
    answerWith (out.getChildFile ("kept.png"));
    exportMap();
    // Asserted because the checks below compare the remembered folder with out.
    ASSERT_EQ (creator.exportFolder, out);

    // A folder that cannot be made (its parent is a file): the same for any user, root too.
    const auto blocker = home.getFolder().getChildFile ("blocker");
    // A plain file named "blocker" stands where the target's parent folder would have to be.
    writeFile (blocker, "not a folder");
    const auto target = blocker.getChildFile ("map.png");
    answerWith (target);
    exportMap();

    ASSERT_EQ (messages.size(), 1);
    EXPECT_TRUE (messages[0].contains (target.getFullPathName())) << messages[0];
    EXPECT_EQ (creator.exportFolder, out);
    EXPECT_EQ (blocker.loadFileAsString(), "not a folder");

    // A folder in place of the file.
    const auto folderInTheWay = out.getChildFile ("folder.png");
    // A folder with the target's name is not replaced: a second message follows and the folder
    // remains.
    ASSERT_TRUE (folderInTheWay.createDirectory());
    answerWith (folderInTheWay);
    exportMap();
    ASSERT_EQ (messages.size(), 2);
    EXPECT_TRUE (folderInTheWay.isDirectory());
    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (out.getChildFile ("kept.png")).isValid());
}

TEST_F (PixelMapExportTest, CompositionWithoutSizeIsReportedWithoutADialog)
{
    answerWith (desktop.getChildFile ("map.png"));
    creator.saveAsPng ("Show", {}, { 0, 0 });

    EXPECT_EQ (messages.size(), 1);
    EXPECT_FALSE (argumentLog.exists());
    EXPECT_EQ (desktop.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (PixelMapExportTest, CompositionsBeyondTheLimitAreRefusedNamingTheirSize)
{
    answerWith (desktop.getChildFile ("map.png"));
    // Each size exceeds 16384 on at least one side; INT_MAX on both sides is checked as well.
    const juce::Point<int> sizes[] = { { 200000, 200000 }, { 16385, 1080 }, { 1920, 16385 }, { INT_MAX, INT_MAX } };

    for (const auto size : sizes)
    {
        messages.clear();
        creator.saveAsPng ("Big", screensOf ({ screenOf ({ rectSlice ("A", 0, 0, 100, 100) }) }), size);

        const auto named = juce::String (size.x) + " x " + juce::String (size.y);
        ASSERT_EQ (messages.size(), 1) << named;
        EXPECT_TRUE (messages[0].contains (named + " pixels")) << messages[0];
        EXPECT_TRUE (messages[0].contains ("16384 x 16384")) << messages[0];
    }

    EXPECT_FALSE (argumentLog.exists()) << "no dialog for a map that cannot be made";
    EXPECT_EQ (desktop.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    // Nothing refused here ever opened a dialog, so no folder was remembered.
    EXPECT_EQ (creator.exportFolder, juce::File());

    // The largest side itself is made.
    EXPECT_TRUE (PixelMapCreator::render ({}, { 16384, 2 }).isValid());
    messages.clear();
    creator.saveAsPng ("Wide", {}, { 16384, 64 });
    EXPECT_TRUE (messages.isEmpty());
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (desktop.getChildFile ("map.png")).getWidth(), 16384);
}

TEST_F (PixelMapExportTest, AMapWhoseMemoryCannotBeHadIsRefusedNamingItsSize)
{
    // In a child process whose address space leaves no room for a 1 GiB image.
    const auto child = ::fork();
    ASSERT_GE (child, 0);

    // Only the child process lowers its limit, so the test process keeps its full address space.
    if (child == 0)
    {
        rlimit limit {};
        ::getrlimit (RLIMIT_AS, &limit);
        const auto inUse = juce::File ("/proc/self/status").loadFileAsString()
                               .fromFirstOccurrenceOf ("VmSize:", false, false).getLargeIntValue() * 1024;
        // VmSize is given in kB; allowing 256 MiB on top of what is in use leaves no room for a
        // 16384 x 16384 ARGB image, which needs 16384 * 16384 * 4 bytes = 1 GiB.
        limit.rlim_cur = static_cast<rlim_t> (inUse) + 256 * 1024 * 1024;
        ::setrlimit (RLIMIT_AS, &limit);

        answerWith (desktop.getChildFile ("map.png"));
        creator.saveAsPng ("Big", screensOf ({ screenOf ({ rectSlice ("A", 0, 0, 100, 100) }) }), { 16384, 16384 });

        // The child reports through its exit status: 0 only if one message named the size, no
        // dialog ran and no file was written; _exit skips the exit handlers of the copied process.
        const auto refused = messages.size() == 1 && messages[0].contains ("16384 x 16384 pixels")
                             && ! argumentLog.exists() && ! desktop.getChildFile ("map.png").exists();
        ::_exit (refused ? 0 : 1);
    }

    int status = 0;
    ASSERT_EQ (::waitpid (child, &status, 0), child);
    // A signal means the export crashed instead of refusing the size.
    ASSERT_FALSE (WIFSIGNALED (status)) << "the export ended with signal " << WTERMSIG (status);
    EXPECT_EQ (WEXITSTATUS (status), 0) << "no message about the memory, or a dialog all the same";
}

TEST_F (PixelMapExportTest, WithoutADesktopFolderTheDialogStartsAtHome)
{
    // With the desktop gone, the dialog falls back to the home folder, which also becomes the
    // remembered folder; the desktop is not made again.
    ASSERT_TRUE (desktop.deleteRecursively());
    answerCancel();
    exportMap();

    EXPECT_EQ (creator.exportFolder.getFullPathName(), home.getFolder().getFullPathName());
    EXPECT_EQ (startFolders(), juce::StringArray (home.getFolder().getFullPathName()));
    EXPECT_TRUE (argumentLog.loadFileAsString().contains ("--filename=2 Faces.png"));
    EXPECT_FALSE (desktop.exists()) << "the desktop folder is not ours to make";
}
