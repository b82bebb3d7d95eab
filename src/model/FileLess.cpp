#include "model/FileLess.h"

#include "model/DataIdentifiers.h"
#include "toolkit/DialogManager.h"
#include "toolkit/ExternalXml.h"

#include <cstdlib>
#include <utility>

namespace
{
const juce::String rootType { "Kintra" };

juce::XmlElement& findOrAppendChild (juce::XmlElement& parent, const juce::String& tag)
{
    if (auto* existing = ExternalXml::firstChild (&parent, tag))
        return *existing;

    return *parent.createNewChildElement (tag);
}

juce::String runningPreferencesVersion()
{
    return juce::String (KintraVersion::current) + ".d";
}
} // namespace

//==============================================================================
FileLess::FileLess()
    : documentTree (juce::Identifier (rootType)),
      minVersion ("3.0.0")
{
    juce::File lastUsed;

    if (auto prefs = ExternalXml::parseOwnFile (getPrefFile()))
        if (auto* entry = ExternalXml::firstChild (prefs.get(), "lastusedfile"))
        {
            // Only an absolute path names a file; anything else is no last used file.
            const auto path = entry->getStringAttribute ("fullpathname");
            if (juce::File::isAbsolutePath (path))
                lastUsed = juce::File (path);
        }

    std::unique_ptr<juce::XmlElement> opened;

    if (lastUsed.existsAsFile())
        opened = parseAcceptedDocument (lastUsed);

    if (opened != nullptr)
    {
        documentFile = lastUsed;
        documentTree = juce::ValueTree::fromXml (*opened);
    }
    else
    {
        clearDocumentAndUseNewFile();

        if (! isTimerRunning())
            startTimer (1000);

        if (auto accepted = parseAcceptedDocument (documentFile))
        {
            documentTree = juce::ValueTree::fromXml (*accepted);
        }
        else
        {
            // The armed write would replace whatever the file holds: anything
            // in it that we cannot open (a foreign or too old document) is kept
            // under another name rather than destroyed.
            moveAsideIfNotEmpty (documentFile);
            if (! documentFile.existsAsFile())
                documentFile.create();
        }
    }

    documentTree.setProperty ("version", KintraVersion::current, nullptr);
    writeLastUsedFileName();
}

FileLess::~FileLess()
{
    flushPendingWrite();
}

//==============================================================================
juce::File FileLess::getAppFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Kintra");

    if (! folder.exists())
        folder.createDirectory();

    return folder;
}

juce::File FileLess::getPrefFile()
{
    auto file = getAppFolder().getChildFile ("preferences").getChildFile ("preferences.xml");

    if (! file.existsAsFile())
        file.create();

    return file;
}

juce::File FileLess::getNewDocumentFile()
{
    return getAppFolder().getChildFile (juce::String ("New") + "Kintra" + "Document.xml");
}

//==============================================================================
void FileLess::clearDocumentAndUseNewFile()
{
    documentTree.removeAllChildren (nullptr);

    documentFile = getNewDocumentFile();

    if (! documentFile.existsAsFile())
        documentFile.create();

    writeLastUsedFileName();
}

void FileLess::createNewFile()
{
    // The next delayed write goes to the new-document file: keep what it held.
    moveAsideIfNotEmpty (getNewDocumentFile());
    clearDocumentAndUseNewFile();
}

void FileLess::moveAsideIfNotEmpty (const juce::File& file)
{
    // A pipe or a device holds nothing to keep, and reading it might never end.
    if (! ExternalXml::isPlainFile (file) || file.loadFileAsString().trim().isEmpty())
        return;

    const auto keptAs = file.getParentDirectory()
                            .getNonexistentChildFile (file.getFileNameWithoutExtension() + " (kept)",
                                                      file.getFileExtension(),
                                                      true);
    file.moveFileTo (keptAs);
}

