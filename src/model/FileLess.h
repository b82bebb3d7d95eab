#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include "model/DocumentText.h"
#include "model/FileWriteQueue.h"

#include <utility>
#include <vector>

/** The file-backed document store.

    Holds the chase document, knows the file it belongs to, remembers that
    file in the preferences (where the plug-ins inside the host look it up),
    and writes the document one second after the first unsaved change.
    Arming the write while it is already armed does nothing, so every edit of
    that second goes out together.

    The text of the document and of the preferences is made on the message
    thread when the write is due; putting it into the files (the slow part
    for a large document, and far slower on a busy disk) is left to a thread
    of the store's own, which writes the document before the preferences that
    name it. Whoever needs the files on disk (another document replacing this
    one, the application ending) calls flushPendingWrite, which waits for them.
*/
class FileLess : public juce::Timer
{
public:
    FileLess();

    /** Writes a write that is still armed and waits for every write under
        way: an edit of the last second before the application ends is not
        lost, and no file is left half-written. */
    ~FileLess() override;

    /** The delayed write: the text of the document and of the preferences
        as they are now, handed to the writing thread (document first). */
    void timerCallback() override;

    /** Writes an armed document and the preferences now, disarms the delayed
        write, and waits until every write handed on before is on disk too, so
        nothing of the last second is lost when the application ends or
        another document replaces this one. A document whose last write
        failed is written again, armed or not. Returns false when the last of
        those writes failed (the user is told) or the document is still
        unsaved; true when all landed or nothing was pending. */
    bool flushPendingWrite();

    /** flushPendingWrite before another chase replaces this one (New, Load):
        when it fails, the user is told even about a failure told before, as
        the command then does nothing else. */
    bool flushBeforeReplacing();

    /** flushPendingWrite for the application ending: a failure is not told
        through the usual notice, since the caller asks the user what to do
        about it. True when the document is on disk. */
    bool flushBeforeClosing();

    /** Whether the last write of the document failed and none has landed
        since: what is in memory is not on disk. */
    bool isDocumentUnsaved() const;

    /** Whether a write is armed, on its way to disk, or its outcome has not
        been taken in yet. */
    bool isWritePending() const;

    /** "Kintra" in the user's documents, created when missing. */
    static juce::File getAppFolder();

    /** "preferences/preferences.xml" in the app folder, created empty when missing. */
    static juce::File getPrefFile();

    /** "NewKintraDocument.xml" in the app folder (not created). */
    static juce::File getNewDocumentFile();

    /** Empties the document and makes the new-document file current. Earlier
        content of that file is first moved aside under a free name, since the
        next delayed write would otherwise replace it; when that cannot be
        done, nothing changes and the result is false.
    */
    bool createNewFile();

    /** The first child of the root of that type, appended empty when missing. */
    juce::ValueTree loadTree (juce::Identifier type);

    /** Whether a document of that version can be opened (at least minVersion,
        compared position by position on the first three numbers). */
    bool versionSupported (juce::String version);

    /** Records the current document file and the running version in the
        preferences, behind every write handed on before; returns once the
        preferences are written. */
    void writeLastUsedFileName();

    /** Writes the bytes to the file through a temporary file beside it
        (AtomicFileWriter), so a write cut short never leaves half a file. */
    static bool writeThroughTemporaryFile (const std::string& bytes, const juce::File& file);

    juce::ValueTree documentTree;
    juce::File documentFile;
    bool versionChanged = false;
    juce::String minVersion;

private:
    /** The root element of a file whose content is a chase document we
        accept; otherwise nullptr, and why it was refused for the user. */
    std::unique_ptr<juce::XmlElement> parseAcceptedDocument (const juce::File& file, juce::String* whyNot = nullptr);

    void clearDocumentAndUseNewFile();

    /** Hands the document and then the preferences to the writing thread.
        A failed write is told to the user when its outcome comes back; the
        document stays in memory either way, and the next change arms the
        write again. */
    void queueDocumentAndPreferences();

    /** The preferences file's text naming the current document and the
        running version; notes in versionChanged when it held another one. */
    std::string makePreferences();

    /** Tells the user about files whose write failed for the first time
        since they were last written (all failed files named, the document
        first); forgets a file once it is written again. Notes whether the
        document is unsaved. */
    void noteWriteResults (const std::vector<std::pair<juce::File, bool>>& results);
    bool documentUnsaved = false;
    bool failuresToldByCaller = false;

    /** A notice through the dialog manager naming the files that could not be
        written, shown once the current message has been handled. */
    void reportWriteFailure (const juce::Array<juce::File>& files);
    juce::Array<juce::File> reportedFailures;
    int failureNotices = 0;

    /** Why the document opened at start is not the one the preferences named. */
    struct Fallback
    {
        juce::String namedPath, whyNotNamed; // the chase named, empty when none was
        juce::File keptAs;                    // where the new-document file's content was moved
        juce::File leftAsItIs;                // the new-document file, neither opened nor moved
        juce::String whyNotLeft;
    };

    /** Tells the user, once the current message has been handled, which chase
        could not be opened and why, what was kept or left as it is, and which
        file is used instead. */
    void reportFallback (const Fallback& fallback);

    /** Whether the file is a plain file holding more than white space. */
    static bool holdsSomething (const juce::File& file);

    /** Moves a file that holds something aside under a free name; the new name. */
    static juce::File moveAsideIfNotEmpty (const juce::File& file);

    /** Removes the temporary files that writes cut short left beside the
        document and the preferences, and only those (AtomicFileWriter). */
    void removeLeftoverTemporaryFiles();

    // After documentTree: it listens to that object, so it must go first.
    DocumentText documentText { documentTree };

    // Last: its thread ends first, and the outcomes it hands back use the
    // members above.
    FileWriteQueue writeQueue { &FileLess::writeThroughTemporaryFile,
                                [this] (const FileWriteQueue::Results& results) { noteWriteResults (results); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileLess)
};
