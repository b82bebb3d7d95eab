// Paths that come out of files (the preferences' last used document, the
// host's preset name, the setup path stored in the chase document) and the
// preferences written back from what was read.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/AdvancedOutputReader.h"
#include "host/ResVersionResolver.h"
#include "model/ChaseController.h"
#include "model/DataIdentifiers.h"
#include "model/DataManager.h"
#include "toolkit/ExternalXml.h"

using namespace kintra::test;

namespace
{
juce::File prefFile() { return documents().getChildFile ("Kintra/preferences/preferences.xml"); }

void writeChase (const juce::File& file)
{
    writeFile (file, "<Kintra version=\"3.2.0\"><sequences last=\"7\"/></Kintra>");
}

/** A path of many "./" segments: the framework's normalisation of such a
    path takes time in the square of its length. */
juce::String dotSegments (int bytes)
{
    return juce::String::repeatedString ("./", bytes / 2);
}

double millisecondsOf (const std::function<void()>& work)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    work();
    return juce::Time::getMillisecondCounterHiRes() - start;
}
} // namespace

TEST (PathsReadFromFiles, OnlyPathsTheSystemCanOpenNameAFile)
{
    const auto base = documents();
    const auto longest = "/" + juce::String::repeatedString ("a", ExternalXml::maxPathBytes - 2);

    EXPECT_EQ (ExternalXml::fileNamedIn ("/tmp/x/../y.xml"), juce::File ("/tmp/y.xml"));
    EXPECT_EQ (ExternalXml::fileNamedIn (longest).getFullPathName(), longest);
    EXPECT_EQ (ExternalXml::fileNamedIn (longest + "a"), juce::File());
    EXPECT_EQ (ExternalXml::fileNamedIn ("relative/file.xml"), juce::File());
    EXPECT_EQ (ExternalXml::fileNamedIn (""), juce::File());
    EXPECT_EQ (ExternalXml::fileNamedIn ("Presets/a b.xml", base), base.getChildFile ("Presets/a b.xml"));
    EXPECT_EQ (ExternalXml::fileNamedIn ("../up.xml", base), base.getSiblingFile ("up.xml"));

    const auto room = ExternalXml::maxPathBytes - static_cast<int> (base.getFullPathName().getNumBytesAsUTF8()) - 2;
    EXPECT_NE (ExternalXml::fileNamedIn (juce::String::repeatedString ("b", room), base), juce::File());
    EXPECT_EQ (ExternalXml::fileNamedIn (juce::String::repeatedString ("b", room + 1), base), juce::File());
}

TEST (PathsReadFromFiles, AHugePathInAnyOfThemIsAMissingFileFoundAtOnce)
{
    // 500 KB: the framework alone takes about a minute over such a path.
    const auto huge = "/" + dotSegments (500 * 1024) + "tmp/chase.xml";

    // The preferences' last used document: the store falls back to its own.
    writeFile (prefFile(), "<preferences><lastusedfile fullpathname=\"" + huge + "\"/></preferences>");
    const auto startMs = millisecondsOf ([] {
        DataManager store;
        EXPECT_EQ (store.documentFile, DataManager::getNewDocumentFile());
    });
    EXPECT_LT (startMs, 2000.0);

    // The host's preset name.
    const auto hostFolder = ResVersionResolver::getAppFolder (7);
    writeFile (hostFolder.getChildFile ("Preferences/AdvancedOutput.xml"),
               "<XmlState presetFile=\"" + dotSegments (500 * 1024) + "LED wall\"/>");
    juce::File assFile { "/not/asked/yet" };
    EXPECT_LT (millisecondsOf ([&] { assFile = AdvancedOutputReader::getAssFile (hostFolder); }), 2000.0);
    EXPECT_EQ (assFile, juce::File());

    // The setup path stored in the chase document, read at every start.
    {
        ChaseController controller;
        auto screens = controller.dataManager.loadTree (DataIdentifiers::Screens);
        screens.appendChild (juce::ValueTree ("screen"), nullptr);
        screens.setProperty ("assFile", huge, nullptr);
        EXPECT_LT (millisecondsOf ([&] { controller.loadSettings(); }), 2000.0);
    }
}

TEST (PathsReadFromFiles, PreferencesWithARepeatedAttributeNameStillNameTheChaseAfterTheirRewrite)
{
    // The first start reads them and writes them back; the second must read
    // what the first wrote, or the plug-ins would be pointed at another chase.
    const auto chase = documents().getChildFile ("shows/Friday.xml");
    writeChase (chase);
    writeFile (prefFile(), "<preferences a=\"\" a=\"&#0l;\"><lastusedfile fullpathname=\"" + chase.getFullPathName()
                               + "\" fullpathname=\"&#47;elsewhere.xml\"/></preferences>");

    for (int start = 0; start < 2; ++start)
    {
        DataManager store;
        EXPECT_EQ (store.documentFile, chase) << "start " << start;
        EXPECT_EQ (static_cast<int> (store.loadTree (DataIdentifiers::Sequences).getProperty ("last")), 7);
    }

    const auto prefs = ExternalXml::parseOwnFile (prefFile());
    ASSERT_NE (prefs, nullptr);
    EXPECT_EQ (prefs->getNumAttributes(), 1);
}
