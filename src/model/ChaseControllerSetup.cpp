// Importing the slice source into the document and taking over changes of
// the host's output setup.
#include "model/ChaseController.h"

#include "achievements/Achievements.h"
#include "host/AdvancedOutputReader.h"
#include "host/FileStamp.h"
#include "host/MaverickShowReader.h"
#include "host/ResVersionResolver.h"
#include "model/DataIdentifiers.h"
#include "toolkit/DialogManager.h"
#include "toolkit/ExternalXml.h"
#include "toolkit/VersionSelectorComponent.h"

namespace
{
juce::File hostSettingsIn (const juce::File& hostFolder)
{
    return hostFolder.getChildFile ("Preferences/AdvancedOutput.xml");
}

/** The host's own settings file three folders above a setup file: for a
    preset that is the file naming the preset in use. */
juce::File hostSettingsNextTo (const juce::File& setupFile)
{
    if (setupFile == juce::File())
        return {};

    return hostSettingsIn (setupFile.getParentDirectory().getParentDirectory().getParentDirectory());
}

bool hostPresent (int hostVersion)
{
    return ResVersionResolver::getAppFolder (hostVersion).exists();
}

/** The setup file a host folder has in use. Settings that are there but do
    not parse are the setup in use themselves: most likely they were caught
    while the host wrote them, so they are stored and watched all the same,
    and the complete file is taken over once the host has finished, not only
    at the next start. */
juce::File setupFileOf (const juce::File& hostFolder)
{
    const auto setupFile = AdvancedOutputReader::getAssFile (hostFolder);

    if (setupFile == juce::File())
        if (const auto settings = hostSettingsIn (hostFolder); settings.existsAsFile())
            return settings;

    return setupFile;
}
} // namespace

//==============================================================================
void ChaseController::importHost (int hostVersion)
{
    auto screensNode = dataManager.loadTree (DataIdentifiers::Screens);
    const auto hostFolder = ResVersionResolver::getAppFolder (hostVersion);

    // Stamped before they are read: a change made while they are read still
    // counts for the watcher.
    const auto settingsStamp = FileStamp::of (hostSettingsIn (hostFolder));
    const auto setupFile = setupFileOf (hostFolder);
    setupRead = { settingsStamp, FileStamp::of (setupFile) };

    if (setupFile.existsAsFile() && ! AdvancedOutputReader::canParse (setupFile))
        reportUnreadableSource (setupFile);

    for (const auto& screen : AdvancedOutputReader::getScreens (setupFile))
        screensNode.appendChild (screen.toValueTree(), nullptr);

    screensNode.setProperty ("assFile", setupFile.getFullPathName(), nullptr);

    const auto size = AdvancedOutputReader::getResolution (setupFile);
    screensNode.setProperty ("x", size.x, nullptr);
    screensNode.setProperty ("y", size.y, nullptr);
}

void ChaseController::importMaverick()
{
    auto screensNode = dataManager.loadTree (DataIdentifiers::Screens);
    const auto showFile = MaverickShowReader::getShowFile();
    screensNode.setProperty ("assFile", showFile.getFullPathName(), nullptr);
    setupRead = { FileStamp::of (showFile) };

    const auto show = MaverickShowReader::read (showFile);

    if (show.parsed)
        screensNode.appendChild (show.screen.toValueTree(), nullptr);
    else if (showFile.existsAsFile())
        reportUnreadableSource (showFile);

    screensNode.setProperty ("x", show.size.x, nullptr);
    screensNode.setProperty ("y", show.size.y, nullptr);
}

