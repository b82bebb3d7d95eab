/*
 * Tests how achievement records are saved to and restored from the achievements XML file. Each
 * test builds the file text with the helpers below, starts a session through restart(), triggers
 * records, and compares either the file text or achievementLines. The cases cover a first run, how
 * counts and triggered flags are parsed, repeated ids and repeated attributes, foreign content
 * kept by the writer, counts carried over restarts, broken or very deep files, a folder or a pipe
 * in place of the file, and the removal of the writer's own leftover temporary files. Written
 * files use CRLF line ends and a two-space indent.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "AchievementsSupport.h"
#include "LockingProcess.h"
#include "achievements/AchievementManager.h"
#include "achievements/Achievements.h"
#include "achievements/AchievementsFile.h"

#include <limits>

using namespace kintra::test;

namespace
{
juce::String element (const Achievement& entry, const juce::String& attributes)
{
    // A self-closing achievement element with the entry's id followed by the given attributes.
    return "<achievement id=\"" + juce::String (entry.id) + "\" " + attributes + "/>";
}

void writeAchievements (const juce::String& children, const juce::String& rootTag = "achievements")
{
    writeFile (achievementsFile(), "<" + rootTag + ">" + children + "</" + rootTag + ">");
}

/** A new session: a fresh registry restored from the file. */
std::unique_ptr<AchievementManager> restart()
{
    // The file is only read through restore, so each call stands for a new session.
    auto manager = std::make_unique<AchievementManager>();
    manager->restore();
    return manager;
}
} // namespace

//==============================================================================
TEST (AchievementsFile, FirstRunCreatesAnEmptyFileAndTheFirstEventWritesTheRoot)
{
    // The file's folder must not exist yet, so this is a true first run.
    EXPECT_FALSE (achievementsFile().getParentDirectory().exists());

    auto manager = restart();

    EXPECT_TRUE (manager->getRecords().isEmpty());
    EXPECT_EQ (Achievement::getAchievementsFile(), achievementsFile());
    ASSERT_TRUE (achievementsFile().existsAsFile());
    // Restoring created the file but left it empty: size 0, not even a root.
    EXPECT_EQ (achievementsFile().getSize(), 0);

    // The first counted event writes the header and a root holding one element, with attributes in
    // the order id, count, triggered, title.
    manager->getAchievement (Achievements::Tweaker)->trigger();

    EXPECT_EQ (achievementsFile().loadFileAsString(),
               xmlHeader() + "<achievements>\r\n"
               "  <achievement id=\"744038265\" count=\"1\" triggered=\"0\" title=\"Tweaker\"/>\r\n"
               "</achievements>\r\n");

    // Elements come in the order of the first counted event, not of the registry.
    manager->getAchievement (Achievements::ShowOff);
    // The hash of this title is negative as a signed int, and it is written that way.
    manager->getAchievement (Achievements::TrustNoOne)->trigger();

    EXPECT_EQ (achievementsFile().loadFileAsString(),
               xmlHeader() + "<achievements>\r\n"
               "  <achievement id=\"744038265\" count=\"1\" triggered=\"0\" title=\"Tweaker\"/>\r\n"
               "  <achievement id=\"-40863816\" count=\"1\" triggered=\"0\" title=\"Trust the Process\"/>\r\n"
               "</achievements>\r\n");
}

