/*
 * Checks Trash against the freedesktop home-trash layout, where a moved item lands in files/ and
 * gets a matching .trashinfo in info/ recording its escaped original Path and a DeletionDate. The
 * fixture unsets XDG_DATA_HOME, so each test starts from the default homeTrash() under the test's
 * HOME and sets the variable only where it needs another trash location. Tests build a small
 * bundle with makeBundle, call Trash::moveToTrash, then read both folders back with the
 * TestSupport helpers. Name clashes, path escaping, symbolic links, failed moves and moves across
 * file systems are each covered in their own test.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/HostFileSupport.h"
#include "host/Trash.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

using namespace kintra::test;

namespace
{
class TrashTest : public ::testing::Test
{
protected:
    // Without this, a value set in the runner's environment would send every move to a trash other
    // than homeTrash().
    void SetUp() override { environment.unset ("XDG_DATA_HOME"); }

    /** A small folder tree standing for a plug-in bundle. */
    static juce::File makeBundle (const juce::File& parent, const juce::String& name, const juce::String& text)
    {
        const auto bundle = parent.getChildFile (name);
        writeFile (bundle.getChildFile ("Contents/MacOS/plugin"), text);
        writeFile (bundle.getChildFile ("Contents/Info.plist"), "plist of " + name);
        return bundle;
    }

    // Masks st_mode with 0777 to keep only the permission bits and drop the file-type bits, so
    // results compare directly with 0700.
    static mode_t modeOf (const juce::File& file)
    {
        struct stat info;
        ::stat (file.getFullPathName().toRawUTF8(), &info);
        return info.st_mode & 0777;
    }

    // The tests point XDG_DATA_HOME elsewhere; it is put back as it was.
    ScopedEnvironment environment;
};
} // namespace

//==============================================================================
TEST_F (TrashTest, FreshAccountGetsTheTrashLayoutAndAValidTrashInfo)
{
    // The folder names contain spaces, which the Path key has to escape as %20.
    const auto effects = documents().getChildFile ("Resolume Arena/Extra Effects");
    const auto bundle = makeBundle (effects, "FFGLKintra.bundle", "old plug-in");
    // No .local folder yet, so moveToTrash has to create the whole trash tree itself.
    ASSERT_FALSE (home().getChildFile (".local").exists());

    // The move is bracketed by two clock readings that bound the DeletionDate.
    const auto before = juce::Time::getCurrentTime();
    ASSERT_TRUE (Trash::moveToTrash (bundle));
    const auto after = juce::Time::getCurrentTime();

    EXPECT_FALSE (bundle.exists());
    // The trash and both of its subfolders are expected to be created owner-only, 0700.
    EXPECT_EQ (modeOf (homeTrash()), 0700u);
    EXPECT_EQ (modeOf (homeTrash().getChildFile ("files")), 0700u);
    EXPECT_EQ (modeOf (homeTrash().getChildFile ("info")), 0700u);

    const auto trashed = homeTrash().getChildFile ("files/FFGLKintra.bundle");
    EXPECT_EQ (trashed.getChildFile ("Contents/MacOS/plugin").loadFileAsString(), "old plug-in");
    EXPECT_EQ (trashed.getChildFile ("Contents/Info.plist").loadFileAsString(), "plist of FFGLKintra.bundle");

    const auto infoFile = homeTrash().getChildFile ("info/FFGLKintra.bundle.trashinfo");
    ASSERT_TRUE (infoFile.existsAsFile());
    // The header line must come first and the Path must be absolute.
    EXPECT_TRUE (infoFile.loadFileAsString().startsWith ("[Trash Info]\nPath=/"));

    auto keys = readTrashInfo (infoFile);
    // Exactly two keys, Path and DeletionDate, and nothing more.
    ASSERT_EQ (keys.size(), 2u);
    EXPECT_EQ (keys["Path"], home().getFullPathName() + "/Documents/Resolume%20Arena/Extra%20Effects/FFGLKintra.bundle");

    const auto deleted = parseDeletionDate (keys["DeletionDate"]);
    // One second of slack on each side allows for a date written to whole seconds.
    EXPECT_GE (deleted.toMilliseconds(), before.toMilliseconds() - 1000) << keys["DeletionDate"];
    EXPECT_LE (deleted.toMilliseconds(), after.toMilliseconds() + 1000) << keys["DeletionDate"];
}

