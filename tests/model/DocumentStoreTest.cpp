/*
 * Tests for DataManager, the store that picks the chase at start and keeps it on disk. At start it
 * reads the preferences, opens the last used document or falls back to NewKintraDocument.xml, and
 * moves content it rejects aside under a "(kept)" name. Edits arm a one-second timer; when the
 * timer fires, the write is handed on, and it lands through a temporary file before the
 * preferences name the document. flushPendingWrite and the destructor finish any write that is
 * armed or on its way. Failures are told once through DialogManager, which the tests answer with a
 * responder. Child-process tests run this executable again with a gtest filter and environment
 * variables, so that a write can be killed or run under another user.
 */
#include <gtest/gtest.h>

#include "FileLandings.h"
#include "LockingProcess.h"
#include "TestSupport.h"
#include "model/DataIdentifiers.h"
#include "model/DataManager.h"
#include "model/DocumentText.h"
#include "toolkit/DialogManager.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kintra::test;

namespace
{
// Every path the store reads or writes lies under the app folder inside documents().
juce::File appFolder() { return documents().getChildFile ("Kintra"); }
juce::File prefFile() { return appFolder().getChildFile ("preferences/preferences.xml"); }
juce::File newDocFile() { return appFolder().getChildFile ("NewKintraDocument.xml"); }

// Writes preferences in the exact layout the store writes (CRLF lines, lastusedfile, then app
// version) naming the given document. The default "3.2.0.d" matches the version the store writes,
// so a store reading it sees no version change.
void writePrefsNaming (const juce::File& document, const juce::String& appVersion = "3.2.0.d")
{
    writeFile (prefFile(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<preferences>\r\n"
               "  <lastusedfile fullpathname=\"" + document.getFullPathName() + "\"/>\r\n"
               "  <app version=\"" + appVersion + "\"/>\r\n</preferences>\r\n");
}

// A minimal chase: a Kintra root with the given version and a sequences node whose last is 20.
// Tests read 20 back to prove that this file was the one opened.
juce::String chaseWithVersion (const juce::String& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kintra version=\"" + version
         + "\"><sequences last=\"20\"/></Kintra>\n";
}

// Lists only the app folder's direct children with "(kept)" in the name, the names under which the
// store moves rejected content aside.
juce::Array<juce::File> keptFiles()
{
    return appFolder().findChildFiles (juce::File::findFiles, false, "*(kept)*");
}

/** Named pipes in the places of files. Whoever opens one to read would wait
    for a writer for ever: once the deadline has passed, a writer comes and
    goes, so that a test that waits fails instead of hanging. */
class PipesWithDeadline
{
public:
    PipesWithDeadline (juce::Array<juce::File> pipesToMake, int deadlineMs)
        : pipes (std::move (pipesToMake))
    {
        for (const auto& pipe : pipes)
        {
            pipe.getParentDirectory().createDirectory();
            // made stays true only while every mkfifo succeeds; the "&& made" keeps an earlier
            // failure.
            made = ::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600) == 0 && made;
        }

        // Polls every 20 ms. After the deadline, each poll opens each pipe write-only and
        // non-blocking and closes it at once. On a FIFO such an open succeeds only while a reader
        // is waiting, so a blocked reader is released and its read ends.
        releaser = std::thread ([this, deadlineMs]
        {
            const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (deadlineMs);

            while (! done)
            {
                if (juce::Time::getMillisecondCounter() >= deadline)
                    for (const auto& pipe : pipes)
                        if (const auto fd = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); fd >= 0)
                            ::close (fd);

                std::this_thread::sleep_for (std::chrono::milliseconds (20));
            }
        });
    }

    // done is set before the join, so the thread stops polling and never outlives the pipes list
    // it reads. The FIFOs themselves stay in the file system.
    ~PipesWithDeadline()
    {
        done = true;
        releaser.join();
    }

    bool made = true;

private:
    juce::Array<juce::File> pipes;
    std::atomic<bool> done { false };
    std::thread releaser;
};

bool isPipe (const juce::File& file)
{
    struct stat info {};
    // lstat looks at the name itself, so a link to a pipe does not count.
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
}
} // namespace

//==============================================================================
TEST (DocumentStore, FirstStartCreatesFilesAndWritesASecondLater)
{
    // On a first start the store creates the folder, the preferences and an empty new-document
    // file, reports a version change and arms its timer.
    DataManager store;

    EXPECT_TRUE (appFolder().isDirectory());
    EXPECT_TRUE (prefFile().existsAsFile());
    EXPECT_TRUE (newDocFile().existsAsFile());
    EXPECT_EQ (store.documentFile, newDocFile());
    EXPECT_TRUE (store.versionChanged);
    EXPECT_TRUE (store.isTimerRunning());
    // The file exists at once but is empty; its content waits for the timer.
    EXPECT_EQ (newDocFile().getSize(), 0);

    // The preferences name the document right away.
    EXPECT_EQ (prefFile().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<preferences>\r\n"
               "  <lastusedfile fullpathname=\"" + newDocFile().getFullPathName() + "\"/>\r\n"
               "  <app version=\"3.2.0.d\"/>\r\n</preferences>\r\n");

    // Still empty after 700 ms, so the delay is at least that long. The content must then land
    // within a further 3000 ms, and the timer must stop after it.
    pumpFor (700);
    EXPECT_EQ (newDocFile().getSize(), 0) << "written too early";

    ASSERT_TRUE (pumpUntil ([] { return newDocFile().getSize() > 0; }, 3000));
    // The document carries "3.2.0", while the preferences carry "3.2.0.d".
    EXPECT_EQ (newDocFile().loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Kintra version=\"3.2.0\"/>\r\n");
    EXPECT_FALSE (store.isTimerRunning());
}

TEST (DocumentStore, SecondStartOfSameVersionKeepsVersionChangedFalse)
{
    {
        // The first store writes preferences with its own version. The second reads the same
        // version and reports no change; preferences written with "3.1.0.d" make the third report
        // one.
        DataManager first;
        EXPECT_TRUE (first.versionChanged);
    }
    DataManager second;
    EXPECT_FALSE (second.versionChanged);

    writePrefsNaming (newDocFile(), "3.1.0.d");
    DataManager upgraded;
    EXPECT_TRUE (upgraded.versionChanged);
}

TEST (DocumentStore, EditsInOneSecondAreWrittenTogetherOnceAfterTheFirst)
{
    DataManager store;
    // Waits for the write of the start, then deletes the file, so any later appearance is a new
    // write.
    ASSERT_TRUE (pumpUntil ([] { return newDocFile().getSize() > 0; }, 3000));
    newDocFile().deleteFile();

    int writes = 0;
    juce::Time lastSeen;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    double firstWriteAt = 0;

    // Three edits 200 ms apart. The timer is started only when it is not running, so later edits
    // do not push the write back: one write about 1000 ms after the first edit, holding last = 16
    // + 2 = 18.
    for (int edit = 0; edit < 3; ++edit)
    {
        store.loadTree (DataIdentifiers::Sequences).setProperty ("last", 16 + edit, nullptr);
        if (! store.isTimerRunning())
            store.startTimer (1000);

        pumpFor (200);
    }

    // The predicate always returns false, so pumpUntil runs the full 2500 ms and counts every
    // change of the modification time.
    pumpUntil ([&]
    {
        if (newDocFile().existsAsFile() && newDocFile().getLastModificationTime() != lastSeen)
        {
            lastSeen = newDocFile().getLastModificationTime();
            if (writes++ == 0)
                firstWriteAt = juce::Time::getMillisecondCounterHiRes() - start;
        }
        return false;
    }, 2500);

    EXPECT_EQ (writes, 1);
    EXPECT_GT (firstWriteAt, 900);
    EXPECT_LT (firstWriteAt, 1600);
    EXPECT_TRUE (newDocFile().loadFileAsString().contains ("last=\"18\""));
}

TEST (DocumentStore, VersionSupportedComparesPositionByPosition)
{
    DataManager store;

    // Accepted when the first number is 3 or more, compared as a number ("10.0.0" passes), also
    // for "3" alone, a fourth part or a leading space. Rejected when the first number is below 3,
    // whatever follows ("2.99.99"), when empty, or when starting with a letter.
    const std::vector<std::pair<const char*, bool>> cases {
        { "3.0.0", true }, { "3.2.0", true }, { "3", true }, { "3.0", true },
        { "10.0.0", true }, { "3.1.0.d", true }, { "4.0.0", true },
        { "2.9.9", false }, { "1.0.0", false }, { "", false }, { "v3.0.0", false },
        { "2.99.99", false }, { " 3.0.0", true },
    };

    for (const auto& [version, expected] : cases)
        EXPECT_EQ (store.versionSupported (version), expected) << "version \"" << version << "\"";
}

TEST (DocumentStore, OpensTheLastUsedChaseDocument)
{
    const auto doc = documents().getChildFile ("shows/Friday.xml");
    writeFile (doc, chaseWithVersion ("3.0.0"));
    writePrefsNaming (doc);

    DataManager store;
    // The named document opens without arming a write, and its version is raised to 3.2.0 in
    // memory although the file says 3.0.0.
    EXPECT_EQ (store.documentFile, doc);
    EXPECT_FALSE (store.isTimerRunning());
    EXPECT_EQ (store.documentTree.getProperty ("version").toString(), "3.2.0");
    EXPECT_EQ (static_cast<int> (store.loadTree (DataIdentifiers::Sequences).getProperty ("last")), 20);
}

