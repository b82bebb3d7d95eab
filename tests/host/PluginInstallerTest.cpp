/*
 * Tests the installer that unpacks the embedded zip archives of plug-in bundles into the "Extra
 * Effects" folders of host versions 6 and 7. The fixture routes every DialogManager question to a
 * scripted queue of answers and records each question, so the retry loop can be driven without a
 * display. Tests lay down old bundles marked by "old " content and a past time, then call
 * installAtStart with true (replace everything through the trash) or false (only add what is
 * missing). They then compare folder listings, snapshots and the trash's .trashinfo files.
 * LockedPluginsTest makes folders read-only so moves fail and the question appears.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/HostFileSupport.h"
#include "host/PluginInstaller.h"
#include "model/ChaseController.h"
#include "model/SetupFixtures.h"
#include "toolkit/DialogManager.h"

#include <PluginArchives.h>

#include <cstdlib>
#include <vector>

using namespace kintra::test;

namespace
{
// Archive order, as checked by ArchivesHoldTheNamedBundlesInOrder; it differs from the order
// getPluginNames offers. Host 6 has three of the six names.
const juce::StringArray host6Bundles { "FFGLDravik", "FFGLKintra", "FFGLQuelto" };
const juce::StringArray host7Bundles { "FFGLDravik", "FFGLKintra", "FFGLVostrel", "FFGLQuelto", "FFGLPruvel", "FFGLMembra" };

/** Paths of the files (not folders) inside an archive. */
juce::StringArray archiveFiles (const void* data, int size)
{
    // The stream wraps the embedded bytes without copying them (false), and the ZipFile deletes
    // the stream when it goes (true).
    juce::ZipFile zip (new juce::MemoryInputStream (data, static_cast<size_t> (size), false), true);
    juce::StringArray files;

    // Zip directory entries end in '/' and are skipped, so only real files are listed.
    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (! zip.getEntry (i)->filename.endsWithChar ('/'))
            files.add (zip.getEntry (i)->filename);

    return files;
}

// Any version other than 6 gets host 7's list.
juce::StringArray archiveFiles (int hostVersion)
{
    return hostVersion == 6 ? archiveFiles (PluginArchives::Plugins6_zip, PluginArchives::Plugins6_zipSize)
                            : archiveFiles (PluginArchives::Plugins7_zip, PluginArchives::Plugins7_zipSize);
}

// One recorded call to the test responder: what the user would have been shown.
struct Question
{
    juce::String title, message;
    juce::StringArray buttons;
};

class PluginInstallerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Unset so the trash location is not taken from the runner's environment;
        // ScopedEnvironment is the member that made the change.
        environment.unset ("XDG_DATA_HOME");

        // Answers are consumed front first, one per question. With none left the test fails and 1
        // is returned, which is "Continue without updating", so a surplus question ends the retry
        // loop instead of repeating forever.
        DialogManager::getInstance()->setTestResponder ([this] (const juce::String& title, const juce::String& message,
                                                                const juce::StringArray& buttons)
        {
            questions.push_back ({ title, message, buttons });

            if (answers.empty())
            {
                ADD_FAILURE() << "unexpected question: " << title;
                return 1;
            }

            // Copied before the erase, because erasing destroys the element a reference would
            // name.
            auto answer = answers.front();
            answers.erase (answers.begin());
            return answer();
        });
    }

    void TearDown() override
    {
        // Cleared because the responder captures this fixture, which is destroyed after the test.
        DialogManager::getInstance()->setTestResponder (nullptr);
    }

    static juce::File effects (int version) { return hostFolder (version).getChildFile ("Extra Effects"); }

    /** An old bundle: one file at a path the archive also has, one it has not. */
    static juce::File makeOldBundle (int version, const juce::String& name)
    {
        // PLACEHOLDER.txt is a path the archive also has; Contents/MacOS/<name> is not, so its
        // survival shows old files mixed into a new bundle.
        const auto bundle = effects (version).getChildFile (name + ".bundle");
        writeFile (bundle.getChildFile ("Contents/PLACEHOLDER.txt"), "old " + name);
        writeFile (bundle.getChildFile ("Contents/MacOS/" + name), "old binary");

        // A fixed past time, so a file the installer rewrites shows a newer time than untouched
        // ones in a snapshot.
        for (const auto& file : bundle.findChildFiles (juce::File::findFiles, true))
            file.setLastModificationTime (past);

        return bundle;
    }

    static juce::StringArray topLevel (const juce::File& folder)
    {
        juce::StringArray names;

        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (entry.getFileName());

        // Both topLevel and withBundle sort case-sensitively the same way, so the comparison
        // ignores the order the file system lists entries in.
        names.sort (false);
        return names;
    }

    static juce::StringArray withBundle (juce::StringArray names)
    {
        for (auto& name : names)
            name << ".bundle";

        names.sort (false);
        return names;
    }

    /** Every archive file of the host is in its effects folder with the archive's content. */
    static void expectFreshlyUnpacked (int version)
    {
        // A file still starting "old " was left in place rather than unpacked from the archive.
        for (const auto& path : archiveFiles (version))
        {
            const auto file = effects (version).getChildFile (path);
            EXPECT_TRUE (file.existsAsFile()) << path;
            EXPECT_FALSE (file.loadFileAsString().startsWith ("old ")) << path;
        }
    }

    // Fixed time in the past, in local time.
    static inline const juce::Time past { 2020, 0, 1, 12, 0, 0, 0, true };

    std::vector<Question> questions;
    // Each callback returns the index of the button to press: 0 is "OK", 1 is "Continue without
    // updating".
    std::vector<std::function<int()>> answers;
    ScopedEnvironment environment;
};
} // namespace

//==============================================================================
TEST_F (PluginInstallerTest, ArchivesHoldTheNamedBundlesInOrder)
{
    // Each top-level bundle must be one unbroken run of entries. For example, A/x, A/y, B/z gives
    // the order [A, B], while a later A/w fails at the contains check.
    for (const auto version : { 6, 7 })
    {
        SCOPED_TRACE (version);
        const auto* data = version == 6 ? PluginArchives::Plugins6_zip : PluginArchives::Plugins7_zip;
        const auto size = version == 6 ? PluginArchives::Plugins6_zipSize : PluginArchives::Plugins7_zipSize;
        juce::ZipFile zip (new juce::MemoryInputStream (data, static_cast<size_t> (size), false), true);
        ASSERT_GT (zip.getNumEntries(), 0);

        juce::StringArray order;

        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto name = zip.getEntry (i)->filename;
            const auto top = name.upToFirstOccurrenceOf ("/", false, false);
            // A top-level file such as "readme" has no '/', so top is the whole name and the
            // startsWith check fails.
            EXPECT_TRUE (name.startsWith (top + "/")) << "loose file at the top level: " << name;

            if (order.isEmpty() || order[order.size() - 1] != top)
            {
                EXPECT_FALSE (order.contains (top)) << top << " is split up";
                order.add (top);
            }
        }

        juce::StringArray expected;
        for (const auto& name : version == 6 ? host6Bundles : host7Bundles)
            expected.add (name + ".bundle");

        EXPECT_EQ (order, expected);
    }
}

TEST_F (PluginInstallerTest, NamesInTheOrderTheyAreOffered)
{
    // The offered order, which is also the order the host7Old array in a later test relies on.
    EXPECT_EQ (PluginInstaller::getPluginNames(),
               juce::StringArray ({ "FFGLKintra", "FFGLQuelto", "FFGLDravik", "FFGLVostrel", "FFGLMembra", "FFGLPruvel" }));
}