TEST_F (TrashTest, SameNameTwiceGetsAFreeNameWithItsOwnInfo)
{
    // Three bundles with one name from three folders, moved in order, so the name each gets
    // depends on what is already in files/.
    const auto first = makeBundle (home().getChildFile ("a"), "FFGLKintra.bundle", "first");
    const auto second = makeBundle (home().getChildFile ("b"), "FFGLKintra.bundle", "second");
    const auto third = makeBundle (home().getChildFile ("c"), "FFGLKintra.bundle", "third");

    // An orphan in files/ (its .trashinfo lost) still owns its name.
    writeFile (homeTrash().getChildFile ("files/FFGLKintra 3.bundle"), "orphan");

    // The first takes the plain name; the second finds it taken and gets " 2" before the
    // extension; the third finds " 3" held by the orphan and goes on to " 4".
    ASSERT_TRUE (Trash::moveToTrash (first));
    ASSERT_TRUE (Trash::moveToTrash (second));
    ASSERT_TRUE (Trash::moveToTrash (third));

    const struct { const char* name; const char* text; const char* from; } expected[] = {
        { "FFGLKintra.bundle", "first", "a" },
        { "FFGLKintra 2.bundle", "second", "b" },
        { "FFGLKintra 4.bundle", "third", "c" },
    };

    for (const auto& e : expected)
    {
        SCOPED_TRACE (e.name);
        const juce::String name (e.name);
        EXPECT_EQ (homeTrash().getChildFile ("files/" + name + "/Contents/MacOS/plugin").loadFileAsString(), e.text);
        // Each .trashinfo must name the folder its own bundle came from, so the numbered names and
        // their infos stay paired.
        EXPECT_EQ (readTrashInfo (homeTrash().getChildFile ("info/" + name + ".trashinfo"))["Path"],
                   home().getFullPathName() + "/" + e.from + "/FFGLKintra.bundle");
    }

    // The orphan keeps its content and still has no .trashinfo, since the trash never wrote one
    // for it.
    EXPECT_EQ (homeTrash().getChildFile ("files/FFGLKintra 3.bundle").loadFileAsString(), "orphan");
    EXPECT_FALSE (homeTrash().getChildFile ("info/FFGLKintra 3.bundle.trashinfo").exists());
}

