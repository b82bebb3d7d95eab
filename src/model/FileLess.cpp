#include "model/FileLess.h"

#include "model/DataIdentifiers.h"
#include "toolkit/AtomicFileWriter.h"
#include "toolkit/DialogManager.h"
#include "toolkit/ExternalXml.h"

#include <cstdlib>
#include <utility>
#include <vector>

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
    juce::String namedPath;

    if (auto prefs = ExternalXml::parseOwnFile (getPrefFile()))
        if (auto* entry = ExternalXml::firstChild (prefs.get(), "lastusedfile"))
        {
            // Only an absolute path the system can open names a file; anything
            // else is no last used file.
            namedPath = entry->getStringAttribute ("fullpathname");
            lastUsed = ExternalXml::fileNamedIn (namedPath);
        }

    std::unique_ptr<juce::XmlElement> opened;
    juce::String whyNotOpened;

    if (lastUsed.existsAsFile())
        opened = parseAcceptedDocument (lastUsed, &whyNotOpened);
    else
        whyNotOpened = lastUsed.isDirectory() ? "It is a folder, not a file."
                                              : "It isn't there: is the drive or folder that holds it connected?";

    if (opened != nullptr)
    {
        documentFile = lastUsed;
        documentTree = juce::ValueTree::fromXml (*opened);
    }
    else
    {
        documentFile = getNewDocumentFile();

        if (! isTimerRunning())
            startTimer (1000);

        juce::File keptAs, leftAsItIs;
        juce::String whyNotNewOpened;

        if (auto accepted = parseAcceptedDocument (documentFile, &whyNotNewOpened))
        {
            documentTree = juce::ValueTree::fromXml (*accepted);
        }
        else
        {
            // The armed write would replace whatever the file holds: anything
            // in it that we cannot open (a foreign or too old document) is kept
            // under another name rather than destroyed. Where it cannot be
            // moved (a read-only folder) the write would still replace it once
            // the folder is writable again: the chase goes to a free name
            // instead, and the file is not touched.
            keptAs = moveAsideIfNotEmpty (documentFile);

            if (keptAs == juce::File() && holdsSomething (documentFile))
            {
                leftAsItIs = documentFile;
                documentFile = documentFile.getParentDirectory().getNonexistentChildFile (
                    documentFile.getFileNameWithoutExtension() + " (2)", documentFile.getFileExtension(), true);
            }
            // An empty file under the free name would be taken for a damaged
            // chase at the next start: that one is made by the first write.
            else if (! documentFile.existsAsFile())
            {
                documentFile.create();
            }
        }

        // The plug-ins now read another chase than before: the user is told
        // which one could not be opened, and which one is used instead.
        if (namedPath.isNotEmpty() || leftAsItIs != juce::File())
            reportFallback ({ namedPath, whyNotOpened, keptAs, leftAsItIs, whyNotNewOpened });
    }

    removeLeftoverTemporaryFiles();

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

bool FileLess::createNewFile()
{
    // A write to the new-document file still on its way would land after the
    // move below and bring the earlier document back in its place.
    writeQueue.waitUntilWritten();

    // The next delayed write goes to the new-document file: keep what it held.
    // Where that cannot be moved aside (a read-only folder), the write would
    // replace it as soon as the folder is writable again: nothing changes.
    const auto newFile = getNewDocumentFile();

    if (moveAsideIfNotEmpty (newFile) == juce::File() && holdsSomething (newFile))
        return false;

    clearDocumentAndUseNewFile();
    return true;
}

bool FileLess::holdsSomething (const juce::File& file)
{
    // A pipe or a device holds nothing to keep, and reading it might never end.
    if (! ExternalXml::isPlainFile (file) || file.getSize() == 0)
        return false;

    // Only a file read and found blank is ours to replace: one we may not
    // read (another user's, its permissions taken away) is kept, whatever
    // it holds.
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return true;

    return in.readEntireStreamAsString().trim().isNotEmpty();
}

juce::File FileLess::moveAsideIfNotEmpty (const juce::File& file)
{
    if (! holdsSomething (file))
        return {};

    const auto keptAs = file.getParentDirectory()
                            .getNonexistentChildFile (file.getFileNameWithoutExtension() + " (kept)",
                                                      file.getFileExtension(),
                                                      true);
    return file.moveFileTo (keptAs) ? keptAs : juce::File();
}

//==============================================================================
void FileLess::removeLeftoverTemporaryFiles()
{
    // A write cut short (the application killed, the power gone) leaves its
    // temporary file behind, as large as the document; nothing else ever
    // removes it. Only the writer's own whose writes have ended go (see
    // AtomicFileWriter); anything else stays, whatever it is called or holds:
    // a name such as "Show_temp2.xml" may be a copy the user keeps.
    juce::Array<juce::File> folders { getAppFolder(), getPrefFile().getParentDirectory() };
    folders.addIfNotAlreadyThere (documentFile.getParentDirectory());

    for (const auto& folder : folders)
        AtomicFileWriter::removeLeftovers (folder);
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

std::unique_ptr<juce::XmlElement> FileLess::parseAcceptedDocument (const juce::File& file, juce::String* whyNot)
{
    auto root = ExternalXml::parseOwnFile (file);
    const auto refuse = [whyNot] (const char* reason)
    {
        if (whyNot != nullptr)
            *whyNot = reason;
        return nullptr;
    };

    if (root == nullptr)
        return refuse ("It can't be read as a chase: it may be cut short or damaged.");

    if (root->getTagName() != rootType)
        return refuse ("It isn't a Kintra chase.");

    if (! versionSupported (root->getStringAttribute ("version", "1.0.0")))
        return refuse ("It was made by an older version, which this version cannot read.");

    return root;
}

bool FileLess::writeThroughTemporaryFile (const std::string& bytes, const juce::File& file)
{
    return AtomicFileWriter::replace (file, bytes.data(), bytes.size());
}

void FileLess::writeLastUsedFileName()
{
    // Through the queue, so it never overtakes a document write handed on
    // before; its outcome is taken in before this returns, as before.
    writeQueue.push ({ { getPrefFile(), makePreferences() } });
    writeQueue.waitUntilWritten();
}

std::string FileLess::makePreferences()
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

    // The framework's text, as its file writer would make it.
    juce::MemoryOutputStream out;
    root->writeTo (out, juce::XmlElement::TextFormat());
    return { static_cast<const char*> (out.getData()), out.getDataSize() };
}