TEST_F (PluginInstallerTest, FirstStartReplacesTheBundlesOfBothHostsThroughTheTrash)
{
    for (const auto& name : PluginInstaller::getPluginNames())
        makeOldBundle (7, name);

    // Host 6 is offered all six names: a bundle its archive lacks goes too.
    makeOldBundle (6, "FFGLKintra");
    makeOldBundle (6, "FFGLVostrel");
    writeFile (effects (6).getChildFile ("SomeoneElse.bundle/x"), "not ours");
    // The trash must start absent so the counts below are this run's alone.
    ASSERT_FALSE (homeTrash().exists());

    const auto before = juce::Time::getCurrentTime();
    PluginInstaller::installAtStart (true);
    const auto after = juce::Time::getCurrentTime();

    EXPECT_TRUE (questions.empty());

    EXPECT_EQ (topLevel (effects (7)), withBundle (host7Bundles));
    EXPECT_EQ (topLevel (effects (6)), withBundle ({ "FFGLDravik", "FFGLKintra", "FFGLQuelto", "SomeoneElse" }));
    expectFreshlyUnpacked (7);
    expectFreshlyUnpacked (6);
    // The old bundle had a MacOS folder that the archive lacks, so its absence shows the bundle
    // was moved away rather than overwritten.
    EXPECT_FALSE (effects (7).getChildFile ("FFGLKintra.bundle/Contents/MacOS").exists()) << "old files mixed in";
    EXPECT_EQ (effects (6).getChildFile ("SomeoneElse.bundle/x").loadFileAsString(), "not ours");

    // Eight bundles in the trash, each with a .trashinfo naming where it was.
    juce::StringArray expectedPaths;
    for (const auto& name : PluginInstaller::getPluginNames())
        expectedPaths.add (effects (7).getChildFile (name + ".bundle").getFullPathName().replace (" ", "%20"));
    for (const auto* name : { "FFGLKintra", "FFGLVostrel" })
        expectedPaths.add (effects (6).getChildFile (juce::String (name) + ".bundle").getFullPathName().replace (" ", "%20"));

    juce::StringArray trashedPaths;
    for (const auto& info : homeTrash().getChildFile ("info").findChildFiles (juce::File::findFiles, false, "*.trashinfo"))
    {
        auto keys = readTrashInfo (info);
        trashedPaths.add (keys["Path"]);
        const auto deleted = parseDeletionDate (keys["DeletionDate"]).toMilliseconds();
        // DeletionDate holds whole seconds, hence the one-second slack on each side.
        EXPECT_GE (deleted, before.toMilliseconds() - 1000) << info.getFileName();
        EXPECT_LE (deleted, after.toMilliseconds() + 1000) << info.getFileName();

        // The trashed item has the .trashinfo file's name without its extension.
        const auto trashed = homeTrash().getChildFile ("files/" + info.getFileNameWithoutExtension());
        EXPECT_TRUE (trashed.getChildFile ("Contents/PLACEHOLDER.txt").loadFileAsString().startsWith ("old "))
            << info.getFileName();
    }

    expectedPaths.sort (false);
    trashedPaths.sort (false);
    EXPECT_EQ (trashedPaths, expectedPaths);
    // Eight: six bundles from host 7 plus FFGLKintra and FFGLVostrel from host 6.
    EXPECT_EQ (homeTrash().getChildFile ("files").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 8);
}

TEST_F (PluginInstallerTest, FirstStartUnpacksIntoAHostWithoutEffectsFolder)
{
    // Only host 7's folder exists, so only it is unpacked and host 6's folder is not created.
    hostFolder (7).createDirectory();

    PluginInstaller::installAtStart (true);

    EXPECT_EQ (topLevel (effects (7)), withBundle (host7Bundles));
    expectFreshlyUnpacked (7);
    EXPECT_FALSE (hostFolder (6).exists());
    EXPECT_TRUE (questions.empty());
}