TEST (DocumentStore, RejectedLastUsedDocumentFallsBackToNewDocumentFile)
{
    struct Case { const char* name; std::function<void (const juce::File&)> make; };
    // Every way the named file can fail to be a chase: absent, a folder, broken or plain text,
    // another root or the root in other letter case, too old, no version, nesting 200000 deep, or
    // a DTD declaring a self-referring entity. Each must fall back, not be expanded.
    const std::vector<Case> cases {
        { "missing", [] (const juce::File&) {} },
        { "folder", [] (const juce::File& f) { f.createDirectory(); } },
        { "unparseable", [] (const juce::File& f) { writeFile (f, "<Kintra version=\"3.2.0\"><!-- cut"); } },
        { "plain text", [] (const juce::File& f) { writeFile (f, "just some words"); } },
        { "foreign root", [] (const juce::File& f) { writeFile (f, "<Other version=\"3.2.0\"/>"); } },
        { "root in other case", [] (const juce::File& f) { writeFile (f, "<kintra version=\"3.2.0\"/>"); } },
        { "too old", [] (const juce::File& f) { writeFile (f, chaseWithVersion ("2.9.9")); } },
        { "no version", [] (const juce::File& f) { writeFile (f, "<Kintra/>"); } },
        { "nested too deep", [] (const juce::File& f)
          { writeFile (f, "<Kintra version=\"3.2.0\">" + juce::String::repeatedString ("<a>", 200000)); } },
        { "DTD with entities", [] (const juce::File& f)
          { writeFile (f, "<!DOCTYPE Kintra [<!ENTITY a \"&a;&a;\">]><Kintra version=\"3.2.0\">&a;</Kintra>"); } },
    };

    juce::StringArray notices;
    // The responder records "title|message" and returns 0 instead of showing a dialog; the button
    // list is ignored here.
    DialogManager::getInstance()->setTestResponder ([&] (auto& title, auto& message, auto&)
    {
        notices.add (title + "|" + message);
        return 0;
    });

    for (const auto& c : cases)
    {
        TemporaryHome home;
        notices.clear();
        const auto doc = documents().getChildFile ("old.xml");
        c.make (doc);
        writePrefsNaming (doc);
        // Empty when the case leaves no file (missing, folder); it is compared only when a file
        // exists.
        const auto before = doc.existsAsFile() ? doc.loadFileAsString() : juce::String();

        {
            DataManager store;
            EXPECT_EQ (store.documentFile.getFullPathName(), newDocFile().getFullPathName()) << c.name;
            EXPECT_TRUE (store.isTimerRunning()) << c.name;
            EXPECT_EQ (store.documentTree.getNumChildren(), 0) << c.name;
            // The notice must come later through the message loop, which the pumpUntil below runs;
            // the constructor itself must show nothing.
            EXPECT_TRUE (notices.isEmpty()) << c.name << ": told from inside the constructor";
            if (doc.existsAsFile())
            {
                EXPECT_EQ (doc.loadFileAsString(), before) << c.name << ": the rejected file is left as it was";
            }
            EXPECT_TRUE (prefFile().loadFileAsString().contains (newDocFile().getFullPathName())) << c.name;

            // The plug-ins read another chase now: the user is told which
            // file could not be opened and which one is used instead.
            ASSERT_TRUE (pumpUntil ([&] { return ! notices.isEmpty(); }, 3000)) << c.name << ": nothing said";
            EXPECT_TRUE (notices[0].startsWith ("Oh no! Load error...|")) << notices[0];
            EXPECT_TRUE (notices[0].contains (doc.getFullPathName())) << c.name << ": " << notices[0];
            EXPECT_TRUE (notices[0].contains (newDocFile().getFullPathName())) << c.name << ": " << notices[0];
            // The rejected file is named before the one used instead.
            EXPECT_LT (notices[0].indexOf (doc.getFullPathName()), notices[0].indexOf (newDocFile().getFullPathName()));
        }

        // Told once: the next start opens the new-document file without a word.
        DataManager next;
        // The preferences now name the new-document file, so the next start has nothing to tell
        // and notices stays at 1 after 300 ms of pumping.
        pumpFor (300);
        EXPECT_EQ (notices.size(), 1) << c.name;
    }

    // No chase named at all (the very first start): nothing to tell.
    {
        // With no preferences there is no earlier chase to have failed.
        TemporaryHome home;
        notices.clear();
        DataManager store;
        pumpFor (300);
        EXPECT_TRUE (notices.isEmpty());
    }

    // Removed because the responder holds the local notices by reference.
    DialogManager::getInstance()->setTestResponder (nullptr);
}

TEST (DocumentStore, PipesInPlaceOfItsFilesNeitherBlockNorAreWrittenInto)
{
    DialogManager::getInstance()->setTestResponder ([] (auto&, auto&, auto&) { return 0; });
    // The guard removes the responder even when an ASSERT returns early.
    const juce::ScopeGuard noResponder { [] { DialogManager::getInstance()->setTestResponder (nullptr); } };

    // The preferences name a pipe as the last used document.
    {
        TemporaryHome home;
        const auto pipe = documents().getChildFile ("pipe.xml");
        // The 3000 ms deadline lies past the 2000 ms limit checked below, so a store that blocked
        // on the pipe is released only after that check has failed: the test fails instead of
        // hanging.
        PipesWithDeadline pipes ({ pipe }, 3000);
        ASSERT_TRUE (pipes.made);
        writePrefsNaming (pipe);

        const auto start = juce::Time::getMillisecondCounter();
        DataManager store;
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 2000u) << "waited for a writer";
        EXPECT_EQ (store.documentFile.getFullPathName(), newDocFile().getFullPathName());
        // Still a pipe: the store neither replaced it nor wrote into it.
        EXPECT_TRUE (isPipe (pipe));
    }

    // The preferences file and the new-document file are pipes themselves.
    {
        TemporaryHome home;
        // Both files the store reads at a first start are pipes here.
        PipesWithDeadline pipes ({ prefFile(), newDocFile() }, 3000);
        ASSERT_TRUE (pipes.made);

        const auto start = juce::Time::getMillisecondCounter();
        DataManager store;
        EXPECT_LT (juce::Time::getMillisecondCounter() - start, 2000u) << "waited for a writer";
        EXPECT_EQ (store.documentFile.getFullPathName(), newDocFile().getFullPathName());

        // A pipe holds nothing to keep: the writes replace both with plain files.
        EXPECT_FALSE (isPipe (prefFile()));
        EXPECT_TRUE (prefFile().loadFileAsString().contains (newDocFile().getFullPathName()));
        ASSERT_TRUE (pumpUntil ([] { return newDocFile().getSize() > 0; }, 3000));
        EXPECT_FALSE (isPipe (newDocFile()));
        // Nothing was kept, since a pipe's content is not moved aside.
        EXPECT_TRUE (keptFiles().isEmpty());
    }
}

TEST (DocumentStore, FallbackOpensAnAcceptedNewDocumentFile)
{
    juce::StringArray notices;
    DialogManager::getInstance()->setTestResponder ([&] (auto&, auto& message, auto&) { notices.add (message); return 0; });
    const juce::ScopeGuard noResponder { [] { DialogManager::getInstance()->setTestResponder (nullptr); } };
    // The new-document file holds an acceptable 3.1.0 chase, and the preferences name a file that
    // does not exist.
    writeFile (newDocFile(), chaseWithVersion ("3.1.0"));
    writePrefsNaming (documents().getChildFile ("gone.xml"));

    DataManager store;
    EXPECT_EQ (store.documentFile, newDocFile());
    // The fallback opens the new-document content (last 20) instead of replacing it, and keeps
    // nothing aside.
    EXPECT_EQ (static_cast<int> (store.loadTree (DataIdentifiers::Sequences).getProperty ("last")), 20);
    EXPECT_TRUE (keptFiles().isEmpty());

    ASSERT_TRUE (pumpUntil ([&] { return ! notices.isEmpty(); }, 3000));
    EXPECT_TRUE (notices[0].contains (documents().getChildFile ("gone.xml").getFullPathName())) << notices[0];
    EXPECT_TRUE (notices[0].contains (newDocFile().getFullPathName())) << notices[0];
    EXPECT_FALSE (notices[0].contains ("kept")) << "nothing was moved aside";
}

TEST (DocumentStore, RejectedNewDocumentContentIsMovedAsideNotDestroyed)
{
    // A too-old chase, a foreign root and text that is not XML: each must be moved aside whole,
    // never overwritten.
    for (const auto* content : { "<Kintra version=\"2.0.0\"><sequences last=\"40\"/></Kintra>",
                                 "<Foreign/>", "not xml at all" })
    {
        TemporaryHome home;
        writeFile (newDocFile(), content);

        DataManager store;
        // Waits for the store's own write: a non-empty file holding "3.2.0", which none of the
        // three contents holds.
        ASSERT_TRUE (pumpUntil ([] { return newDocFile().getSize() > 0
                                            && newDocFile().loadFileAsString().contains ("3.2.0"); }, 3000));

        const auto kept = keptFiles();
        ASSERT_EQ (kept.size(), 1) << content;
        EXPECT_EQ (kept[0].getFileName(), "NewKintraDocument (kept).xml");
        EXPECT_EQ (kept[0].loadFileAsString(), content);
    }
}

