// Whatever lies where the host's setup should be, the reader gives its
// defaults (no screens, 1920 x 1080, no setup file) and never crashes or hangs.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/AdvancedOutputReader.h"
#include "toolkit/ExternalXml.h"

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

using namespace kintra::test;

namespace
{
const juce::String oneScreen = "<ScreenSetup><CurrentCompositionTextureSize width=\"10\" height=\"20\"/>"
                               "<screens><Screen name=\"S\" uniqueId=\"1\"><layers><Slice uniqueId=\"2\"/></layers></Screen></screens>";

juce::File target() { return home().getChildFile ("setup.xml"); }

void expectDefaults (const juce::File& file, const juce::String& what)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_TRUE (AdvancedOutputReader::getScreens (file).isEmpty()) << what;
    EXPECT_EQ (AdvancedOutputReader::getResolution (file), juce::Point<int> (1920, 1080)) << what;
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 10000.0) << what << " took too long";
}

void expectReadable (const juce::String& text, const juce::String& what)
{
    writeFile (target(), text);
    EXPECT_EQ (AdvancedOutputReader::getScreens (target()).size(), 1) << what;
}

juce::String repeated (const juce::String& text, int times)
{
    juce::MemoryOutputStream out;

    for (int i = 0; i < times; ++i)
        out << text;

    return out.toString();
}

juce::String realText()
{
    return realworldFolder().getChildFile ("arena7_2faces_polygons_contours.xml").loadFileAsString();
}
} // namespace

//==============================================================================
TEST (BadSetupFiles, MissingFolderEmptyOrNotXml)
{
    expectDefaults (juce::File(), "an empty path");
    expectDefaults (target(), "a missing file");

    target().createDirectory();
    expectDefaults (target(), "a folder");
    target().deleteRecursively();

    for (const char* text : { "", "   \n", "plain text", "<", "<ScreenSetup", "<ScreenSetup>", "</ScreenSetup>",
                              "<ScreenSetup><screens></ScreenSetup", "<?xml version=\"1.0\"?>" })
    {
        writeFile (target(), text);
        expectDefaults (target(), text);
    }
}

TEST (BadSetupFiles, TruncatedAnywhere)
{
    KINTRA_SKIP_WITHOUT_REALWORLD();
    const auto text = realText().toStdString();
    ASSERT_GT (text.size(), 97u);

    // The step is at least 1 and the end is tested without unsigned
    // arithmetic that could wrap, so no text makes this loop endless.
    const auto step = std::max<size_t> (1, text.size() / 97);

    for (size_t cut = 1; cut + 3 < text.size(); cut += step)
    {
        target().replaceWithData (text.data(), cut);
        expectDefaults (target(), "cut at " + juce::String (cut));
    }

    // Cut inside a closing tag: the framework's parser would take every open
    // element as closed and give the part before the cut as a whole setup.
    const auto end = text.rfind ("</XmlState>");
    const auto inner = text.find ("</layers>");
    for (size_t cut : { end + 1, end + 2, end + 6, inner + 3 })
    {
        target().replaceWithData (text.data(), cut);
        expectDefaults (target(), "cut in a closing tag at " + juce::String (cut));
    }
}

TEST (BadSetupFiles, BinaryAndOddEncodings)
{
    juce::Random random (20240611);
    juce::MemoryBlock noise (65536);

    for (int round = 0; round < 20; ++round)
    {
        random.fillBitsRandomly (noise.getData(), noise.getSize());
        target().replaceWithData (noise.getData(), noise.getSize());
        expectDefaults (target(), "noise");
    }

    // A name in Windows-1252 is read as such.
    const std::string latin = "<ScreenSetup><screens><Screen name=\"Fl\xe4" "che\"/></screens></ScreenSetup>";
    target().replaceWithData (latin.data(), latin.size());
    ASSERT_EQ (AdvancedOutputReader::getScreens (target()).size(), 1);
    EXPECT_EQ (AdvancedOutputReader::getScreens (target())[0].name, juce::String::fromUTF8 ("Fl\xc3\xa4" "che"));

    // Zero bytes end the text, as they do for the framework (last: it needs
    // the real host files).
    KINTRA_SKIP_WITHOUT_REALWORLD();
    auto withZero = realText().toStdString();
    withZero[withZero.size() / 2] = '\0';
    target().replaceWithData (withZero.data(), withZero.size());
    expectDefaults (target(), "a zero byte");
}