//==============================================================================
juce::ValueTree FileLess::loadTree (juce::Identifier type)
{
    auto child = documentTree.getChildWithName (type);

    if (! child.isValid())
    {
        child = juce::ValueTree (type);
        documentTree.appendChild (child, nullptr);
    }

    return child;
}

bool FileLess::versionSupported (juce::String version)
{
    juce::StringArray wanted, given;
    wanted.addTokens (minVersion, ".", "");
    given.addTokens (version, ".", "");

    const auto valueAt = [] (const juce::StringArray& tokens, int position)
    {
        return position < tokens.size() ? std::atoi (tokens[position].toRawUTF8()) : 0;
    };

    for (int position = 0; position < 3; ++position)
        if (valueAt (given, position) < valueAt (wanted, position))
            return false;

    return true;
}

std::unique_ptr<juce::XmlElement> FileLess::parseAcceptedDocument (const juce::File& file)
{
    auto root = ExternalXml::parseOwnFile (file);

    if (root == nullptr || root->getTagName() != rootType)
        return nullptr;

    if (! versionSupported (root->getStringAttribute ("version", "1.0.0")))
        return nullptr;

    return root;
}

//==============================================================================
bool FileLess::writeXml (const juce::XmlElement& root, const juce::File& file)
{
    return root.writeTo (file, juce::XmlElement::TextFormat());
}

bool FileLess::writeThroughTemporaryFile (const std::string& bytes, const juce::File& file)
{
    const juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (bytes.data(), bytes.size()))
            return false;

        out.flush(); // forces the bytes to disk before the file takes the target's place

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}

void FileLess::writeLastUsedFileName()
{
    if (writePreferences())
        failureReported = false;
    else
        reportWriteFailure ({ getPrefFile() });
}

bool FileLess::writePreferences()
{
    auto root = ExternalXml::parseOwnFile (getPrefFile());

    if (root == nullptr)
        root = std::make_unique<juce::XmlElement> ("preferences");

    findOrAppendChild (*root, "lastusedfile").setAttribute ("fullpathname", documentFile.getFullPathName());

    auto& app = findOrAppendChild (*root, "app");
    const auto running = runningPreferencesVersion();

    if (app.getStringAttribute ("version") != running)
        versionChanged = true;

    app.setAttribute ("version", running);

    return writeXml (*root, getPrefFile());
}

bool FileLess::writeDocumentAndPreferences()
{
    // Made again when it could not be made before or went missing since.
    getAppFolder();

    juce::Array<juce::File> failed;

    // The framework's writer would turn the whole tree into XML again; the
    // text kept ready is the same, byte for byte, and only its changed
    // pieces are made anew.
    if (! writeThroughTemporaryFile (documentText.getText(), documentFile))
        failed.add (documentFile);

    if (! writePreferences())
        failed.add (getPrefFile());

    if (failed.isEmpty())
    {
        failureReported = false;
        return true;
    }

    reportWriteFailure (failed);
    return false;
}

void FileLess::reportWriteFailure (const juce::Array<juce::File>& files)
{
    if (std::exchange (failureReported, true))
        return;

    juce::StringArray paths;

    for (const auto& file : files)
        paths.add (file.getFullPathName());

    const auto message = "I couldn't save to\n" + paths.joinIntoString ("\n")
                       + "\n\nYour chase stays open, and I will try again at your next change. "
                         "Is the folder read-only, or the disk full?";

    // Not from inside the write: it runs in the store's constructor and in
    // timer callbacks, and the store may be gone by the time this shows.
    juce::MessageManager::callAsync ([message]
    {
        DialogManager::getInstance()->show ("Oh no! Save error...", message, { "Ok" });
    });
}

void FileLess::timerCallback()
{
    stopTimer();
    writeDocumentAndPreferences();
}

bool FileLess::flushPendingWrite()
{
    if (! isTimerRunning())
        return true;

    stopTimer();
    return writeDocumentAndPreferences();
}
