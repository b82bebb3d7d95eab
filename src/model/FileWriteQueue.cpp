/*
 * Moves batches of file writes from the message thread onto one worker thread and hands the
 * outcomes back. push adds or replaces a batch under the mutex and wakes run. run writes each
 * batch outside the lock, then stores its results and its largest buffer and triggers an async
 * update. handBackResults delivers stored outcomes from that update or from waitUntilWritten.
 */
#include "model/FileWriteQueue.h"

namespace
{
// Compares file by file in position, so the same files in another order differ: [a, b] against [b,
// a] gives false.
bool writeSameFiles (const FileWriteQueue::Batch& a, const FileWriteQueue::Batch& b)
{
    if (a.size() != b.size())
        return false;

    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].file != b[i].file)
            return false;

    return true;
}
} // namespace

FileWriteQueue::FileWriteQueue (Writer writerToUse, ResultHandler handler)
    : writer (std::move (writerToUse)),
      onWritten (std::move (handler)),
      thread ([this] { run(); })
{
}

FileWriteQueue::~FileWriteQueue()
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        stopping = true;
    }

    changed.notify_all();
    // Joined before cancelling, so a triggerAsyncUpdate from the thread's last batch cannot run
    // handleAsyncUpdate after destruction.
    thread.join();
    cancelPendingUpdate();
}

//==============================================================================
void FileWriteQueue::push (Batch batch)
{
    if (batch.empty())
        return;

    {
        const std::lock_guard<std::mutex> lock (mutex);

        // Not started yet, and the same files: the newer bytes take its place.
        // Only the last one, so no write overtakes one queued before it.
        if (! queued.empty() && writeSameFiles (queued.back(), batch))
            queued.back() = std::move (batch);
        else
            queued.push_back (std::move (batch));
    }

    changed.notify_all();
}

bool FileWriteQueue::waitUntilWritten()
{
    {
        std::unique_lock<std::mutex> lock (mutex);
        // The writing flag covers the batch already taken off the queue; without it this would
        // return while that batch is still on disk.
        changed.wait (lock, [this] { return queued.empty() && ! writing; });
    }

    return handBackResults();
}

bool FileWriteQueue::isBusy() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return ! queued.empty() || writing || ! written.empty();
}

std::string FileWriteQueue::takeSpareBuffer()
{
    const std::lock_guard<std::mutex> lock (mutex);
    return std::exchange (spare, {});
}

//==============================================================================
void FileWriteQueue::run()
{
    for (;;)
    {
        Batch batch;

        {
            std::unique_lock<std::mutex> lock (mutex);
            changed.wait (lock, [this] { return stopping || ! queued.empty(); });

            // Asked to stop: only once everything queued is written.
            if (queued.empty())
                return;

            batch = std::move (queued.front());
            queued.pop_front();
            writing = true;
        }

        Results results;

        // The writer runs without the lock, so push and isBusy on the message thread never wait
        // for the disk.
        for (const auto& write : batch)
            results.emplace_back (write.file, writer (write.bytes, write.file));

        {
            const std::lock_guard<std::mutex> lock (mutex);
            writing = false;
            written.push_back (std::move (results));

            // Only the largest capacity survives: after writes of 2 MB and 8 MB buffers, spare
            // holds the 8 MB one unless it already held more.
            for (auto& write : batch)
                if (write.bytes.capacity() > spare.capacity())
                    spare = std::move (write.bytes);
        }

        changed.notify_all();
        triggerAsyncUpdate();
    }
}

void FileWriteQueue::handleAsyncUpdate()
{
    handBackResults();
}

bool FileWriteQueue::handBackResults()
{
    std::vector<Results> outcomes;

    {
        const std::lock_guard<std::mutex> lock (mutex);
        // The handler runs outside the lock, so it may call push; outcomes stored during the calls
        // wait for the next hand-back.
        outcomes.swap (written);
    }

    bool allWritten = true;

    for (const auto& results : outcomes)
    {
        for (const auto& result : results)
            allWritten = allWritten && result.second;

        if (onWritten != nullptr)
            onWritten (results);
    }

    return allWritten;
}