TEST (DocumentStore, CreateNewFileEmptiesTheDocumentAndKeepsEarlierContent)
{
    // The new-document file holds a valid chase and is the one named, so it opens with one child.
    writeFile (newDocFile(), chaseWithVersion ("3.2.0"));
    writePrefsNaming (newDocFile());

    DataManager store;
    ASSERT_EQ (store.documentTree.getNumChildren(), 1);
    store.documentTree.setProperty ("extra", 1, nullptr);

    // New clears the children but keeps the root's properties, "extra" and the version among them,
    // stays on the new-document file and leaves no write armed.
    store.createNewFile();
    EXPECT_EQ (store.documentTree.getNumChildren(), 0);
    EXPECT_EQ (store.documentTree.getProperty ("version").toString(), "3.2.0");
    EXPECT_TRUE (store.documentTree.hasProperty ("extra"));
    EXPECT_EQ (store.documentFile, newDocFile());
    EXPECT_FALSE (store.isTimerRunning());

    const auto kept = keptFiles();
    ASSERT_EQ (kept.size(), 1);
    // The content before New is kept aside byte for byte, and a file is still there under the
    // new-document name.
    EXPECT_EQ (kept[0].loadFileAsString(), chaseWithVersion ("3.2.0"));
    EXPECT_TRUE (newDocFile().existsAsFile());

    // A second New with an empty new-document file keeps nothing more.
    store.createNewFile();
    EXPECT_EQ (keptFiles().size(), 1);
}

TEST (DocumentStore, PreferencesInOtherLetterCaseAreUpdatedInPlace)
{
    // Other root name, tags in other letter case and extra attributes and children.
    writeFile (prefFile(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Settings theme=\"dark\">\n"
               "  <LastUsedFile fullpathname=\"/nowhere.xml\" keep=\"yes\"/>\n"
               "  <window x=\"3\"/>\n  <APP version=\"3.2.0.d\"/>\n</Settings>\n");

    DataManager store;
    // No version change is seen, so APP is matched without regard to letter case and its "3.2.0.d"
    // read.
    EXPECT_FALSE (store.versionChanged);

    const auto prefs = juce::XmlDocument::parse (prefFile());
    ASSERT_NE (prefs, nullptr);
    // Only fullpathname changes: the root name, its attribute, the "keep" attribute, the letter
    // case of the tags and the order of the three children all stay as they were.
    EXPECT_EQ (prefs->getTagName(), "Settings");
    EXPECT_EQ (prefs->getStringAttribute ("theme"), "dark");
    ASSERT_EQ (prefs->getNumChildElements(), 3);
    EXPECT_EQ (prefs->getChildElement (0)->getTagName(), "LastUsedFile");
    EXPECT_EQ (prefs->getChildElement (0)->getStringAttribute ("fullpathname"), newDocFile().getFullPathName());
    EXPECT_EQ (prefs->getChildElement (0)->getStringAttribute ("keep"), "yes");
    EXPECT_EQ (prefs->getChildElement (1)->getTagName(), "window");
    EXPECT_EQ (prefs->getChildElement (2)->getTagName(), "APP");
}

TEST (DocumentStore, UnparseablePreferencesAreReplacedWhole)
{
    // Preferences that cannot be parsed are written anew with a "preferences" root; no version
    // could be read from them, so versionChanged is true.
    writeFile (prefFile(), "<preferences><lastusedfile");
    DataManager store;
    const auto prefs = juce::XmlDocument::parse (prefFile());
    ASSERT_NE (prefs, nullptr);
    EXPECT_EQ (prefs->getTagName(), "preferences");
    EXPECT_TRUE (store.versionChanged);
}

TEST (DocumentStore, LoadTreeAppendsOnceAndReturnsTheFirst)
{
    DataManager store;
    // loadTree appends the Screens node only when none is there.
    auto screens = store.loadTree (DataIdentifiers::Screens);
    EXPECT_EQ (store.documentTree.getNumChildren(), 1);
    store.documentTree.appendChild (juce::ValueTree (DataIdentifiers::Screens), nullptr);
    // A second Screens node appended by hand is ignored: loadTree returns the first and adds
    // nothing.
    EXPECT_EQ (store.loadTree (DataIdentifiers::Screens), screens);
    EXPECT_EQ (store.documentTree.getNumChildren(), 2);
}

TEST (DocumentStore, LookupsLetTheLastMatchWin)
{
    DataManager store;
    auto sequences = store.loadTree (DataIdentifiers::Sequences);

    auto add = [] (juce::ValueTree parent, const juce::Identifier& type, const juce::var& index)
    {
        juce::ValueTree child (type);
        if (! index.isVoid())
            child.setProperty ("index", index, nullptr);
        parent.appendChild (child, nullptr);
        return child;
    };

    // Index 2 as a number, no index, then index "2" as text.
    auto firstTwo = add (sequences, DataIdentifiers::Sequence, 2);
    auto noIndex = add (sequences, DataIdentifiers::Sequence, {});
    auto secondTwo = add (sequences, DataIdentifiers::Sequence, "2");
    juce::ignoreUnused (firstTwo);

    // The number 2 and the text "2" both match 2, and the later one wins.
    EXPECT_EQ (store.getSequenceTree (2), secondTwo);
    // A child without an index is found by -1.
    EXPECT_EQ (store.getSequenceTree (-1), noIndex);
    EXPECT_FALSE (store.getSequenceTree (0).isValid());

    EXPECT_FALSE (store.getStepTree (secondTwo, 0).isValid()) << "no steps node";
    // An invalid sequence tree gives an invalid step tree instead of failing.
    EXPECT_FALSE (store.getStepTree ({}, 0).isValid());

    auto steps = secondTwo.getOrCreateChildWithName (DataIdentifiers::Steps, nullptr);
    add (steps, DataIdentifiers::Step, 0);
    auto laterZero = add (steps, "other", 0);
    // Two children with index 0, and the later one is returned although its type is "other".
    EXPECT_EQ (store.getStepTree (secondTwo, 0), laterZero) << "any child type counts";
}

TEST (DocumentStore, LargeDocumentWithNonLatinNamesOpens)
{
    // The framework writes every non-ASCII letter as a character reference.
    juce::ValueTree root ("Kintra");
    root.setProperty ("version", "3.2.0", nullptr);
    juce::ValueTree screens ("screens");
    const auto name = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xd0\xad\xd0\xba\xd1\x80\xd0\xb0\xd0\xbd "), 8);

    // Ten screens of 1000 slices, each with a long name repeated per slice; the size alone must
    // not make the store reject the file.
    for (int s = 0; s < 10; ++s)
    {
        juce::ValueTree screen ("screen");
        screen.setProperty ("name", name, nullptr);
        for (int i = 0; i < 1000; ++i)
        {
            juce::ValueTree slice ("slice");
            slice.setProperty ("name", name + juce::String (i), nullptr);
            slice.setProperty ("uniqueId", juce::int64 (s * 1000 + i), nullptr);
            screen.appendChild (slice, nullptr);
        }
        screens.appendChild (screen, nullptr);
    }
    root.appendChild (screens, nullptr);

    const auto doc = documents().getChildFile ("big.xml");
    doc.getParentDirectory().createDirectory();
    ASSERT_TRUE (root.createXml()->writeTo (doc));
    // 3 * 1024 * 1024 = 3145728 bytes, so the file is checked to be past that.
    ASSERT_GT (doc.getSize(), 3 * 1024 * 1024);
    writePrefsNaming (doc);

    DataManager store;
    EXPECT_EQ (store.documentFile, doc);
    EXPECT_EQ (store.loadTree (DataIdentifiers::Screens).getNumChildren(), 10);
}

TEST (DocumentStore, ValuesOfAHundredThousandNonLatinLettersRoundTrip)
{
    // Each letter is written as a character reference.
    const auto cyrillic = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xd0\xad\xd0\xba\xd1\x80\xd0\xb0\xd0\xbd"), 20000);
    const auto mixed = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe5\x85\x89 & <\xf0\x9f\x92\xa1>\""), 20000);
    // Five letters repeated 20000 times give 100000. The mixed value also carries &, <, > and a
    // quote, which must be escaped and read back unchanged.
    ASSERT_EQ (cyrillic.length(), 100000);

    {
        DataManager store;
        auto screen = juce::ValueTree ("screen");
        screen.setProperty ("name", cyrillic, nullptr);
        screen.setProperty ("note", mixed, nullptr);
        store.loadTree (DataIdentifiers::Screens).appendChild (screen, nullptr);
        // The flush writes now, so the reopened store reads this content and not an empty start.
        ASSERT_TRUE (store.flushPendingWrite());
    }

    const auto start = juce::Time::getMillisecondCounterHiRes();
    DataManager reopened;
    // Reopening must take less than 5000 ms although every letter is a character reference.
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 5000.0);
    ASSERT_EQ (reopened.documentFile, newDocFile());
    const auto screen = reopened.loadTree (DataIdentifiers::Screens).getChild (0);
    EXPECT_EQ (screen.getProperty ("name").toString(), cyrillic);
    EXPECT_EQ (screen.getProperty ("note").toString(), mixed);
    EXPECT_TRUE (keptFiles().isEmpty());
}