void FileLess::queueDocumentAndPreferences()
{
    // Made again when it could not be made before or went missing since.
    getAppFolder();

    // One batch: the preferences never name a file (a new one after
    // "Save as...") before the document has been written to it. Built
    // element by element: a list in braces would copy the document's text.
    //
    // The framework's writer would turn the whole tree into XML again; the
    // text kept ready is the same, byte for byte, and only its changed
    // pieces are made anew, in the memory of an earlier text the writing
    // thread is done with.
    FileWriteQueue::Batch batch (2);
    batch[0] = { documentFile, documentText.takeText (writeQueue.takeSpareBuffer()) };
    batch[1] = { getPrefFile(), makePreferences() };
    writeQueue.push (std::move (batch));
}

void FileLess::noteWriteResults (const std::vector<std::pair<juce::File, bool>>& results)
{
    // A batch of the document holds it first, then the preferences; a batch
    // of one write is the preferences alone. Outcomes come in the order the
    // batches were handed on, each document text newer than the one before:
    // the last outcome of a document write tells whether what is in memory
    // (bar changes still armed) is on disk.
    if (results.size() > 1)
        documentUnsaved = ! results.front().second;

    juce::Array<juce::File> failed;
    bool anyNew = false;

    for (const auto& [file, written] : results)
    {
        if (written)
        {
            reportedFailures.removeAllInstancesOf (file);
            continue;
        }

        failed.add (file);
        anyNew = reportedFailures.addIfNotAlreadyThere (file) || anyNew;
    }

    // Each file is named once while its writes keep failing: a read-only
    // folder does not bring a dialog at every change, and the preferences
    // failing first never keep the document's own failure from being told.
    if (anyNew && ! failuresToldByCaller)
        reportWriteFailure (failed);
}

void FileLess::reportWriteFailure (const juce::Array<juce::File>& files)
{
    juce::StringArray paths;

    for (const auto& file : files)
        paths.add (file.getFullPathName());

    const auto message = "I couldn't save to\n" + paths.joinIntoString ("\n")
                       + "\n\nYour chase stays open, and I will try again at your next change. "
                         "Is the folder read-only, or the disk full?";

    // Not from inside the write's outcome: it comes back in the store's
    // constructor, in flushes (Load, New, closing) and from the message loop.
    DialogManager::showLater ("Oh no! Save error...", message);
    ++failureNotices;
}

void FileLess::reportFallback (const Fallback& fallback)
{
    juce::String message;

    if (fallback.namedPath.isNotEmpty())
        message << "I couldn't open your last chase\n" << fallback.namedPath << "\n" << fallback.whyNotNamed << "\n\n";

    message << "I opened\n" << documentFile.getFullPathName() << "\ninstead.";

    if (fallback.keptAs != juce::File())
        message << " What that file held is kept as\n" << fallback.keptAs.getFullPathName();

    // Below the file used, which must show without scrolling.
    if (fallback.leftAsItIs != juce::File())
        message << "\n\n" << fallback.leftAsItIs.getFullPathName() << "\n" << fallback.whyNotLeft
                << " I couldn't move it aside either, so I left it as it is.";

    DialogManager::showLater ("Oh no! Load error...", message);
}

void FileLess::timerCallback()
{
    stopTimer();
    queueDocumentAndPreferences();
}

bool FileLess::flushPendingWrite()
{
    if (isTimerRunning())
    {
        stopTimer();
        queueDocumentAndPreferences();
    }

    // Writes handed on before count too: whoever flushes goes on as if
    // everything were on disk.
    auto allWritten = writeQueue.waitUntilWritten();

    // A document whose last write failed, earlier or just now, is written
    // again, though no change has armed the write since.
    if (documentUnsaved)
    {
        queueDocumentAndPreferences();
        allWritten = writeQueue.waitUntilWritten();
    }

    return allWritten && ! documentUnsaved;
}

bool FileLess::flushBeforeReplacing()
{
    const auto noticesBefore = failureNotices;

    if (flushPendingWrite())
        return true;

    // Files named once while they keep failing would otherwise leave New or
    // Load doing nothing without a word.
    if (failureNotices == noticesBefore)
        reportWriteFailure (reportedFailures);

    return false;
}

bool FileLess::flushBeforeClosing()
{
    const juce::ScopedValueSetter<bool> toldByCaller (failuresToldByCaller, true);
    flushPendingWrite();
    return ! documentUnsaved;
}

bool FileLess::isDocumentUnsaved() const
{
    return documentUnsaved;
}

bool FileLess::isWritePending() const
{
    return isTimerRunning() || writeQueue.isBusy();
}
