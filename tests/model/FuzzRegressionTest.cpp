// Every input the fuzz targets ever found (tests/fuzz/regressions/TARGET),
// replayed the way a user meets it: as the last used chase document, as the
// preferences, as the host's output setup, as Maverick's show file, as the
// achievements file, as the pixel map's logo. Each must be read in bounded
// time without a crash, and leave no temporary file behind. (The FuzzReplay
// tests put the same files through the fuzz targets' own bodies and checks.)
// A test whose target has kept nothing is skipped, naming the folder.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/AdvancedOutputReader.h"
#include "host/MaverickShowReader.h"
#include "achievements/AchievementManager.h"
#include "achievements/Achievements.h"
#include "achievements/AchievementsFile.h"
#include "model/DataIdentifiers.h"
#include "model/DataManager.h"
#include "model/Screen.h"
#include "toolkit/ExternalXml.h"
#include "toolkit/LogoReader.h"

using namespace kintra::test;

namespace
{
// Resolved against KINTRA_SOURCE_DIR, so findings are read from the source tree rather than the
// build folder.
juce::File findingsFolder (const juce::String& target)
{
    return juce::File (KINTRA_SOURCE_DIR).getChildFile ("tests/fuzz/regressions").getChildFile (target);
}

juce::Array<juce::File> findings (const juce::String& target)
{
    // Top-level files only, because the search is not recursive; files in subfolders of a target
    // folder are not replayed.
    return findingsFolder (target).findChildFiles (juce::File::findFiles, false);
}

// A macro rather than a function, because GTEST_SKIP has to return from the calling test body
// itself.
#define SKIP_WITHOUT_FINDINGS(inputs, target) \
    if ((inputs).isEmpty()) \
        GTEST_SKIP() << "no kept findings in " << findingsFolder (target).getFullPathName()

// Fails when more than 5000 ms have passed since startMs on the high-resolution millisecond
// counter, naming the input.
void expectQuick (double startMs, const juce::File& input)
{
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - startMs, 5000.0) << input.getFileName();
}
} // namespace

TEST (FuzzRegressions, ChaseDocumentsOpenOrAreSetAside)
{
    auto inputs = findings ("chase_document");
    SKIP_WITHOUT_FINDINGS (inputs, "chase_document");
    // Added after the skip check, so document_store findings run only when chase_document has kept
    // some.
    inputs.addArray (findings ("document_store")); // the same file, met through the store's start

    for (const auto& input : inputs)
    {
        TemporaryHome home;
        const auto doc = documents().getChildFile ("found.xml");
        documents().createDirectory();
        ASSERT_TRUE (input.copyFileTo (doc));
        // Points the preferences at the copied file so the store opens it as the last used
        // document when it starts.
        writeFile (documents().getChildFile ("Kintra/preferences/preferences.xml"),
                   "<preferences><lastusedfile fullpathname=\"" + doc.getFullPathName() + "\"/></preferences>");

        const auto start = juce::Time::getMillisecondCounterHiRes();
        {
            // The store is built and destroyed inside the timed scope, so its destruction counts
            // toward the bound too. Every stored screen is decoded, and flushPendingWrite forces
            // any pending write before temporary files are looked for.
            DataManager store;
            for (const auto& screen : store.loadTree (DataIdentifiers::Screens))
                (void) Screen::fromValueTree (screen);
            store.flushPendingWrite();
        }
        expectQuick (start, input);
        // Caps whatever NewKintraDocument.xml was written at 1 MiB; getSize gives 0 when no such
        // file exists.
        EXPECT_LT (documents().getChildFile ("Kintra/NewKintraDocument.xml").getSize(), 1024 * 1024) << input.getFileName();
        EXPECT_TRUE (writerTemporaryFiles (documents()).isEmpty()) << input.getFileName();
    }
}

TEST (FuzzRegressions, HostSetupsAreReadInBoundedTime)
{
    const auto inputs = findings ("setup_reader");
    SKIP_WITHOUT_FINDINGS (inputs, "setup_reader");

    for (const auto& input : inputs)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        (void) AdvancedOutputReader::getScreens (input);
        (void) AdvancedOutputReader::getResolution (input);
        expectQuick (start, input);
    }
}

TEST (FuzzRegressions, ShowFilesAreReadInBoundedTime)
{
    const auto inputs = findings ("show_file");
    SKIP_WITHOUT_FINDINGS (inputs, "show_file");

    for (const auto& input : inputs)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        (void) MaverickShowReader::read (input).screen.toValueTree();
        expectQuick (start, input);
    }
}

TEST (FuzzRegressions, AchievementsFilesReadBackAsTheyWereAfterAnEvent)
{
    const auto inputs = findings ("achievements");
    SKIP_WITHOUT_FINDINGS (inputs, "achievements");

    // Text is kept but never read: compared with the line ends the
    // framework's reader gives it.
    const auto textOf = [] (const juce::XmlElement& root)
    {
        return root.getAllSubText().replace ("\r\n", "\n").replace ("\r", "\n");
    };

    for (const auto& input : inputs)
    {
        TemporaryHome home;
        const auto file = Achievement::getAchievementsFile();
        ASSERT_TRUE (input.copyFileTo (file));
        // May be null when the finding is not readable; then only the read after the event is
        // checked.
        const auto first = AchievementsFile::read (file);

        {
            // Restoring from the copied file and triggering an achievement is the event after
            // which the file must still read back.
            AchievementManager manager;
            manager.restore();
            manager.getAchievement (Achievements::Tweaker)->trigger();
        }

        const auto again = AchievementsFile::read (file);
        ASSERT_NE (again, nullptr) << input.getFileName();

        if (first != nullptr)
        {
            EXPECT_EQ (again->getTagName(), first->getTagName()) << input.getFileName();
            // Only tag name and text are compared; attributes and child structure are not.
            EXPECT_EQ (textOf (*again), textOf (*first)) << input.getFileName();
        }
    }
}

TEST (FuzzRegressions, PreferencesNameTheSameChaseAtTheNextStart)
{
    const auto inputs = findings ("preferences");
    SKIP_WITHOUT_FINDINGS (inputs, "preferences");

    for (const auto& input : inputs)
    {
        TemporaryHome home;
        ASSERT_TRUE (input.copyFileTo (DataManager::getPrefFile()));

        const auto start = juce::Time::getMillisecondCounterHiRes();
        juce::File opened;
        {
            DataManager store;
            // The document picked at start from the finding. Ending the scope ends the store
            // before the preferences are read again.
            opened = store.documentFile;
        }
        expectQuick (start, input);

        const auto written = ExternalXml::parseOwnFile (DataManager::getPrefFile());
        ASSERT_NE (written, nullptr) << input.getFileName();
        DataManager again;
        // A second store must open the same document, so the preferences written by the first must
        // still name it.
        EXPECT_EQ (again.documentFile, opened) << input.getFileName();
    }
}

TEST (FuzzRegressions, LogosAreReadOrRefusedInBoundedTime)
{
    const auto inputs = findings ("logo_reader");
    SKIP_WITHOUT_FINDINGS (inputs, "logo_reader");

    for (const auto& input : inputs)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (input.loadFileAsData (bytes));

        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto image = LogoReader::decode (bytes.getData(), bytes.getSize());
        // An invalid image counts as refused; a valid one must be no larger than maxSide on either
        // side.
        EXPECT_TRUE (! image.isValid() || (image.getWidth() <= LogoReader::maxSide && image.getHeight() <= LogoReader::maxSide))
            << input.getFileName();
        expectQuick (start, input);
    }
}