void ChaseController::loadSettings()
{
    // An import asks for the setup file, its screens and its size: one parse.
    const AdvancedOutputReader::ScopedParseCache parseOnce;

    // What an import below or the takeover that called us has read goes to
    // the watcher armed here, and to nothing later.
    const juce::ScopeGuard forgetReads { [this] { setupRead.clearQuick(); } };

    auto screensNode = dataManager.loadTree (DataIdentifiers::Screens);
    juce::File setupFile;

    if (screensNode.getNumChildren() > 0)
    {
        setupFile = ExternalXml::fileNamedIn (screensNode.getProperty ("assFile").toString());
    }
    else
    {
        const bool host6 = hostPresent (6);
        const bool host7 = hostPresent (7);
        const bool maverick = MaverickShowReader::isPresent();

        const int sourcesPresent = int (host6) + int (host7) + int (maverick);

        if (sourcesPresent == 0)
            return;

        int choice = -1;

        if (sourcesPresent > 1)
            choice = VersionSelectorComponent::ask (maverick);
        else
            choice = host6 ? 0 : (host7 ? 1 : 2);

        switch (choice)
        {
            case 0: importHost (6); break;
            case 1: importHost (7); break;
            case 2: importMaverick(); break;
            default: return;
        }

        setupFile = ExternalXml::fileNamedIn (screensNode.getProperty ("assFile").toString());
    }

    // Without a read (a document that holds its screens, loaded or kept), a
    // file watched before keeps its stored state: a change the document has
    // not taken in, made while a dialog or a chooser held the watcher back,
    // is still followed.
    outputSetupWatcher.watchFiles ({ setupFile, hostSettingsNextTo (setupFile) }, setupRead);
    setupPassedOver.reset();

    currentSequence = 0;
    currentStep = 0;
    setCurrentStep (getStep (0, 0));

    sliceGrid.setBorders ({}, {});

    notify (&UpdateableComponent::updateStage);
    runFactory();
}

//==============================================================================
void ChaseController::handleSetupChange()
{
    auto screensNode = dataManager.loadTree (DataIdentifiers::Screens);
    const auto oldPath = screensNode.getProperty ("assFile").toString();
    const int hostVersion = oldPath.contains ("Resolume Arena 6") ? 6 : 7;
    const auto hostFolder = ResVersionResolver::getAppFolder (hostVersion);

    // The watcher goes on calling while the change stands. What was passed
    // over is not read again until the host's settings or the setup they
    // name change: a large preset would load the message thread every second.
    const auto settingsStamp = FileStamp::of (hostSettingsIn (hostFolder));

    if (setupPassedOver.has_value() && setupPassedOver->first == settingsStamp
        && setupPassedOver->second == FileStamp::of (ExternalXml::fileNamedIn (setupPassedOver->second.path)))
    {
        if (passedOverUnreadable)
            reportUnreadableSource (ExternalXml::fileNamedIn (setupPassedOver->second.path));

        return;
    }

    juce::File newFile;
    FileStamp newStamp;
    juce::Array<Screen> candidates;
    juce::Point<int> size;

    {
        // A setup of thousands of slices takes a good part of a second to
        // parse: the decision and the takeover share one parse, dropped
        // before the document is rebuilt.
        const AdvancedOutputReader::ScopedParseCache parseOnce;

        newFile = setupFileOf (hostFolder);
        newStamp = FileStamp::of (newFile);

        // The host writes its setup while we poll: a file caught half-written
        // does not parse. Taking it over would empty the screens and lose the
        // user's hidden screens. Once complete its stamp differs, so the next
        // tick takes it over.
        passedOverUnreadable = newFile.existsAsFile() && ! AdvancedOutputReader::canParse (newFile);
        setupPassedOver = { settingsStamp, newStamp }; // until it is taken over

        if (passedOverUnreadable)
        {
            reportUnreadableSource (newFile);
            return;
        }

        candidates = AdvancedOutputReader::getScreens (newFile);
        size = AdvancedOutputReader::getResolution (newFile);
    }

    if (! newFile.getFullPathName().equalsIgnoreCase (oldPath))
    {
        // Only the screens' ids and flags are wanted: no need to decode
        // their slices.
        juce::Array<juce::int64> existingIds;
        for (const auto& child : screensNode)
            existingIds.add (static_cast<juce::int64> (child.getProperty (DataIdentifiers::UniqueId, 0)));

        bool sharesAScreen = false;
        for (const auto& candidate : candidates)
            sharesAScreen = sharesAScreen || existingIds.contains (candidate.uniqueId);

        if (! sharesAScreen)
            return;
    }

    setupPassedOver.reset();

    juce::Array<juce::int64> hiddenIds;
    for (const auto& child : screensNode)
        if (! static_cast<bool> (child.getProperty (DataIdentifiers::Enabled, false)))
            hiddenIds.add (static_cast<juce::int64> (child.getProperty (DataIdentifiers::UniqueId, 0)));

    screensNode.removeAllChildren (nullptr);
    screensNode.removeAllProperties (nullptr);

    for (auto screen : candidates)
    {
        if (hiddenIds.contains (screen.uniqueId))
            screen.enabled = false;

        screensNode.appendChild (screen.toValueTree(), nullptr);
    }

    screensNode.setProperty ("assFile", newFile.getFullPathName(), nullptr);
    screensNode.setProperty ("x", size.x, nullptr);
    screensNode.setProperty ("y", size.y, nullptr);

    // The states stamped before they were read: a rewrite since then counts.
    setupRead = { settingsStamp, newStamp };
    loadSettings();

    trigger (Achievements::Tweaker);
}