TEST (BadSetupFiles, DeeplyNested)
{
    // Within the limit the file is read ...
    expectReadable (oneScreen + repeated ("<a>", ExternalXml::maxDepth - 4) + repeated ("</a>", ExternalXml::maxDepth - 4)
                        + "</screens></ScreenSetup>",
                    "nested to the limit");

    // ... beyond it, and far beyond the stack's depth, it gives the defaults.
    for (int depth : { ExternalXml::maxDepth + 1, 1000000 })
    {
        writeFile (target(), oneScreen + repeated ("<a>", depth) + repeated ("</a>", depth) + "</screens></ScreenSetup>");
        expectDefaults (target(), "nested " + juce::String (depth));
    }

    writeFile (target(), oneScreen + repeated ("<a x=\"/>\">", 1000000) + "</screens></ScreenSetup>");
    expectDefaults (target(), "nested, with a closing mark in every attribute");
}

TEST (BadSetupFiles, DtdsAreNeverExpanded)
{
    // Entities that refer to themselves would recurse until the stack ends.
    writeFile (target(), "<!DOCTYPE x [<!ENTITY a \"<a>&a;</a>\"><!ENTITY b \"&b;&b;\">]>" + oneScreen
                             + "<X v=\"&b;\">&a;</X></screens></ScreenSetup>");
    expectDefaults (target(), "recursive entities");

    // An external entity would read any file, a pipe or a device.
    writeFile (home().getChildFile ("secret.txt"), "<Screen name=\"secret\"/>");
    writeFile (target(), "<!DOCTYPE x SYSTEM \"secret.txt\">" + oneScreen + "&s;</screens></ScreenSetup>");
    expectDefaults (target(), "external entity");
}

TEST (BadSetupFiles, ProcessingInstructionInsideAnElement)
{
    // Found by fuzzing: the framework's parser loops for ever on this.
    writeFile (target(), "<?xml version=\"1.0\"?>" + oneScreen + "<?xml version=\"1.0\"?>=\"0\"></screens></ScreenSetup>");
    expectDefaults (target(), "a processing instruction followed by text");
}

TEST (BadSetupFiles, HugeFiles)
{
    // Beyond the size limit the file is not even read.
    {
        juce::FileOutputStream out (target());
        out << oneScreen;
    }
    ASSERT_EQ (::truncate (target().getFullPathName().toRawUTF8(), ExternalXml::maxFileSize + 1), 0);
    expectDefaults (target(), "over the size limit");

    // Entities in one long value would make the framework's parser copy it
    // again and again: they are decoded in one pass instead.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    expectReadable (oneScreen + "<X v=\"" + repeated ("&lt;", 500000) + "\"/></screens></ScreenSetup>",
                    "a value of 500,000 entities");
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 5000.0);

    // Every distinct name is pooled in a sorted array for the life of the process.
    juce::MemoryOutputStream names;
    names << oneScreen << "<X";
    for (int i = 0; i < 300000; ++i)
        names << " n" << i << "=\"\"";
    names << "/></screens></ScreenSetup>";
    writeFile (target(), names.toString());
    expectDefaults (target(), "300,000 distinct attribute names");

    // A long but plain file is read.
    expectReadable (oneScreen + repeated ("<Guide a=\"1\" b=\"&amp;\"><v x=\"1\" y=\"2\"/></Guide>\n", 200000)
                        + "</screens></ScreenSetup>",
                    "9 MB of plain elements");
}

TEST (BadSetupFiles, PipesAndFoldersInPlaceOfFiles)
{
    ASSERT_EQ (::mkfifo (target().getFullPathName().toRawUTF8(), 0600), 0);
    expectDefaults (target(), "a named pipe nobody writes to");

    const auto host = home().getChildFile ("host");
    const auto prefs = host.getChildFile ("Preferences/AdvancedOutput.xml");
    prefs.getParentDirectory().createDirectory();
    ASSERT_EQ (::mkfifo (prefs.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_EQ (AdvancedOutputReader::getAssFile (host), juce::File());
}