TEST (DocumentStore, BinaryValueClaimingMoreThanItCarriesIsSetAside)
{
    // A damaged screen property: the framework's tree reader would allocate
    // the 1.6 GB the count claims, and write them back a second later.
    const juce::String damaged = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Kintra version=\"3.2.0\">"
                                 "<screens><screen name=\"A\" base64:note=\"1666869860.0\"/></screens></Kintra>\r\n";

    // The same damaged file tried as the named chase and as the new-document file.
    for (const auto& asLastUsed : { true, false })
    {
        TemporaryHome home;
        const auto doc = asLastUsed ? documents().getChildFile ("show.xml") : newDocFile();
        writeFile (doc, damaged);
        writePrefsNaming (doc);

        juce::StringArray notices;
        DialogManager::getInstance()->setTestResponder ([&] (auto&, auto& message, auto&) { notices.add (message); return 0; });
        {
            DataManager store;
            EXPECT_EQ (store.documentFile, newDocFile());
            EXPECT_EQ (store.documentTree.getNumChildren(), 0);
            // The fallback's write must succeed, so the new document is the store's own, under
            // 1000 bytes.
            EXPECT_TRUE (store.flushPendingWrite());
        }
        ASSERT_TRUE (pumpUntil ([&] { return ! notices.isEmpty(); }, 3000));
        DialogManager::getInstance()->setTestResponder (nullptr);

        // Set aside under another name, the user is told where it is.
        if (! asLastUsed)
        {
            EXPECT_TRUE (notices[0].contains (appFolder().getChildFile ("NewKintraDocument (kept).xml").getFullPathName()))
                << notices[0];
        }

        EXPECT_LT (newDocFile().getSize(), 1000);
        if (asLastUsed)
        {
            // As the named chase it is left where it was; as the new-document file it is moved
            // aside, and no temporary file of the writer stays.
            EXPECT_EQ (doc.loadFileAsString(), damaged) << "left as it was";
        }
        else
        {
            ASSERT_EQ (keptFiles().size(), 1);
            EXPECT_EQ (keptFiles()[0].loadFileAsString(), damaged);
        }
        EXPECT_TRUE (writerTemporaryFiles (appFolder()).isEmpty());
    }
}

TEST (DocumentStore, FlushPendingWriteWritesAnArmedDocumentNowAndDisarms)
{
    juce::StringArray notices;
    DialogManager::getInstance()->setTestResponder ([&] (auto&, auto& message, auto&) { notices.add (message); return 0; });
    DataManager store;
    ASSERT_TRUE (store.isTimerRunning());
    store.loadTree (DataIdentifiers::Sequences).setProperty ("last", 12, nullptr);

    // An armed write is written now, and the timer stops with it.
    EXPECT_TRUE (store.flushPendingWrite());
    EXPECT_FALSE (store.isTimerRunning());
    EXPECT_TRUE (newDocFile().loadFileAsString().contains ("last=\"12\""));

    // Nothing armed: nothing is written.
    newDocFile().deleteFile();
    // With nothing armed the flush writes nothing and still returns true, so the deleted file
    // stays absent.
    EXPECT_TRUE (store.flushPendingWrite());
    EXPECT_FALSE (newDocFile().exists());

    // The document path taken by a folder: the write fails and says so.
    store.loadTree (DataIdentifiers::Sequences).setProperty ("last", 14, nullptr);
    store.startTimer (1000);
    // A file written inside the document's path turns that path into a folder, so the write must
    // fail.
    writeFile (newDocFile().getChildFile ("inside.txt"), "x");
    // The flush returns false and disarms; the failure is told once.
    EXPECT_FALSE (store.flushPendingWrite());
    EXPECT_FALSE (store.isTimerRunning());
    EXPECT_TRUE (pumpUntil ([&] { return notices.size() == 1; }, 2000));

    // Handed on when the second came, and failing: the flush waits for it
    // and says so too.
    store.startTimer (1000);
    // Calling timerCallback by hand does what the timer's expiry would: the write is handed on and
    // is on its way when the flush runs.
    store.timerCallback();
    EXPECT_FALSE (store.flushPendingWrite());
    EXPECT_FALSE (store.isWritePending());
    DialogManager::getInstance()->setTestResponder (nullptr);
}

namespace
{
/** Makes the document a few megabytes large, so that writing it takes a
    while and a write that is still on its way can be caught. */
void fillWithSlices (FileLess& store, int count)
{
    // count slices, each with a name, an id and an x. With 50000 the tests below check for more
    // than 3000000 bytes on disk.
    juce::ValueTree screen ("screen");
    for (int i = 0; i < count; ++i)
    {
        juce::ValueTree slice ("slice");
        slice.setProperty ("name", "LED " + juce::String (i), nullptr);
        slice.setProperty ("uniqueId", juce::int64 (1670085950000 + i), nullptr);
        slice.setProperty ("x", static_cast<double> (i) * 0.37, nullptr);
        screen.appendChild (slice, nullptr);
    }
    store.loadTree (DataIdentifiers::Screens).appendChild (screen, nullptr);
}

void edit (FileLess& store, int last)
{
    // Does what an edit does: changes last and arms the timer only when it is not armed, never
    // restarting a running one.
    store.loadTree (DataIdentifiers::Sequences).setProperty ("last", last, nullptr);
    if (! store.isTimerRunning())
        store.startTimer (1000);
}

} // namespace

TEST (DocumentStore, TheDocumentLandsBeforeThePreferencesThatNameIt)
{
    DataManager store;
    // The write of the start is flushed first, so only the writes below reach the watched folders.
    ASSERT_TRUE (store.flushPendingWrite());
    const auto savedAs = documents().getChildFile ("shows/Saved.xml");
    writeFile (savedAs, "");
    // FileLandings watches the app folder, the preferences folder and the folder of the new name,
    // and records in order the names of files landing there.
    FileLandings landings ({ appFolder(), prefFile().getParentDirectory(), savedAs.getParentDirectory() });
    ASSERT_TRUE (landings.watching);

    // A write on its way when the user saves the chase under another name:
    // the new file gets the next write, and the preferences name it only
    // once it holds the chase.
    edit (store, 3);
    // The write holding last = 3 is handed on, still aimed at the new-document file.
    store.timerCallback();
    store.documentFile = savedAs;
    edit (store, 4);
    ASSERT_TRUE (pumpUntil ([&] { return ! store.isWritePending(); }, 5000));

    // Each document lands before the preferences that name it: new document, preferences, Saved,
    // preferences.
    EXPECT_EQ (landings.names(), "NewKintraDocument.xml preferences.xml Saved.xml preferences.xml");
    EXPECT_TRUE (newDocFile().loadFileAsString().contains ("last=\"3\""));
    // The new name holds the current tree (last = 4), while the new-document file keeps the
    // earlier write (last = 3).
    EXPECT_EQ (fileBytes (savedAs), frameworkText (store.documentTree));
    EXPECT_TRUE (prefFile().loadFileAsString().contains ("fullpathname=\"" + savedAs.getFullPathName() + "\""));
}

TEST (DocumentStore, AFlushLeavesTheLatestTextOnDisk)
{
    DataManager store;
    // A document this large takes long enough to write that a write on its way can be caught.
    fillWithSlices (store, 50000);
    ASSERT_TRUE (store.flushPendingWrite());
    ASSERT_GT (newDocFile().getSize(), 3000000);

    // The expected text is made before the write is handed on: making it
    // takes long enough for the write to land meanwhile.
    struct Case { const char* name; std::function<void()> make; };
    int last = 0;
    std::string expected;
    const auto editAndExpect = [&]
    {
        edit (store, ++last);
        expected = frameworkText (store.documentTree);
    };
    // The cases run in turn on one store, so last counts up: 1; 2; 3 and 4; then 5, 6 and 7. Each
    // flush must leave exactly the text of the latest edit.
    const std::vector<Case> cases {
        { "armed", [&] { editAndExpect(); } },
        { "handed on to be written", [&] { editAndExpect(); store.timerCallback(); } },
        { "handed on, then armed again", [&] { editAndExpect(); store.timerCallback(); editAndExpect(); } },
        { "handed on three times", [&]
          {
              for (int i = 0; i < 3; ++i)
              {
                  editAndExpect();
                  store.timerCallback();
              }
          } },
    };

    for (const auto& c : cases)
    {
        c.make();

        EXPECT_TRUE (store.flushPendingWrite()) << c.name;
        EXPECT_EQ (fileBytes (newDocFile()), expected) << c.name;
        EXPECT_FALSE (store.isWritePending()) << c.name;
        // No temporary file of the writer stays after any flush.
        EXPECT_TRUE (writerTemporaryFiles (appFolder()).isEmpty()) << c.name;
    }
}

