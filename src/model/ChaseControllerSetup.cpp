// Importing the slice source into the document and taking over changes of
// the host's output setup.
#include "model/ChaseController.h"

#include "achievements/Achievements.h"
#include "host/AdvancedOutputReader.h"
#include "toolkit/ExternalXml.h"
#include "host/MaverickShowReader.h"
#include "host/ResVersionResolver.h"
#include "model/DataIdentifiers.h"
#include "toolkit/VersionSelectorComponent.h"

namespace
{
juce::File fileFromStoredPath (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

/** The host's own settings file three folders above a setup file: for a
    preset that is the file naming the preset in use. */
juce::File hostSettingsNextTo (const juce::File& setupFile)
{
    if (setupFile == juce::File())
        return {};

    return setupFile.getParentDirectory().getParentDirectory().getParentDirectory()
               .getChildFile ("Preferences/AdvancedOutput.xml");
}

bool hostPresent (int hostVersion)
{
    return ResVersionResolver::getAppFolder (hostVersion).exists();
}
} // namespace

//==============================================================================
void ChaseController::importHost (int hostVersion)
{
    auto screensNode = dataManager.loadTree (DataIdentifiers::Screens);
    const auto setupFile = AdvancedOutputReader::getAssFile (ResVersionResolver::getAppFolder (hostVersion));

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

    const auto show = MaverickShowReader::read (showFile);

    if (show.parsed)
        screensNode.appendChild (show.screen.toValueTree(), nullptr);

    screensNode.setProperty ("x", show.size.x, nullptr);
    screensNode.setProperty ("y", show.size.y, nullptr);
}

void ChaseController::loadSettings()
{
    auto screensNode = dataManager.loadTree (DataIdentifiers::Screens);
    juce::File setupFile;

    if (screensNode.getNumChildren() > 0)
    {
        setupFile = fileFromStoredPath (screensNode.getProperty ("assFile").toString());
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

        setupFile = fileFromStoredPath (screensNode.getProperty ("assFile").toString());
    }

    outputSetupWatcher.watchFiles ({ setupFile, hostSettingsNextTo (setupFile) });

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
    const auto newFile = AdvancedOutputReader::getAssFile (ResVersionResolver::getAppFolder (hostVersion));

    // The host writes its setup while we poll: a file caught half-written does
    // not parse. Taking it over would empty the screens and lose the user's
    // hidden screens, so wait for the next tick, which sees it complete.
    if (newFile.existsAsFile() && ExternalXml::parse (newFile) == nullptr)
        return;

    if (! newFile.getFullPathName().equalsIgnoreCase (oldPath))
    {
        juce::Array<juce::int64> existingIds;
        for (const auto& child : screensNode)
            existingIds.add (Screen::fromValueTree (child).uniqueId);

        bool sharesAScreen = false;
        for (const auto& candidate : AdvancedOutputReader::getScreens (newFile))
            sharesAScreen = sharesAScreen || existingIds.contains (candidate.uniqueId);

        if (! sharesAScreen)
            return;
    }

    juce::Array<juce::int64> hiddenIds;
    for (const auto& child : screensNode)
    {
        const auto screen = Screen::fromValueTree (child);
        if (! screen.enabled)
            hiddenIds.add (screen.uniqueId);
    }

    screensNode.removeAllChildren (nullptr);
    screensNode.removeAllProperties (nullptr);

    for (auto screen : AdvancedOutputReader::getScreens (newFile))
    {
        if (hiddenIds.contains (screen.uniqueId))
            screen.enabled = false;

        screensNode.appendChild (screen.toValueTree(), nullptr);
    }

    screensNode.setProperty ("assFile", newFile.getFullPathName(), nullptr);
    const auto size = AdvancedOutputReader::getResolution (newFile);
    screensNode.setProperty ("x", size.x, nullptr);
    screensNode.setProperty ("y", size.y, nullptr);

    loadSettings();

    trigger (Achievements::Tweaker);
}