TEST (AchievementsFile, RestoreReadsStateAndCountsAndRestartsPerSessionCounts)
{
    const auto& tweaker = Achievements::Tweaker;
    const auto& ghost = Achievements::Ghostbuster;

    // One id may appear many times: each element becomes a record, in order.
    const struct { const char* triggered; bool unlocked; } truth[] = {
        { "true", true }, { "yes", true }, { " 1", true }, { "Y", true }, { "T", true },
        { "0", false }, { "false", false }, { "no", false }, { "", false }, { nullptr, false },
    };

    juce::String children;
    for (const auto& row : truth)
        children << element (ghost, row.triggered == nullptr ? juce::String ("count=\"3\"")
                                                             : "count=\"3\" triggered=\"" + juce::String (row.triggered) + "\"");

    // A leading space or sign is accepted, trailing letters are ignored, non-numbers and empty
    // values read 0, and values out of range clamp to the int limits.
    const struct { const char* count; int value; } counts[] = {
        { "12", 12 }, { " 12", 12 }, { "+7", 7 }, { "-3", -3 }, { "12abc", 12 }, { "abc", 0 },
        { "", 0 }, { "99999999999", std::numeric_limits<int>::max() }, { "-99999999999", std::numeric_limits<int>::min() },
    };

    for (const auto& row : counts)
        children << element (ghost, "count=\"" + juce::String (row.count) + "\"");

    // Tweaker is per session: one element has it unlocked, the other has it counted.
    children << element (tweaker, "count=\"5\" triggered=\"1\"") << element (tweaker, "count=\"8\"");
    writeAchievements (children);

    auto manager = restart();
    const auto& records = manager->getRecords();
    // Ten truth rows, nine count rows and two Tweaker elements make 21 records, one per element.
    ASSERT_EQ (records.size(), (int) (std::size (truth) + std::size (counts) + 2));

    int index = 0;
    for (const auto& row : truth)
    {
        SCOPED_TRACE (row.triggered == nullptr ? "missing" : row.triggered);
        EXPECT_EQ (records[index]->id, ghost.id);
        EXPECT_EQ (records[index]->triggered, row.unlocked);
        EXPECT_EQ (records[index++]->count, 3);
    }

    for (const auto& row : counts)
    {
        SCOPED_TRACE (row.count);
        EXPECT_EQ (records[index++]->count, row.value);
    }

    // Per session: unlocked stays unlocked, the count starts again.
    EXPECT_TRUE (records[index]->triggered);
    // On restore a per-session record keeps its unlock but its count starts again from 0.
    EXPECT_EQ (records[index++]->count, 0);
    EXPECT_FALSE (records[index]->triggered);
    EXPECT_EQ (records[index]->count, 0);
    // Title and description come from the template, since the file holds neither for this record.
    EXPECT_EQ (records[index]->title, tweaker.title);
    EXPECT_EQ (records[index]->description, tweaker.description);
}

TEST (AchievementsFile, TwoElementsOfOneIdCountTheFirstAndWriteTheLast)
{
    const auto& dm = Achievements::DecisionMaker;
    writeAchievements (element (dm, "count=\"3\" triggered=\"0\"") + element (dm, "count=\"7\" triggered=\"0\""));

    auto manager = restart();
    ASSERT_EQ (manager->getRecords().size(), 2);

    // getAchievement returns the first record restored for the id.
    auto* record = manager->getAchievement (dm);
    EXPECT_EQ (record, manager->getRecords()[0]);

    record->trigger();

    const auto id = juce::String (dm.id);
    EXPECT_EQ (record->count, 4);
    EXPECT_EQ (manager->getRecords()[1]->count, 7);
    // The first element still shows 3 while the last one is overwritten with the counted record's
    // 4; the second record's 7 never reaches the file.
    EXPECT_EQ (achievementLines(), juce::StringArray ("achievement " + id + " 3 0", "achievement " + id + " 4 0"));
}

TEST (AchievementsFile, ARepeatedAttributeNameSurvivesTheWriteAndTheNextStart)
{
    // The framework writes back every attribute it read: a name given twice
    // must not make the file we wrote unreadable at the next start.
    const auto& dm = Achievements::DecisionMaker;
    // Both the root and the element carry an attribute name twice, one of them with a character
    // reference.
    writeFile (achievementsFile(), "<achievements a=\"\" a=\"&#0l;\">" + element (dm, "count=\"5\" count=\"&#57;\" triggered=\"0\"")
                                       + "</achievements>");

    restart()->getAchievement (dm)->trigger();
    // Two sessions with one event each; the temporary manager is destroyed at the end of each
    // statement.
    restart()->getAchievement (dm)->trigger();

    const auto manager = restart();
    const auto& records = manager->getRecords();
    ASSERT_EQ (records.size(), 1);
    // The count starts from the first count attribute's 5, and the two events raise it to 7, read
    // back after two rewrites.
    EXPECT_EQ (records[0]->count, 7);
    EXPECT_EQ (achievementLines(), juce::StringArray ("achievement " + juce::String (dm.id) + " 7 0"));
}