TEST (DocumentStore, GoingAwayLeavesTheLatestTextOnDisk)
{
    // The store is destroyed with a write armed, and again with one handed on.
    for (const auto handedOn : { false, true })
    {
        TemporaryHome home;
        std::string expected;
        {
            DataManager store;
            fillWithSlices (store, 50000);
            ASSERT_TRUE (store.flushPendingWrite());
            edit (store, 5);
            expected = frameworkText (store.documentTree);

            if (handedOn)
                store.timerCallback();
        }

        // In both cases the destructor leaves the latest text on disk and preferences naming the
        // document.
        EXPECT_EQ (fileBytes (newDocFile()), expected) << (handedOn ? "handed on" : "armed");
        EXPECT_TRUE (prefFile().loadFileAsString().contains (newDocFile().getFullPathName()));
        EXPECT_TRUE (writerTemporaryFiles (appFolder()).isEmpty());
    }
}

TEST (DocumentStore, NewKeepsAsideAWriteStillOnItsWay)
{
    DataManager store;
    fillWithSlices (store, 50000);
    // An edit (last = 6) is handed on and is still on its way when New runs.
    edit (store, 6);
    const auto expected = frameworkText (store.documentTree);
    store.timerCallback();
    store.createNewFile();

    const auto kept = keptFiles();
    ASSERT_EQ (kept.size(), 1);
    // The kept file holds the whole text of that write.
    EXPECT_EQ (fileBytes (kept[0]), expected);
    EXPECT_TRUE (store.flushPendingWrite());
    // After the flush the new-document file is still empty, so the handed-on write did not land
    // over the new document.
    EXPECT_EQ (newDocFile().getSize(), 0) << "the earlier document came back in the new one's place";
}

TEST (DocumentStore, AFailedWriteIsReportedOnceAndTriedAgainAtTheNextChange)
{
    struct Case
    {
        const char* name;
        std::function<bool()> breakIt, mendIt;
        std::function<juce::File()> named;
    };

    // Two ways to make writes in the app folder fail. named() gives the file the first notice must
    // name, the preferences in both cases.
    const std::vector<Case> cases {
        { "read-only Documents folder",
          [] { return documents().createDirectory() && setImmutable (documents(), true); },
          [] { return setImmutable (documents(), false); },
          [] { return prefFile(); } },
        { "a file in place of the app folder",
          [] { writeFile (appFolder(), "not a folder"); return appFolder().existsAsFile(); },
          [] { return appFolder().deleteFile(); },
          [] { return prefFile(); } },
    };

    for (const auto& c : cases)
    {
        TemporaryHome home;
        juce::StringArray notices;
        DialogManager::getInstance()->setTestResponder ([&] (auto& title, auto& message, auto& buttons)
        {
            notices.add (title + "|" + message + "|" + buttons.joinIntoString (","));
            return 0;
        });

        // When the condition cannot be made here, the case is reported and skipped instead of
        // failing.
        if (! c.breakIt())
        {
            std::cout << "skipped: " << c.name << " (cannot be made here)\n";
            continue;
        }

        {
            DataManager store;
            ASSERT_TRUE (pumpUntil ([&] { return ! notices.isEmpty(); }, 3000)) << c.name << ": nothing said";
            EXPECT_TRUE (notices[0].startsWith ("Oh no! Save error...|")) << notices[0];
            EXPECT_TRUE (notices[0].contains (c.named().getFullPathName())) << c.name << ": " << notices[0];
            // The buttons are joined with commas, so "|Ok" at the end means Ok is the only button.
            EXPECT_TRUE (notices[0].endsWith ("|Ok"));

            // The armed write of the new document fails too: that is told on
            // its own (the chase first). The next change fails again, and
            // the user has been told about both files, once.
            ASSERT_TRUE (pumpUntil ([&] { return notices.size() == 2; }, 3000)) << c.name << ": the chase's failure untold";
            EXPECT_TRUE (notices[1].contains (newDocFile().getFullPathName())) << c.name << ": " << notices[1];
            // The second notice names the new document before the preferences.
            EXPECT_LT (notices[1].indexOf (newDocFile().getFullPathName()), notices[1].indexOf (prefFile().getFullPathName()));
            store.loadTree (DataIdentifiers::Sequences).setProperty ("last", 7, nullptr);
            if (! store.isTimerRunning())
                store.startTimer (1000);
            pumpFor (2500);
            // The failing change brings no third notice within 2500 ms.
            EXPECT_EQ (notices.size(), 2) << c.name;
            // Nothing was written under the new-document name while broken.
            EXPECT_FALSE (newDocFile().existsAsFile() && newDocFile().getSize() > 0);
            EXPECT_EQ (static_cast<int> (store.loadTree (DataIdentifiers::Sequences).getProperty ("last")), 7) << "kept in memory";

            // Mended: the next change is written, document and preferences.
            ASSERT_TRUE (c.mendIt()) << c.name;
            store.loadTree (DataIdentifiers::Sequences).setProperty ("last", 8, nullptr);
            store.startTimer (1000);
            ASSERT_TRUE (pumpUntil ([&] { return ! store.isWritePending(); }, 3000)) << c.name;
            EXPECT_TRUE (newDocFile().loadFileAsString().contains ("last=\"8\"")) << c.name;
            EXPECT_TRUE (prefFile().loadFileAsString().contains (newDocFile().getFullPathName()));

            // A later failure is a new one: told again.
            newDocFile().deleteFile();
            // The file is deleted and a folder made in its place, so the next write fails anew.
            writeFile (newDocFile().getChildFile ("inside.txt"), "x");
            store.loadTree (DataIdentifiers::Sequences).setProperty ("last", 9, nullptr);
            store.startTimer (1000);
            ASSERT_TRUE (pumpUntil ([&] { return notices.size() == 3; }, 3000)) << c.name;
            EXPECT_TRUE (notices[2].contains (newDocFile().getFullPathName()));
            // The folder is removed before the responder goes.
            newDocFile().deleteRecursively();
        }

        DialogManager::getInstance()->setTestResponder (nullptr);
    }
}

TEST (DocumentStore, EveryFileThatFailsIsNamedTheDocumentFirst)
{
    // A read-only app folder holding an earlier chase: the preferences fail
    // at once, the chase itself at its first write. Both are told.
    const auto show = appFolder().getChildFile ("Show.xml");
    writeFile (show, chaseWithVersion ("3.2.0"));
    writePrefsNaming (show);

    juce::StringArray notices;
    DialogManager::getInstance()->setTestResponder ([&] (auto&, auto& message, auto&) { notices.add (message); return 0; });
    // The guard makes both folders writable again and removes the responder, also after a skip or
    // a failed ASSERT.
    const juce::ScopeGuard mend { [&]
    {
        setImmutable (prefFile().getParentDirectory(), false);
        setImmutable (appFolder(), false);
        DialogManager::getInstance()->setTestResponder (nullptr);
    } };

    // The app folder holding Show.xml and the preferences folder are both made read-only.
    if (! setImmutable (appFolder(), true) || ! setImmutable (prefFile().getParentDirectory(), true))
        GTEST_SKIP() << "folders cannot be made read-only here";

    DataManager store;
    // Show.xml still opens although its folder cannot be written.
    ASSERT_EQ (store.documentFile, show);
    ASSERT_TRUE (pumpUntil ([&] { return notices.size() == 1; }, 3000));
    // The first notice, about the preferences, comes at start.
    EXPECT_TRUE (notices[0].contains (prefFile().getFullPathName())) << notices[0];

    store.loadTree (DataIdentifiers::Sequences).setProperty ("last", 7, nullptr);
    store.startTimer (1000);
    ASSERT_TRUE (pumpUntil ([&] { return notices.size() == 2; }, 3000)) << "the chase's own failure is never told";
    const auto& second = notices[1];
    EXPECT_TRUE (second.contains (show.getFullPathName())) << second;
    EXPECT_TRUE (second.contains (prefFile().getFullPathName())) << second;
    // The chase is named before the preferences in the second notice.
    EXPECT_LT (second.indexOf (show.getFullPathName()), second.indexOf (prefFile().getFullPathName())) << "the chase first";

    // Both told: further failing changes bring no more dialogs.
    store.loadTree (DataIdentifiers::Sequences).setProperty ("last", 8, nullptr);
    store.startTimer (1000);
    pumpFor (2000);
    EXPECT_EQ (notices.size(), 2);
    // Show.xml is unchanged on disk after the failed writes.
    EXPECT_EQ (show.loadFileAsString(), chaseWithVersion ("3.2.0"));

    // Mended, the next change is written; a failure after that is told again.
    setImmutable (prefFile().getParentDirectory(), false);
    setImmutable (appFolder(), false);
    store.loadTree (DataIdentifiers::Sequences).setProperty ("last", 9, nullptr);
    store.startTimer (1000);
    ASSERT_TRUE (pumpUntil ([&] { return show.loadFileAsString().contains ("last=\"9\""); }, 3000));
    // Only the app folder is made read-only again; the preferences folder stays writable.
    ASSERT_TRUE (setImmutable (appFolder(), true));
    store.loadTree (DataIdentifiers::Sequences).setProperty ("last", 10, nullptr);
    store.startTimer (1000);
    ASSERT_TRUE (pumpUntil ([&] { return notices.size() == 3; }, 3000));
    EXPECT_TRUE (notices[2].contains (show.getFullPathName())) << notices[2];
    EXPECT_FALSE (notices[2].contains (prefFile().getFullPathName())) << "the preferences were written";
}