TEST_F (PluginInstallerTest, WithoutVersionChangeOnlyWhatIsMissingIsAdded)
{
    juce::Array<juce::File> host7Old;
    for (const auto& name : PluginInstaller::getPluginNames())
        host7Old.add (makeOldBundle (7, name));

    for (const auto& name : host6Bundles)
        makeOldBundle (6, name);

    // Host 7 lacks a file of its archive too, but no bundle: nothing to add.
    ASSERT_TRUE (effects (7).getChildFile ("FFGLQuelto.bundle/Contents/PLACEHOLDER.txt").deleteFile());
    const auto quelto6 = effects (6).getChildFile ("FFGLQuelto.bundle/Contents/PLACEHOLDER.txt");
    ASSERT_TRUE (quelto6.deleteFile());

    const auto before7 = snapshot (effects (7));
    const auto before6 = snapshot (effects (6));

    // false: no version change, so nothing is trashed and existing files are not overwritten.
    PluginInstaller::installAtStart (false);

    // Host 7 has all six: untouched, not even a file added.
    EXPECT_EQ (snapshot (effects (7)), before7);

    // Host 6 never has all six names, so it is topped up at every start: the
    // archive adds the file its bundle lacked, and existing files keep their
    // content and time.
    EXPECT_TRUE (quelto6.existsAsFile());
    const auto after6 = snapshot (effects (6));

    for (const auto& [path, state] : before6)
    {
        // Skips entries that are not files now, so only surviving files are compared.
        if (! effects (6).getChildFile (path).existsAsFile())
            continue;

        EXPECT_EQ (after6.at (path), state) << path;
    }

    EXPECT_EQ (topLevel (effects (6)), withBundle (host6Bundles));
    EXPECT_EQ (effects (6).getChildFile ("FFGLKintra.bundle/Contents/PLACEHOLDER.txt").loadFileAsString(), "old FFGLKintra");
    EXPECT_FALSE (homeTrash().exists());
    EXPECT_TRUE (questions.empty());

    // A bundle deleted by hand comes back at the next start; the rest stay as they were.
    ASSERT_TRUE (host7Old[4].deleteRecursively()); // FFGLMembra
    const auto withoutOne = snapshot (effects (7));

    PluginInstaller::installAtStart (false);

    const auto restored = effects (7).getChildFile ("FFGLMembra.bundle");
    for (const auto& path : archiveFiles (7))
    {
        if (! path.startsWith ("FFGLMembra.bundle/"))
            continue;

        EXPECT_TRUE (effects (7).getChildFile (path).existsAsFile()) << path;
    }

    EXPECT_TRUE (restored.isDirectory());
    const auto afterRestore = snapshot (effects (7));

    // Every file present before the restore keeps its recorded state; only FFGLMembra's files are
    // new.
    for (const auto& [path, state] : withoutOne)
        EXPECT_EQ (afterRestore.at (path), state) << path;

}

TEST_F (PluginInstallerTest, TheControllerReplacesAtTheFirstStartAndTopsUpAfterwards)
{
    for (const auto& name : PluginInstaller::getPluginNames())
        makeOldBundle (7, name);
    makeOldBundle (6, "FFGLKintra");

    {
        // Constructing the controller runs the install at start; versionChanged must be true for
        // the replace pass.
        ChaseController firstStart;
        ASSERT_TRUE (firstStart.dataManager.versionChanged);
    }

    EXPECT_TRUE (questions.empty());
    EXPECT_EQ (topLevel (effects (7)), withBundle (host7Bundles));
    EXPECT_EQ (topLevel (effects (6)), withBundle (host6Bundles));
    expectFreshlyUnpacked (7);
    expectFreshlyUnpacked (6);
    // Seven: six from host 7 and FFGLKintra from host 6.
    EXPECT_EQ (homeTrash().getChildFile ("info").getNumberOfChildFiles (juce::File::findFiles, "*.trashinfo"), 7);

    // The same version again: host 7 is complete and left alone, a bundle
    // deleted by hand in host 6 comes back.
    ASSERT_TRUE (effects (6).getChildFile ("FFGLDravik.bundle").deleteRecursively());
    const auto before7 = snapshot (effects (7));
    const auto trashBefore = snapshot (homeTrash());

    {
        ChaseController nextStart;
        ASSERT_FALSE (nextStart.dataManager.versionChanged);
    }

    EXPECT_EQ (snapshot (effects (7)), before7);
    EXPECT_EQ (topLevel (effects (6)), withBundle (host6Bundles));
    // An unchanged trash shows the second start topped up only and moved nothing away.
    EXPECT_EQ (snapshot (homeTrash()), trashBefore);
}