TEST (AchievementsFile, ForeignContentIsSkippedOnRestoreAndKeptByTheWriter)
{
    const auto tweakerId = juce::String (Achievements::Tweaker.id);

    writeFile (achievementsFile(),
               "<?xml version=\"1.0\"?>\n"
               "<trophies owner=\"me\">\n"
               "  <note text=\"keep me\"/>\n"
               "  <achievement id=\"12345\" count=\"3\" triggered=\"1\"/>\n"
               "  <record extra=\"x\" id=\"" + tweakerId + "\" triggered=\"0\" count=\"4\" title=\"Mine\" more=\"y\"/>\n"
               "  loose text\n"
               "</trophies>\n");

    auto manager = restart();
    // A match goes by the id attribute, not by the tag name, and an unknown id makes no record.
    ASSERT_EQ (manager->getRecords().size(), 1);
    EXPECT_EQ (manager->getRecords()[0]->id, Achievements::Tweaker.id);

    // Tweaker is per session, so the 4 in the file restarts at 0 and the event writes 1, along
    // with the template's title; Ghostbuster has no element yet and gets a new one.
    manager->getAchievement (Achievements::Tweaker)->trigger();
    manager->getAchievement (Achievements::Ghostbuster)->trigger();

    // The matched element keeps its tag, its attribute order and the attributes we
    // do not write (past 60 columns they wrap). Text is kept as it stands, line ends too.
    EXPECT_EQ (achievementsFile().loadFileAsString(),
               xmlHeader() + "<trophies owner=\"me\">\r\n"
               "  <note text=\"keep me\"/>\r\n"
               "  <achievement id=\"12345\" count=\"3\" triggered=\"1\"/>\r\n"
               "  <record extra=\"x\" id=\"" + tweakerId + "\" triggered=\"0\" count=\"1\" title=\"Tweaker\"\r\n"
               "          more=\"y\"/>\n"
               "  loose text\n"
               "<achievement id=\"" + juce::String (Achievements::Ghostbuster.id) + "\" count=\"1\" triggered=\"0\" title=\"Ghostbuster\"/>\r\n"
               "</trophies>\r\n");
}

TEST (AchievementsFile, CountsWithoutThePerSessionFlagCarryOverRestarts)
{
    // 25 ghosts over three runs: the 25th event is the unlock, which waits for a window.
    for (int run = 0; run < 3; ++run)
    {
        auto manager = restart();
        auto* record = manager->getAchievement (Achievements::Ghostbuster);
        // A count that is not per session carries over: the runs start at 0, 10 and 20.
        EXPECT_EQ (record->count, run * 10);

        // The loop stops at 24, one short of the threshold, so the unlocking 25th event never
        // fires here.
        for (int event = 0; event < 10 && record->count < 24; ++event)
            record->trigger();
    }

    auto manager = restart();
    EXPECT_EQ (manager->getAchievement (Achievements::Ghostbuster)->count, 24);
    EXPECT_EQ (achievementLines(), juce::StringArray ("achievement " + juce::String (Achievements::Ghostbuster.id) + " 24 0"));
}

TEST (AchievementsFile, AnUnreadableFileRestoresNothingAndIsReplacedAtTheNextEvent)
{
    // Deep enough to overflow the stack of a recursive parser.
    const auto deep = juce::String::repeatedString ("<a>", 200000);

    // Empty, blank, not XML, cut short, raw bytes, deep and unclosed, deep and closed.
    const juce::String broken[] = {
        "", "   \n", "not xml at all", "<achievements><achievement id=\"744038265\" count=",
        juce::String::fromUTF8 ("\x01\x02\xff\xfe\x00", 5), "<achievements>" + deep, "<a>" + deep + "</a>",
    };

    const auto expected = xmlHeader() + "<achievements>\r\n"
                          "  <achievement id=\"744038265\" count=\"1\" triggered=\"0\" title=\"Tweaker\"/>\r\n"
                          "</achievements>\r\n";

    for (const auto& content : broken)
    {
        SCOPED_TRACE (content.substring (0, 40));
        writeFile (achievementsFile(), content);

        auto manager = restart();
        EXPECT_TRUE (manager->getRecords().isEmpty());

        manager->getAchievement (Achievements::Tweaker)->trigger();
        // Each time, the first event replaces the unreadable content with a fresh root holding one
        // element.
        EXPECT_EQ (achievementsFile().loadFileAsString(), expected);
    }
}

