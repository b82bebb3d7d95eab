// Saving the pixel map through the framework's real file chooser, answered by
// the stand-in zenity of tests/tools.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "toolkit/DialogManager.h"
#include "views/PixelMapCreator.h"
#include "views/PixelMapFixtures.h"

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
        previousPath = std::getenv ("PATH");
        ::setenv ("PATH", (juce::String (KINTRA_TEST_TOOLS_DIR) + ":" + previousPath).toRawUTF8(), 1);
        ::setenv ("KINTRA_ZENITY_LOG", argumentLog.getFullPathName().toRawUTF8(), 1);
        ::setenv ("KINTRA_ZENITY_PWD_LOG", folderLog.getFullPathName().toRawUTF8(), 1);
        ::unsetenv ("KINTRA_ZENITY_REPLY");

        // The framework decides once per process whether a native chooser exists.
        if (! juce::FileChooser::isPlatformDialogAvailable())
            GTEST_SKIP() << "this process already chose the framework's own dialog";

        ASSERT_TRUE (desktop.createDirectory());
        DialogManager::getInstance()->setTestResponder (
            [this] (const juce::String&, const juce::String& message, const juce::StringArray&) {
                messages.add (message);
                return 0;
            });
    }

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

    juce::StringArray startFolders() const
    {
        return juce::StringArray::fromLines (folderLog.loadFileAsString().trimEnd());
    }

    TemporaryHome home;
    juce::String previousPath;
    juce::File argumentLog { home.getFolder().getChildFile ("zenity-arguments.txt") };
    juce::File folderLog { home.getFolder().getChildFile ("zenity-folders.txt") };
    juce::File desktop { juce::File::getSpecialLocation (juce::File::userDesktopDirectory) };
    juce::File out { home.getFolder().getChildFile ("maps") };
    juce::StringArray messages;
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
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles), 2);
    EXPECT_EQ (out.getNumberOfChildFiles (juce::File::findFiles), 2);
    EXPECT_EQ (creator.exportFolder, out);
    EXPECT_TRUE (messages.isEmpty());
}

TEST_F (PixelMapExportTest, SecondExportStartsInTheFolderOfTheFirst)
{
    ASSERT_TRUE (out.createDirectory());
    answerWith (out.getChildFile ("first.PNG"));
    exportMap();
    EXPECT_TRUE (out.getChildFile ("first.PNG").existsAsFile()); // the extension is compared ignoring case

    answerWith (desktop.getChildFile ("second.png"));
    exportMap();
    EXPECT_TRUE (desktop.getChildFile ("second.png").existsAsFile());

    answerCancel();
    exportMap();

    EXPECT_EQ (startFolders(),
               juce::StringArray (desktop.getFullPathName(), out.getFullPathName(), desktop.getFullPathName()));
}

TEST_F (PixelMapExportTest, CancelWritesNothingAndKeepsTheFolder)
{
    answerCancel();
    exportMap();

    EXPECT_EQ (desktop.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (creator.exportFolder, desktop);
    EXPECT_TRUE (messages.isEmpty());

    answerCancel();
    exportMap();
    EXPECT_EQ (startFolders(), juce::StringArray (desktop.getFullPathName(), desktop.getFullPathName()));
}

TEST_F (PixelMapExportTest, UnwritableTargetIsReportedAndChangesNothing)
{
    ASSERT_TRUE (out.createDirectory());
    writeFile (out.getChildFile ("kept.png"), "an older map");
    answerWith (out.getChildFile ("kept.png"));
    exportMap();
    ASSERT_EQ (creator.exportFolder, out);

    // A folder that cannot be made (its parent is a file): the same for any user, root too.
    const auto blocker = home.getFolder().getChildFile ("blocker");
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