TEST_F (PluginInstallerTest, NoHostFolderWritesNothing)
{
    for (const auto versionChanged : { true, false })
    {
        SCOPED_TRACE (versionChanged);
        const auto before = snapshot (home());

        // With no host folders, neither mode may create anything under home.
        PluginInstaller::installAtStart (versionChanged);

        EXPECT_EQ (snapshot (home()), before);
    }

    // A plain file in the host folder's place is no host either.
    writeFile (hostFolder (7), "not a folder");
    // A plain file where a host folder would be must not be treated as a host.
    writeFile (hostFolder (6), "not a folder");
    const auto before = snapshot (home());

    PluginInstaller::installAtStart (true);
    PluginInstaller::installAtStart (false);

    EXPECT_EQ (snapshot (home()), before);
    EXPECT_TRUE (questions.empty());

    // A whole first start writes only the app's own files.
    {
        ChaseController firstStart;
        // Gives work queued by the controller's start time to run before the check.
        pumpFor (1500);
    }

    for (const auto& [path, state] : snapshot (home()))
    {
        // Only paths added by the start are checked; they must lie under the app's own Documents
        // or .config folders.
        if (before.count (path) != 0)
            continue;

        EXPECT_TRUE (path == "Documents" || path.startsWith ("Documents/Kintra")
                     || path == ".config" || path.startsWith (".config/Kintra")) << path;
    }
}

TEST_F (PluginInstallerTest, OtherHostVersionsAndEmptyListsDoNothing)
{
    const auto target = home().getChildFile ("target");

    // Only 6 and 7 have archives; any other version, including negative and zero, leaves the
    // target uncreated.
    for (const auto version : { 0, 5, 8, -7 })
        PluginInstaller::installPlugins (version, target, true);

    EXPECT_FALSE (target.exists());

    // An empty list and a name that does not exist both count as success.
    EXPECT_TRUE (PluginInstaller::deleteFiles (target, {}));
    EXPECT_TRUE (PluginInstaller::deleteFiles (target, { "missing.bundle" }));
    EXPECT_TRUE (questions.empty());
}

TEST_F (PluginInstallerTest, OverwriteDecidesWhetherExistingFilesAreReplaced)
{
    const auto target = home().getChildFile ("target");
    const auto file = target.getChildFile ("FFGLKintra.bundle/Contents/PLACEHOLDER.txt");
    writeFile (file, "mine");

    // Without overwrite the existing file keeps its content, yet the missing host 6 bundles are
    // still added.
    PluginInstaller::installPlugins (6, target, false);
    EXPECT_EQ (file.loadFileAsString(), "mine");
    EXPECT_EQ (topLevel (target), withBundle (host6Bundles));

    // With overwrite the same file gets the archive's content.
    PluginInstaller::installPlugins (6, target, true);
    EXPECT_NE (file.loadFileAsString(), "mine");
}

//==============================================================================
namespace
{
/** Host 7 holds six old bundles, and folder permissions bind this process. */
class LockedPluginsTest : public PluginInstallerTest
{
protected:
    void SetUp() override
    {
        // Base SetUp first, so the responder is installed even when the test is then skipped.
        PluginInstallerTest::SetUp();

        if (! ScopedFolderPermissions::bind())
            GTEST_SKIP() << "folder permissions cannot bind this process";

        for (const auto& name : PluginInstaller::getPluginNames())
            makeOldBundle (7, name);
    }