TEST (DocumentStore, ANewDocumentFileThatCanBeNeitherOpenedNorMovedIsLeftAsItIs)
{
    // The chase named is gone, the new-document file holds what we cannot
    // open, and its folder is read-only, so it cannot be moved aside: the
    // write armed at start would replace it once the folder is writable again.
    const juce::String contents[] = {
        "<?xml version=\"1.0\"?>\r\n<notes owner=\"someone else\">\r\n  keep me\r\n</notes>\r\n",
        "<Kintra version=\"2.0.0\"><sequences last=\"40\"/></Kintra>",
    };

    for (const auto& content : contents)
    {
        TemporaryHome home;
        writeFile (newDocFile(), content);
        const auto gone = documents().getChildFile ("gone.xml");
        writePrefsNaming (gone);
        const auto bytes = fileBytes (newDocFile());
        // The free name the store is expected to take instead of the blocked file.
        const auto freeName = appFolder().getChildFile ("NewKintraDocument (2).xml");

        juce::StringArray notices;
        DialogManager::getInstance()->setTestResponder ([&] (auto& title, auto& message, auto&)
        {
            notices.add (title + "|" + message);
            return 0;
        });
        // The guard makes the folder writable again and removes the responder, also after a skip
        // or a failed ASSERT.
        const juce::ScopeGuard mend { [] { setImmutable (appFolder(), false); DialogManager::getInstance()->setTestResponder (nullptr); } };

        if (! setImmutable (appFolder(), true))
            GTEST_SKIP() << "folders cannot be made read-only here";

        {
            DataManager store;
            // The store takes the free name, and the preferences, in their own writable subfolder,
            // name it at once.
            EXPECT_EQ (store.documentFile, freeName) << content;
            EXPECT_TRUE (prefFile().loadFileAsString().contains ("fullpathname=\"" + freeName.getFullPathName() + "\""));
            edit (store, 7);

            // Told which chase could not be opened, which file was left as it
            // is, and which one is used instead.
            ASSERT_TRUE (pumpUntil ([&] { return ! notices.isEmpty(); }, 3000));
            const auto& told = notices[0];
            EXPECT_TRUE (told.startsWith ("Oh no! Load error...|")) << told;
            const auto namedAt = told.indexOf (gone.getFullPathName());
            const auto usedAt = told.indexOf (freeName.getFullPathName());
            // leftAt finds the new-document path followed by a line break.
            const auto leftAt = told.indexOf (newDocFile().getFullPathName() + "\n");
            EXPECT_TRUE (0 <= namedAt && namedAt < usedAt && usedAt < leftAt) << told;
            // The message ends with the file that was left alone.
            EXPECT_TRUE (told.endsWith ("I left it as it is.")) << told;

            ASSERT_TRUE (setImmutable (appFolder(), false));
            // Once the folder is writable the flush writes the edit (last = 7) to the free name.
            EXPECT_TRUE (store.flushPendingWrite());
        }

        // The file that could not be opened keeps its bytes, and nothing was kept aside.
        EXPECT_EQ (fileBytes (newDocFile()), bytes) << "the unopened file was changed";
        EXPECT_TRUE (keptFiles().isEmpty());
        EXPECT_TRUE (freeName.loadFileAsString().contains ("last=\"7\"")) << content;
        EXPECT_TRUE (prefFile().loadFileAsString().contains ("fullpathname=\"" + freeName.getFullPathName() + "\""));

        // The next start opens the chase where it was written, without a word.
        const auto toldBefore = notices.size();
        // The next start opens the free name with last 7 and tells nothing.
        DataManager next;
        EXPECT_EQ (next.documentFile, freeName);
        EXPECT_EQ (static_cast<int> (next.loadTree (DataIdentifiers::Sequences).getProperty ("last")), 7);
        pumpFor (300);
        EXPECT_EQ (notices.size(), toldBefore);
        EXPECT_EQ (fileBytes (newDocFile()), bytes);
    }
}

TEST (DocumentStore, AnEditThatCouldNotBeWrittenIsWrittenByTheNextFlushOrWhenTheStoreGoes)
{
    struct Case
    {
        const char* name;
        std::function<bool()> breakIt, mendIt;
    };

    // Two ways to make the write of the document fail, each with its own mend.
    const std::vector<Case> cases {
        { "read-only app folder",
          [] { return setImmutable (appFolder(), true); },
          [] { return setImmutable (appFolder(), false); } },
        { "a folder in the document's place",
          [] { return newDocFile().deleteFile() && newDocFile().getChildFile ("inside.txt").create().wasOk(); },
          [] { return newDocFile().deleteRecursively(); } },
    };

    for (const auto& c : cases)
    {
        // Each case is ended twice: by a flush after mending, or by destroying the store.
        for (const auto flushed : { true, false })
        {
            TemporaryHome home;
            juce::StringArray notices;
            DialogManager::getInstance()->setTestResponder ([&] (auto&, auto& message, auto&) { notices.add (message); return 0; });
            // The guard mends and removes the responder, also after a failed ASSERT.
            const juce::ScopeGuard mend { [&] { c.mendIt(); DialogManager::getInstance()->setTestResponder (nullptr); } };
            const auto what = juce::String (c.name) + (flushed ? ", flushed" : ", store gone");

            {
                auto store = std::make_unique<DataManager>();
                // The write of the start is flushed before breaking, so the only write to fail is
                // that of the edit below.
                ASSERT_TRUE (store->flushPendingWrite());

                if (! c.breakIt())
                {
                    std::cout << "skipped: " << c.name << " (cannot be made here)\n";
                    // break leaves the inner loop, so this case is skipped for both endings.
                    break;
                }

                // The delayed write fails and says so; nothing is armed after it.
                edit (*store, 7);
                ASSERT_TRUE (pumpUntil ([&] { return ! notices.isEmpty(); }, 3000)) << what;
                // After the failure the document counts as unsaved and the timer is not running
                // again.
                EXPECT_TRUE (store->isDocumentUnsaved()) << what;
                EXPECT_FALSE (store->isTimerRunning()) << what;

                // Still failing: a flush tries again and says it failed.
                EXPECT_FALSE (store->flushPendingWrite()) << what;
                EXPECT_TRUE (store->isDocumentUnsaved()) << what;

                ASSERT_TRUE (c.mendIt()) << what;

                // Without the flush, the store's destructor must write the edit after the mend.
                if (flushed)
                {
                    EXPECT_TRUE (store->flushPendingWrite()) << what;
                    EXPECT_FALSE (store->isDocumentUnsaved()) << what;
                }
            }

            // Both endings must leave the edit (last = 7) on disk and no temporary file of the
            // writer.
            EXPECT_TRUE (newDocFile().loadFileAsString().contains ("last=\"7\"")) << what;
            EXPECT_TRUE (writerTemporaryFiles (appFolder()).isEmpty()) << what;
        }
    }
}

//==============================================================================
namespace
{
/** What is put under a name, for a table of what the cleanup at start meets. */
enum class Made
{
    // The text as a plain file.
    text,
    nulLed,             // NUL bytes before the text, as a power cut can leave a file
    linkToMine,         // a symbolic link to the user's file linked.xml
    secondNameOfMine,   // a hard link: another name of the user's file mine.xml
    pipe,
    folder,
    lockedElsewhere,    // the text, held open and locked by another process
    ownedByAnother      // the text, owned by another user
};

// The user's files that links point at; their bytes are checked after the start.
juce::File minesFile() { return documents().getChildFile ("mine.xml"); }
juce::File linkedFile() { return documents().getChildFile ("linked.xml"); }

/** Makes it; false when it cannot be made here. */
bool make (const juce::File& file, Made how, const juce::String& text, std::vector<std::unique_ptr<LockingProcess>>& lockers)
{
    // The folder is made first, so every kind can be made under its name.
    file.getParentDirectory().createDirectory();
    const auto* path = file.getFullPathName().toRawUTF8();

    switch (how)
    {
        case Made::text:
            writeFile (file, text);
            return file.existsAsFile();
        case Made::nulLed:
        {
            // A zeroed block of 16 bytes, with the text appended after it.
            juce::MemoryBlock bytes (16, true);
            bytes.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
            return file.replaceWithData (bytes.getData(), bytes.getSize());
        }
        case Made::linkToMine:
            // Makes the name a symbolic link to linked.xml.
            return ::symlink (linkedFile().getFullPathName().toRawUTF8(), path) == 0;
        case Made::secondNameOfMine:
            // Makes the name a second hard link to mine.xml.
            return ::link (minesFile().getFullPathName().toRawUTF8(), path) == 0;
        case Made::pipe:
            return ::mkfifo (path, 0600) == 0;
        case Made::folder:
            return file.createDirectory().wasOk();
        case Made::lockedElsewhere:
            writeFile (file, text);
            lockers.push_back (std::make_unique<LockingProcess> (file));
            // Succeeds only when the other process reports that it holds the lock.
            return lockers.back()->locked;
        case Made::ownedByAnother:
            writeFile (file, text);
            // Changing the owner needs privilege; without it the case reports false and is
            // skipped.
            return ::chown (path, 65534, 65534) == 0;
    }

    // Reached only by a value outside the enumeration.
    return false;
}

/** Whether something is there under the name (a dangling link too). */
bool isThere (const juce::File& file)
{
    struct stat info {};
    // lstat does not follow links, so a dangling link counts as there.
    return ::lstat (file.getFullPathName().toRawUTF8(), &info) == 0;
}
} // namespace