//==============================================================================
void ChaseController::reportUnreadableSource (const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (unreadableSourcesReported.contains (path))
        return;

    const bool tooLarge = ExternalXml::isPlainFile (file) && file.getSize() > ExternalXml::maxFileSize;

    // A file that does not parse may be one the host is writing at this
    // moment: it is named only once it has stood unchanged for a while.
    const bool settled = file.getLastModificationTime() < juce::Time::getCurrentTime() - juce::RelativeTime::seconds (5);

    if (! (tooLarge || settled))
    {
        recheckOnceSettled (file);
        return;
    }

    unreadableSourcesReported.add (path);

    const auto why = tooLarge
                         ? "It is " + juce::String (file.getSize() / (1024 * 1024)) + " MB, more than the "
                               + juce::String (ExternalXml::maxFileSize / (1024 * 1024)) + " MB I can read."
                         : juce::String ("It is damaged, or not a file I can read safely.");

    // The host's setups are watched; Maverick's show file is read only at import.
    const auto message = "I couldn't read the slices from\n" + path + "\n\n" + why + "\n\nI go on without them"
                       + (file == MaverickShowReader::getShowFile() ? "." : ", and read the file again when it changes.");

    // Not from inside the import or the watcher's tick: the window may not
    // be there yet, and the dialog's loop would deliver further ticks.
    DialogManager::showLater ("Oh no! Setup error...", message);
}

void ChaseController::recheckOnceSettled (const juce::File& file)
{
    const auto path = file.getFullPathName();

    if (unreadableSourcesPending.contains (path))
        return;

    unreadableSourcesPending.add (path);

    // Just past the five seconds; a file dated ahead of the clock is looked
    // at every few seconds until it has stood long enough.
    const auto settlesIn = file.getLastModificationTime() + juce::RelativeTime::seconds (5) - juce::Time::getCurrentTime();
    const auto delayMs = (int) juce::jlimit<juce::int64> (100, 5200, settlesIn.inMilliseconds() + 200);

    juce::Timer::callAfterDelay (delayMs, [safe = juce::WeakReference<ChaseController> (this), file]
    {
        if (safe != nullptr)
            safe->recheckUnreadableSource (file);
    });
}

void ChaseController::recheckUnreadableSource (const juce::File& file)
{
    unreadableSourcesPending.removeString (file.getFullPathName());

    if (unreadableSourcesReported.contains (file.getFullPathName()))
        return;

    // The document was replaced (Load, New) or took over another setup
    // meanwhile: a file it no longer reads is nothing to tell about, and the
    // notice would promise to follow it.
    if (! isSourceInUse (file))
        return;

    // Complete by now (the host had not finished writing it), or gone:
    // nothing to say.
    if (file.existsAsFile() && ! AdvancedOutputReader::canParse (file))
        reportUnreadableSource (file);
}

bool ChaseController::isSourceInUse (const juce::File& file) const
{
    const auto source = ExternalXml::fileNamedIn (
        dataManager.documentTree.getChildWithName (DataIdentifiers::Screens).getProperty ("assFile").toString());

    // The file the screens came from, or the host's settings watched beside it.
    return source != juce::File() && (file == source || file == hostSettingsNextTo (source));
}