    ScopedFolderPermissions permissions;
};
} // namespace

TEST_F (LockedPluginsTest, UnmovableBundleAsksUntilTheUserGivesUp)
{

    // 0555 removes write permission on the folder, and entries cannot be moved out of a folder
    // that cannot be written, so every bundle move fails.
    setMode (effects (7), 0555);
    const auto before = snapshot (effects (7));

    int oks = 0;
    // Two OKs retry and fail again; the third answer gives up.
    answers = { [&] { ++oks; return 0; }, [&] { ++oks; return 0; }, [] { return 1; } };
    PluginInstaller::installAtStart (true);
    // Writable again before the assertions, so an early end still leaves a folder that can be
    // cleared.
    setMode (effects (7), 0755);

    ASSERT_EQ (questions.size(), 3u) << "each OK tries again, the second button ends it";
    EXPECT_EQ (oks, 2);

    for (const auto& q : questions)
    {
        EXPECT_EQ (q.title, "Can't update plugins");
        EXPECT_EQ (q.message, "This usually happens when Resolume is running, so please close Resolume and hit OK");
        EXPECT_EQ (q.buttons, juce::StringArray ({ "OK", "Continue without updating" }));
    }

    // Gave up on host 7: its plug-ins stay as they were, nothing half-trashed.
    EXPECT_EQ (snapshot (effects (7)), before);
    // No .trashinfo at all: a failed pass leaves no bundle recorded in the trash.
    EXPECT_EQ (homeTrash().getChildFile ("info").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (LockedPluginsTest, OkRetriesAndSucceedsOnceTheHostLetsGo)
{
    // Host 6's folder exists, so it is processed after host 7's question is answered.
    hostFolder (6).createDirectory();

    setMode (effects (7), 0555);

    // The user closes the host (the folder becomes writable) and presses OK.
    answers = { [&] { setMode (effects (7), 0755); return 0; } };
    PluginInstaller::installAtStart (true);

    EXPECT_EQ (questions.size(), 1u);
    EXPECT_EQ (topLevel (effects (7)), withBundle (host7Bundles));
    expectFreshlyUnpacked (7);
    // All six old host 7 bundles reached the trash on the retried pass.
    EXPECT_EQ (homeTrash().getChildFile ("files").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 6);

    // Host 6 was still done afterwards.
    EXPECT_EQ (topLevel (effects (6)), withBundle (host6Bundles));
}

TEST_F (LockedPluginsTest, GivingUpAfterAPartialPassPutsBackWhatWasMoved)
{

    // A folder can only move to another parent when it may itself be written
    // (its ".." changes): this one bundle stays while the others go.
    const auto held = effects (7).getChildFile ("FFGLVostrel.bundle");
    // Only this bundle is read-only; its parent stays writable, so the other five can move.
    setMode (held, 0555);

    // The second button gives up after the first failed pass.
    answers = { [] { return 1; } };
    PluginInstaller::installAtStart (true);
    setMode (held, 0755);

    ASSERT_EQ (questions.size(), 1u);

    // Five were trashed in the pass, so the host would lack them: the archive
    // puts them back without touching the one that stayed.
    EXPECT_EQ (homeTrash().getChildFile ("files").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 5);
    EXPECT_EQ (topLevel (effects (7)), withBundle (host7Bundles));
    EXPECT_EQ (held.getChildFile ("Contents/PLACEHOLDER.txt").loadFileAsString(), "old FFGLVostrel");

    for (const auto* name : { "FFGLKintra", "FFGLQuelto", "FFGLDravik", "FFGLMembra", "FFGLPruvel" })
        EXPECT_FALSE (effects (7).getChildFile (juce::String (name) + ".bundle/Contents/PLACEHOLDER.txt")
                          .loadFileAsString().startsWith ("old")) << name;
}