TEST (DocumentStore, AtStartOnlyLeftoversOfOurOwnEndedWritesAreRemoved)
{
    const auto show = documents().getChildFile ("shows/Show.xml");
    const auto chase = chaseWithVersion ("3.2.0");
    writeFile (show, chase);
    writePrefsNaming (show);
    writeFile (newDocFile(), chase);
    writeFile (minesFile(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<notes>mine</notes>\r\n");
    writeFile (linkedFile(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<notes>linked</notes>\r\n");

    const juce::String cutShort = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Kintra version=\"3.2.0\">\r\n  <scr";
    const juce::String notes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<notes>keep</notes>\r\n";
    struct Case { const char* what; juce::File file; Made how; juce::String text; bool removed; };
    // Names as the framework names its temporary files are kept whatever they hold. Names from
    // writerTemporaryFile beside a document, the preferences or a former document in the same
    // folder are removed. The same names are kept when they are links, hard links, pipes, folders,
    // locked, owned by another user or in another folder, and near-miss names are kept too.
    const std::vector<Case> cases {
        // Named as the framework names its temporary files: that may be the
        // user's own, whatever it holds.
        { "a copy of the chase the user keeps", show.getSiblingFile ("Show_temp2.xml"), Made::text, chase, false },
        { "a copy of the new document", newDocFile().getSiblingFile ("NewKintraDocument_temp1.xml"), Made::text, chase, false },
        { "notes of the user", show.getSiblingFile ("Show_tempbeef.xml"), Made::text, notes, false },
        { "a link", show.getSiblingFile ("Show_tempcafe.xml"), Made::linkToMine, {}, false },
        { "NUL bytes first", show.getSiblingFile ("Show_temp0.xml"), Made::nulLed, cutShort, false },
        { "written by another process", show.getSiblingFile ("Show_tempabc123.xml"), Made::lockedElsewhere, cutShort, false },
        { "the start of a chase", show.getSiblingFile ("Show_temp1a2b3c4d.xml"), Made::text, cutShort, false },
        { "empty", show.getSiblingFile ("Show_temp7.xml"), Made::text, {}, false },
        { "beside the preferences", prefFile().getSiblingFile ("preferences_temp3c.xml"), Made::text, notes, false },

        // Our writer's own names, of writes that have ended: removed whatever
        // they hold (a write killed just before its rename holds all of it).
        { "ours, cut short", writerTemporaryFile (show), Made::text, cutShort, true },
        { "ours, whole", writerTemporaryFile (show, "fedcba9876543210"), Made::text, chase, true },
        { "ours, NUL bytes first", writerTemporaryFile (show, "00000000000000ff"), Made::nulLed, cutShort, true },
        { "ours, empty", writerTemporaryFile (show, "ffffffffffffffff"), Made::text, {}, true },
        { "ours, beside the new document", writerTemporaryFile (newDocFile()), Made::text, cutShort, true },
        { "ours, beside the preferences", writerTemporaryFile (prefFile()), Made::text, notes, true },
        { "ours, of a former document", writerTemporaryFile (show.getSiblingFile ("Gone.xml")), Made::text, cutShort, true },

        // Our names, but not a file our write left.
        { "our name, being written by another process", writerTemporaryFile (show, "1111111111111111"), Made::lockedElsewhere, cutShort, false },
        { "our name, a link", writerTemporaryFile (show, "2222222222222222"), Made::linkToMine, {}, false },
        { "our name, another name of the user's file", writerTemporaryFile (show, "3333333333333333"), Made::secondNameOfMine, {}, false },
        { "our name, a pipe", writerTemporaryFile (show, "4444444444444444"), Made::pipe, {}, false },
        { "our name, a folder", writerTemporaryFile (show, "5555555555555555"), Made::folder, {}, false },
        { "our name, another user's", writerTemporaryFile (show, "6666666666666666"), Made::ownedByAnother, cutShort, false },
        { "our name, in another folder", writerTemporaryFile (documents().getChildFile ("elsewhere/Show.xml")), Made::text, cutShort, false },

        // Near our names.
        { "capital digits", writerTemporaryFile (show, "0123456789ABCDEF"), Made::text, cutShort, false },
        { "15 digits", writerTemporaryFile (show, "0123456789abcde"), Made::text, cutShort, false },
        { "17 digits", writerTemporaryFile (show, "0123456789abcdef0"), Made::text, cutShort, false },
        { "not hidden", show.getSiblingFile ("Show.xml.kintra-write-0123456789abcdef.tmp"), Made::text, cutShort, false },
        { "another ending", show.getSiblingFile (".Show.xml.kintra-write-0123456789abcdef.xml"), Made::text, cutShort, false },
        { "another marker", show.getSiblingFile (".Show.xml.kintra-save-0123456789abcdef.tmp"), Made::text, cutShort, false },
        { "no name before the marker", show.getSiblingFile ("..kintra-write-0123456789abcdef.tmp"), Made::text, cutShort, false },
    };

    // The lock processes stay alive through the start, so their locks are held while the store
    // cleans up.
    std::vector<std::unique_ptr<LockingProcess>> lockers;
    std::vector<bool> made;

    for (const auto& c : cases)
    {
        // A case that cannot be made here is marked and left out of the checks.
        made.push_back (make (c.file, c.how, c.text, lockers));
        if (! made.back())
            std::cout << "skipped: " << c.what << " (cannot be made here)\n";
    }

    const auto minesBytes = fileBytes (minesFile());
    const auto linkedBytes = fileBytes (linkedFile());

    {
        // The cleanup runs during construction; the store is gone before the checks.
        DataManager store;
        ASSERT_EQ (store.documentFile, show);
    }

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];

        if (! made[i])
            continue;

        EXPECT_EQ (! isThere (c.file), c.removed) << c.what;

        // Contents are compared only for plain files with text; links, pipes and folders are
        // checked by presence alone.
        if (! c.removed && (c.how == Made::text || c.how == Made::lockedElsewhere || c.how == Made::ownedByAnother))
        {
            EXPECT_EQ (c.file.loadFileAsString(), c.text) << c.what;
        }
    }

    // The targets of the links keep their bytes, so no removal reached through a link.
    EXPECT_EQ (fileBytes (minesFile()), minesBytes);
    EXPECT_EQ (fileBytes (linkedFile()), linkedBytes);
    EXPECT_EQ (show.loadFileAsString(), chase);
}

namespace
{
// Pass the child its target file and number of writes.
const char* const writeTargetVariable = "KINTRA_TEST_WRITE_TARGET";
const char* const writeCountVariable = "KINTRA_TEST_WRITE_COUNT";

// Runs this same test executable with a filter selecting one DocumentStoreChild test.
juce::StringArray childRunning (const char* test)
{
    return { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
             juce::String ("--gtest_filter=DocumentStoreChild.") + test };
}
} // namespace

// Run by the tests below in a process of their own: writes a large document
// to the named target as the delayed write does, the given number of times
// (each must land), or for ever until it is killed.
TEST (DocumentStoreChild, WritesALargeDocument)
{
    const auto* target = std::getenv (writeTargetVariable);

    // Without the variable this test only skips, so normal runs pass over it.
    if (target == nullptr)
        GTEST_SKIP() << "only run as the child of another test";

    juce::ValueTree document ("Kintra");
    document.setProperty ("version", "3.2.0", nullptr);
    juce::ValueTree screens ("screens");
    // 300000 slices make the text well over the 1000000 bytes the parent waits for.
    for (int i = 0; i < 300000; ++i)
    {
        juce::ValueTree slice ("slice");
        slice.setProperty ("name", "LED " + juce::String (i), nullptr);
        slice.setProperty ("uniqueId", juce::int64 (1670085950000 + i), nullptr);
        slice.setProperty ("x", static_cast<double> (i) * 0.37, nullptr);
        screens.appendChild (slice, nullptr);
    }
    document.appendChild (screens, nullptr);
    // The text is made once, and every round writes the same bytes.
    DocumentText text (document);
    const auto bytes = text.getText();
    const auto* count = std::getenv (writeCountVariable);

    // Without a count it writes until killed; with one, each of that many writes must succeed.
    for (int written = 0; count == nullptr || written < std::atoi (count); ++written)
        ASSERT_TRUE (FileLess::writeThroughTemporaryFile (bytes, juce::File (target))) << "write " << written;
}

TEST (DocumentStore, LeftoversOfAWriteKilledMidwayAreRemovedAtTheNextStart)
{
    writeFile (newDocFile(), chaseWithVersion ("3.2.0"));
    writePrefsNaming (newDocFile());
    const auto leftovers = [] { return writerTemporaryFiles (appFolder()); };

    ScopedEnvironment environment;
    environment.set (writeTargetVariable, newDocFile().getFullPathName());
    juce::Random random;

    // Killed (SIGKILL) at a random moment once it has written the document
    // a first time; a kill between two writes leaves nothing, so a few tries.
    for (int attempt = 0; attempt < 8 && leftovers().isEmpty(); ++attempt)
    {
        juce::ChildProcess child;
        ASSERT_TRUE (child.start (childRunning ("WritesALargeDocument"), 0));
        // Waits until the document has passed 1000000 bytes, so a first write has landed.
        ASSERT_TRUE (pumpUntil ([] { return newDocFile().getSize() > 1000000; }, 20000)) << "the child never wrote";
        // Sleeps 0 to 59 ms, so the kill falls at a different moment of a later write.
        juce::Thread::sleep (random.nextInt (60));
        ASSERT_TRUE (child.kill());
        // Waits for the killed child to end before looking for leftovers.
        child.waitForProcessToFinish (5000);
    }

    ASSERT_FALSE (leftovers().isEmpty()) << "no write was cut short";

    // Named as the writer's own, hidden, and not offered as a chase.
    const auto name = leftovers()[0].getFileName();
    const juce::String start (".NewKintraDocument.xml.kintra-write-");
    // The name is the start, 16 characters, then ".tmp" (4 characters).
    EXPECT_TRUE (name.startsWith (start) && name.endsWith (".tmp") && name.length() == start.length() + 16 + 4) << name;

    // The document itself was never touched half-way: it opens whole.
    DataManager store;
    EXPECT_EQ (store.documentFile, newDocFile());
    // All 300000 slices are there, so the kill never left the document half-written.
    EXPECT_EQ (store.loadTree (DataIdentifiers::Screens).getNumChildren(), 300000);
    // The store's start removed the leftover.
    EXPECT_TRUE (leftovers().isEmpty()) << leftovers()[0].getFullPathName();
}

TEST (DocumentStore, AFileSystemThatCannotLockFilesStillTakesTheChase)
{
    // An NFS mount whose lock service is out of reach: every flock fails.
    const auto target = documents().getChildFile ("mounted/show.xml");
    writeFile (target, chaseWithVersion ("3.2.0"));

    ScopedEnvironment environment;
    environment.set (writeTargetVariable, target.getFullPathName());
    environment.set (writeCountVariable, "3");
    // The preloaded library makes every flock fail in the child.
    environment.set ("LD_PRELOAD", KINTRA_NO_FILE_LOCKS_PATH);
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (childRunning ("WritesALargeDocument"), juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = child.readAllProcessOutput();

    // All three writes must succeed without locks.
    EXPECT_EQ (child.getExitCode(), 0u) << "a write failed:\n" << output;
    EXPECT_GT (target.getSize(), 1000000) << "the chase was not written";
    // No temporary file of the writer stays beside the chase.
    EXPECT_TRUE (writerTemporaryFiles (target.getParentDirectory()).isEmpty()) << "files were left beside it";
}

TEST (DocumentStore, AStartLeavesTheWriteOfAnotherInstanceInTheSameFolderAlone)
{
    // Two instances with their own home folders, whose chases lie in one
    // folder: one starts again and again while the other writes its chase.
    const auto shared = documents().getChildFile ("shared");
    const auto theirs = shared.getChildFile ("theirs.xml");
    const auto mine = shared.getChildFile ("mine.xml");
    writeFile (theirs, chaseWithVersion ("3.2.0"));
    writeFile (mine, chaseWithVersion ("3.2.0"));

    ScopedEnvironment environment;
    environment.set (writeTargetVariable, theirs.getFullPathName());
    // The other instance writes its chase twelve times, then ends.
    environment.set (writeCountVariable, "12");
    juce::ChildProcess other;
    ASSERT_TRUE (other.start (childRunning ("WritesALargeDocument"), juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));

    int startsDuringTheirWrite = 0;

    while (other.isRunning())
    {
        // Sampled before a start and again after it; only starts with a temporary file seen both
        // times are counted.
        const auto writing = ! writerTemporaryFiles (shared).isEmpty();
        {
            // Each start runs in a home of its own whose preferences name mine.xml in the shared
            // folder.
            TemporaryHome ownHome;
            writePrefsNaming (mine);
            DataManager store;
            EXPECT_EQ (store.documentFile, mine);
        }

        if (writing && ! writerTemporaryFiles (shared).isEmpty())
            ++startsDuringTheirWrite;
    }

    const auto output = other.readAllProcessOutput();
    EXPECT_EQ (other.getExitCode(), 0u) << "a write of the other instance failed:\n" << output;
    EXPECT_GT (startsDuringTheirWrite, 0) << "no start while the other instance wrote";
    // Every write of the other instance landed and none of its temporary files stays.
    EXPECT_TRUE (writerTemporaryFiles (shared).isEmpty());
}

namespace
{
// Tells the child which home folder to use.
const char* const unprivilegedHomeVariable = "KINTRA_TEST_UNPRIVILEGED_HOME";
// The user and group the child is run as.
constexpr uid_t nobody = 65534;
} // namespace

// Run by the test below as an unprivileged user, in the home folder it was
// given: the store starts there, takes an edit and writes it.
TEST (DocumentStoreChild, StartsEditsAndWritesInTheHomeGiven)
{
    const auto* givenHome = std::getenv (unprivilegedHomeVariable);

    // Without the variable this test only skips, so normal runs pass over it.
    if (givenHome == nullptr)
        GTEST_SKIP() << "only run as the child of another test";

    ScopedEnvironment environment;
    // HOME points at the given folder, where the parent laid out Documents/Kintra.
    environment.set ("HOME", givenHome);

    DataManager store;
    store.loadTree (DataIdentifiers::Sequences).setProperty (DataIdentifiers::Count, 20, nullptr);
    store.startTimer (1000);
    // The edit is written at once, and the flush must report success for the child to exit with 0.
    EXPECT_TRUE (store.flushPendingWrite());
}

TEST (DocumentStore, ANewDocumentFileTheUserCannotReadIsKeptNotReplaced)
{
    // Only root can start a process as another user and make a file that user cannot read.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run the store as another user";

    // Prefixes a command with setpriv, switching the real and effective user and group to nobody
    // and dropping all supplementary groups.
    const auto asNobody = [] (const juce::StringArray& args)
    {
        juce::StringArray command { "setpriv", "--reuid=" + juce::String ((int) nobody),
                                    "--regid=" + juce::String ((int) nobody), "--clear-groups" };
        command.addArray (args);
        return command;
    };

    // The build may lie in a folder only its owner can enter.
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    juce::ChildProcess probe;

    // A probe run as nobody checks that it can execute this binary; if not, the test is skipped.
    if (! probe.start (asNobody ({ "test", "-x", self }), 0) || ! probe.waitForProcessToFinish (10000) || probe.getExitCode() != 0)
        GTEST_SKIP() << "another user cannot run " << self;

    // A home of an unprivileged user whose new-document file holds something
    // that user may not read (root's file, no permissions), and preferences
    // naming a chase that is not there: the start falls back to that file.
    const auto home = juce::File ("/tmp").getNonexistentChildFile ("kintra-unprivileged-home", {}, false);
    const juce::ScopeGuard removeHome { [&home] { home.deleteRecursively(); } };
    const auto app = home.getChildFile ("Documents/Kintra");
    ASSERT_TRUE (app.getChildFile ("preferences").createDirectory());

    const juce::String theirs ("<notes>not a chase, and not ours to read</notes>\n");
    const auto newDoc = app.getChildFile ("NewKintraDocument.xml");
    writeFile (newDoc, theirs);
    writeFile (app.getChildFile ("preferences/preferences.xml"),
               "<preferences><lastusedfile fullpathname=\"" + home.getChildFile ("Documents/gone.xml").getFullPathName()
                   + "\"/><app version=\"3.2.0.d\"/></preferences>");

    // The folders and the preferences belong to nobody, so the child can create and rename there,
    // while the new-document file keeps root as its owner.
    for (const auto& folder : { home, home.getChildFile ("Documents"), app, app.getChildFile ("preferences") })
        ASSERT_EQ (::chown (folder.getFullPathName().toRawUTF8(), nobody, nobody), 0);
    ASSERT_EQ (::chown (app.getChildFile ("preferences/preferences.xml").getFullPathName().toRawUTF8(), nobody, nobody), 0);
    // Mode 0 leaves nobody unable to read the new-document file.
    ASSERT_EQ (::chmod (newDoc.getFullPathName().toRawUTF8(), 0), 0);

    ScopedEnvironment environment;
    environment.set (unprivilegedHomeVariable, home.getFullPathName());
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (asNobody (childRunning ("StartsEditsAndWritesInTheHomeGiven")),
                              juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr));
    const auto output = child.readAllProcessOutput();
    EXPECT_EQ (child.getExitCode(), 0u) << output;

    // What the user could not read is still there, byte for byte; the chase
    // went to the new-document file.
    juce::StringArray holdingTheirs;
    // Every XML file directly in the app folder is checked for the unreadable content.
    for (const auto& file : app.findChildFiles (juce::File::findFiles, false, "*.xml"))
        if (file.loadFileAsString() == theirs)
            holdingTheirs.add (file.getFileName());

    // Exactly one file still holds that content, and the new-document name now holds a chase.
    EXPECT_EQ (holdingTheirs.size(), 1) << "their file was replaced:\n" << output;
    EXPECT_TRUE (newDoc.loadFileAsString().contains ("<Kintra")) << newDoc.loadFileAsString();
}