TEST (AchievementsFile, AFolderInPlaceOfTheFileIsSurvived)
{
    // Writing a file inside that path makes the achievements path a folder.
    writeFile (achievementsFile().getChildFile ("inside"), "x");

    auto manager = restart();
    EXPECT_TRUE (manager->getRecords().isEmpty());

    auto* record = manager->getAchievement (Achievements::Tweaker);
    record->trigger();
    record->trigger();

    // The write fails without any error, and the count goes on in memory only.
    EXPECT_EQ (record->count, 2) << "a failed write goes unnoticed";
    EXPECT_TRUE (achievementsFile().isDirectory());
}

TEST (AchievementsFile, APipeInPlaceOfTheFileIsNotRead)
{
    // Reading a pipe would wait for a writer that never comes.
    achievementsFile().getParentDirectory().createDirectory();
    // A named pipe at the file's path; restore must not open it for reading.
    ASSERT_EQ (::mkfifo (achievementsFile().getFullPathName().toRawUTF8(), 0600), 0);

    const auto start = juce::Time::getMillisecondCounter();
    auto manager = restart();
    EXPECT_TRUE (manager->getRecords().isEmpty());
    // Coming back within 2 s shows that restore did not block on the pipe.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 2000u);
}

TEST (AchievementsFile, MarkupInCommentsAndValuesDoesNotCountAsNesting)
{
    // 300 openings, hidden in a comment, in an escaped attribute value and in CDATA, next to a
    // single-quoted value holding "/>"; none of them may count as nesting.
    const auto opening = juce::String::repeatedString ("<a>", 300);

    writeFile (achievementsFile(),
               "<?xml version=\"1.0\"?>\n<!-- " + opening + " -->\n"
               "<achievements><note text=\"" + juce::String::repeatedString ("&lt;a&gt;", 300) + "\" other='/>'>"
               "<![CDATA[" + opening + "]]></note>"
               + element (Achievements::Looper, "count=\"12\" triggered=\"0\"") + "</achievements>");

    auto manager = restart();
    ASSERT_EQ (manager->getRecords().size(), 1);
    // The Looper element after all this markup is still found, with its count of 12.
    EXPECT_EQ (manager->getRecords()[0]->count, 12);
}

TEST (AchievementsFile, AtStartOnlyLeftoversOfOurOwnEndedWritesAreRemoved)
{
    writeAchievements ({});
    // Two leftovers named as the writer names its temporary files, one of them given a fixed
    // suffix.
    const auto cutShort = writerTemporaryFile (achievementsFile());
    const auto beingWritten = writerTemporaryFile (achievementsFile(), "abcdefabcdefabcd");
    // A name that looks alike but is not the writer's pattern, standing for a user's own copy.
    const auto usersCopy = achievementsFile().getSiblingFile ("achievements_temp1.xml");

    for (const auto& file : { cutShort, beingWritten, usersCopy })
        writeFile (file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<achievements>");

    // Another process holds a lock on one leftover, as a write still going on would.
    const LockingProcess writer (beingWritten);
    ASSERT_TRUE (writer.locked);

    auto manager = restart();
    // Only the unlocked leftover of the writer is removed; the locked one and the user's copy
    // stay.
    EXPECT_FALSE (cutShort.exists());
    EXPECT_TRUE (beingWritten.existsAsFile());
    EXPECT_TRUE (usersCopy.existsAsFile());

    // Its own writes leave nothing beside it.
    manager->getAchievement (Achievements::Tweaker)->trigger();
    EXPECT_TRUE (achievementsFile().loadFileAsString().contains ("<achievement id=\"744038265\" count=\"1\""));
    // After its own write, the only temporary file left is the locked one.
    EXPECT_EQ (writerTemporaryFiles (achievementsFile().getParentDirectory()), juce::Array<juce::File> { beingWritten });
}
