/*
 * Checks that AtomicFileWriter::replace either lands the full bytes at the target or returns false
 * with no file there, for six targets: an existing file, a new one, a 255-character name, a name
 * in non-Latin scripts, a name already held by a folder, and a path whose folder does not exist.
 * For each case an inotify watch on the folder (FileLandings with IN_CREATE) records every name
 * created during the call. Anything made along the way must be the target itself or a name
 * isTemporaryName accepts, and no temporary file of the writer may remain afterwards.
 */
#include <gtest/gtest.h>

#include "FileLandings.h"
#include "TestSupport.h"
#include "toolkit/AtomicFileWriter.h"

#include <functional>

using namespace kintra::test;

TEST (AtomicFileWriter, ReplacesTheTargetWholeOrLeavesItAsItWas)
{
    const auto folder = documents().getChildFile ("chases");
    ASSERT_TRUE (folder.createDirectory());
    // The bytes are compared whole after the write, so the CRLF line endings must come through
    // unchanged.
    const std::string bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Kintra version=\"3.2.0\"/>\r\n";

    // before prepares the folder for one case, and written is the result replace must return for
    // it.
    struct Case
    {
        const char* what;
        juce::File target;
        std::function<void()> before;
        bool written;
    };

    const std::vector<Case> cases {
        { "a file there before", folder.getChildFile ("show.xml"), [&] { writeFile (folder.getChildFile ("show.xml"), "old"); }, true },
        { "a new file", folder.getChildFile ("new.xml"), [] {}, true },
        { "a name as long as names get", folder.getChildFile (juce::String::repeatedString ("x", 251) + ".xml"), [] {}, true },
        { "a name in other scripts", folder.getChildFile (juce::CharPointer_UTF8 ("\xd0\xa8\xd0\xbe\xd1\x83_\xe8\xa1\xa8\xe6\xbc\x94.xml")), [] {}, true },
        { "a folder in its place", folder.getChildFile ("taken.xml"), [&] { writeFile (folder.getChildFile ("taken.xml/inside.txt"), "x"); }, false },
        { "no folder to put it in", folder.getChildFile ("missing/show.xml"), [] {}, false },
    };

    for (const auto& c : cases)
    {
        // The setup runs before the watch is made, so its own writes are not recorded as landings
        // of the writer.
        c.before();
        FileLandings created ({ folder }, IN_CREATE);
        ASSERT_TRUE (created.watching);

        EXPECT_EQ (AtomicFileWriter::replace (c.target, bytes.data(), bytes.size()), c.written) << c.what;

        if (c.written)
            EXPECT_EQ (fileBytes (c.target), bytes) << c.what;
        else
            EXPECT_FALSE (c.target.existsAsFile()) << c.what;

        // Whatever was made on the way was named as a leftover of ours would
        // be, and is gone again.
        const auto names = juce::StringArray::fromTokens (created.names(), " ", {});
        // A target outside the watched folder, as in the missing-folder case, must leave nothing
        // created there. A target inside it must show at least one creation, even when the write
        // fails, as with the folder named taken.xml.
        EXPECT_EQ (names.isEmpty(), c.target.getParentDirectory() != folder) << c.what;

        for (const auto& name : names)
            EXPECT_TRUE (name == c.target.getFileName() || AtomicFileWriter::isTemporaryName (name)) << c.what << ": " << name;

        EXPECT_TRUE (writerTemporaryFiles (folder).isEmpty()) << c.what;
    }

    // The failed replace over a folder must have left that folder and its content in place.
    EXPECT_TRUE (folder.getChildFile ("taken.xml/inside.txt").existsAsFile());
}
