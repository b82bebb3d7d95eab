#pragma once

#include <juce_events/juce_events.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

/** Writes files on a thread of its own, one batch after the other.

    Writing a large document (opening a temporary file, writing it, forcing
    it to disk, renaming it over the target) takes tens of milliseconds on a
    quiet disk and far longer on a busy one; on the message thread the window
    would freeze for that long. The bytes are made on the message thread, as
    the document is then, and handed over here whole: the thread only puts
    them into files.

    A batch is written in its own order (the chase before the preferences
    that name it), batches in the order they were queued. A batch may replace
    the last queued one while that has not started and names the same files
    in the same order: its bytes are newer, and nothing queued before it is
    overtaken.

    The outcome of each batch comes back to the message thread, in order:
    from the message loop soon after the batch was written, or at once from
    waitUntilWritten. The queue is the only thing the thread shares with
    the message thread.
*/
class FileWriteQueue : private juce::AsyncUpdater
{
public:
    struct Write
    {
        juce::File file;
        std::string bytes;
    };

    using Batch = std::vector<Write>;
    using Results = std::vector<std::pair<juce::File, bool>>;

    /** Puts the bytes into the file; false when that failed. Called on the
        queue's thread. */
    using Writer = std::function<bool (const std::string& bytes, const juce::File& file)>;

    /** Called on the message thread with the outcome of each batch, in the
        order the batches were written. */
    using ResultHandler = std::function<void (const Results&)>;

    FileWriteQueue (Writer writer, ResultHandler onWritten);

    /** Writes what is still queued, then ends the thread. Outcomes not yet
        handed back are dropped: call waitUntilWritten first to have them. */
    ~FileWriteQueue() override;

    /** Queues a batch behind everything queued before. Message thread. */
    void push (Batch batch);

    /** Waits until everything queued is written, then hands back every
        outcome not handed back yet. False when any of those writes failed.
        Message thread. */
    bool waitUntilWritten();

    /** Whether a batch is queued or being written, or its outcome has not
        been handed back yet. */
    bool isBusy() const;

    /** The memory of a written batch's largest bytes, for the next bytes to
        be made in (a document of many megabytes is not allocated anew at
        every write); empty when there is none. */
    std::string takeSpareBuffer();

private:
    void run();
    void handleAsyncUpdate() override;
    bool handBackResults();

    const Writer writer;
    const ResultHandler onWritten;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Batch> queued;
    bool writing = false;
    bool stopping = false;
    std::vector<Results> written;
    std::string spare;

    // Last: started once everything it uses is there.
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileWriteQueue)
};