TEST_F (TrashTest, PathIsEscapedByteByByte)
{
    // Unreserved characters, including ~ and !*'(), pass through and '/' stays as a separator,
    // while space, %, #, ?, &, = and + become %XX: "/100% #1?&=+" gives %25, %20, %23, %3F, %26,
    // %3D and %2B. Each byte of a multi-byte UTF-8 character is escaped on its own, in upper-case
    // hex.
    const struct { const char* path; const char* escaped; } cases[] = {
        { "/plain/Name-1_2.~x!*'()", "/plain/Name-1_2.~x!*'()" },
        { "/Resolume Arena/Extra Effects", "/Resolume%20Arena/Extra%20Effects" },
        { "/100% #1?&=+", "/100%25%20%231%3F%26%3D%2B" },
        { "/R\xc3\xa9solume", "/R%C3%A9solume" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (Trash::escapePath (juce::String::fromUTF8 (c.path)), c.escaped) << c.path;

    // A folder name that needs both kinds of escaping, to show that escapePath's output is what
    // moveToTrash writes into Path.
    const auto bundle = makeBundle (home().getChildFile (juce::String::fromUTF8 ("R\xc3\xa9solume 100%")), "x", "x");
    ASSERT_TRUE (Trash::moveToTrash (bundle));
    EXPECT_EQ (readTrashInfo (homeTrash().getChildFile ("info/x.trashinfo"))["Path"],
               home().getFullPathName() + "/R%C3%A9solume%20100%25/x");
}

TEST_F (TrashTest, FollowsAnAbsoluteXdgDataHomeOnly)
{
    // An absolute XDG_DATA_HOME moves the whole trash to that folder's Trash child.
    const auto dataHome = home().getChildFile ("data");
    environment.set ("XDG_DATA_HOME", dataHome.getFullPathName());
    EXPECT_EQ (Trash::getHomeTrashFolder(), dataHome.getChildFile ("Trash"));

    const auto item = makeBundle (home(), "one", "1");
    // moveToTrash uses the same folder that getHomeTrashFolder reports.
    ASSERT_TRUE (Trash::moveToTrash (item));
    EXPECT_TRUE (dataHome.getChildFile ("Trash/files/one").isDirectory());
    EXPECT_TRUE (dataHome.getChildFile ("Trash/info/one.trashinfo").existsAsFile());

    // An empty or relative value is ignored, and the default homeTrash() comes back.
    for (const char* ignored : { "", "relative/data" })
    {
        environment.set ("XDG_DATA_HOME", ignored);
        EXPECT_EQ (Trash::getHomeTrashFolder(), homeTrash()) << ignored;
    }
}

TEST_F (TrashTest, SymbolicLinkIsTrashedItselfEvenWhenDangling)
{
    const auto target = makeBundle (home(), "target", "kept");
    const auto link = home().getChildFile ("link.bundle");
    ASSERT_TRUE (target.createSymbolicLink (link, true));
    const auto dangling = home().getChildFile ("dangling.bundle");
    // A link to a path that does not exist, so only the link itself can be moved.
    ASSERT_TRUE (home().getChildFile ("nowhere").createSymbolicLink (dangling, true));

    // Both moves must succeed on the links themselves; a move that followed the dangling link
    // would find nothing to move.
    ASSERT_TRUE (Trash::moveToTrash (link));
    ASSERT_TRUE (Trash::moveToTrash (dangling));

    EXPECT_TRUE (homeTrash().getChildFile ("files/link.bundle").isSymbolicLink());
    EXPECT_TRUE (homeTrash().getChildFile ("files/dangling.bundle").isSymbolicLink());
    // The target of the moved link keeps its content, so the link was not followed into the trash.
    EXPECT_EQ (target.getChildFile ("Contents/MacOS/plugin").loadFileAsString(), "kept");
}

TEST_F (TrashTest, FailedMoveLeavesTheItemAndNoTrashInfo)
{
    // A missing item reports failure.
    EXPECT_FALSE (Trash::moveToTrash (home().getChildFile ("missing")));

    ScopedFolderPermissions permissions;
    // The locked-folder case needs the permission helper, so the rest of the test is skipped when
    // it cannot bind this process.
    if (! ScopedFolderPermissions::bind())
        GTEST_SKIP() << "folder permissions cannot bind this process";

    const auto locked = home().getChildFile ("locked");
    const auto bundle = makeBundle (locked, "FFGLKintra.bundle", "held");
    // Without write permission on the parent, the bundle's entry cannot be removed from it, so the
    // move has to fail.
    setMode (locked, 0555);

    EXPECT_FALSE (Trash::moveToTrash (bundle));
    // Write permission goes back before the checks so the content can be read and the folder
    // removed afterwards.
    setMode (locked, 0755);

    EXPECT_EQ (bundle.getChildFile ("Contents/MacOS/plugin").loadFileAsString(), "held");
    // A failed move leaves neither a .trashinfo nor a partial copy behind.
    EXPECT_EQ (homeTrash().getChildFile ("info").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (homeTrash().getChildFile ("files").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // A trash that cannot be made is a failure too, not a crash.
    ASSERT_TRUE (homeTrash().deleteRecursively());
    // A plain file where the trash folder belongs, so the trash folders cannot be made.
    writeFile (homeTrash(), "a file where the trash should be");
    EXPECT_FALSE (Trash::moveToTrash (bundle));
    // The bundle stays where it was.
    EXPECT_TRUE (bundle.isDirectory());
}

TEST_F (TrashTest, AcrossFileSystemsCopiesThenDeletes)
{
    // The trash goes on another file system than the item (HOME is on the
    // temporary folder's).
    struct stat homeInfo, otherInfo;
    ::stat (home().getFullPathName().toRawUTF8(), &homeInfo);
    juce::File other;

    // The first candidate that exists, lies on another device than HOME (its st_dev differs) and
    // is writable is used; the loop stops there even when mkdtemp fails, which leaves other empty
    // and skips the test.
    for (const char* candidate : { "/dev/shm", "/run/shm", "/run/user" })
        if (::stat (candidate, &otherInfo) == 0 && otherInfo.st_dev != homeInfo.st_dev
            && ::access (candidate, W_OK) == 0)
        {
            // Claimed atomically: test processes of other checkouts run this too.
            std::string pattern = std::string (candidate) + "/kintra-trash-XXXXXX";

            // mkdtemp replaces XXXXXX with a unique suffix and creates the folder in one step.
            if (::mkdtemp (pattern.data()) != nullptr)
                other = juce::File (juce::String (pattern));

            break;
        }

    if (other == juce::File())
        GTEST_SKIP() << "no second writable file system";

    // Points the trash at the other file system, where a plain rename across devices does not work
    // and the move has to copy.
    environment.set ("XDG_DATA_HOME", other.getFullPathName());
    const auto bundle = makeBundle (documents().getChildFile ("Resolume Arena/Extra Effects"), "FFGLKintra.bundle", "across");
    // A symbolic link inside the bundle checks that the copy recreates links as links.
    ASSERT_TRUE (bundle.getChildFile ("Contents/MacOS").createSymbolicLink (bundle.getChildFile ("Contents/Link"), true));

    // Every result is read before other is removed; other lies outside HOME and is deleted here,
    // before any expectation is checked.
    const bool moved = Trash::moveToTrash (bundle);
    const auto trashed = other.getChildFile ("Trash/files/FFGLKintra.bundle");
    const auto plugin = trashed.getChildFile ("Contents/MacOS/plugin").loadFileAsString();
    const bool linkKept = trashed.getChildFile ("Contents/Link").isSymbolicLink();
    const auto path = readTrashInfo (other.getChildFile ("Trash/info/FFGLKintra.bundle.trashinfo"))["Path"];
    other.deleteRecursively();

    EXPECT_TRUE (moved);
    // The source is gone: after the copy the original tree is deleted.
    EXPECT_FALSE (bundle.exists());
    EXPECT_EQ (plugin, "across");
    EXPECT_TRUE (linkKept);
    EXPECT_EQ (path, home().getFullPathName() + "/Documents/Resolume%20Arena/Extra%20Effects/FFGLKintra.bundle");
}
