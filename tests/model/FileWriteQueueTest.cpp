/*
 * Tests FileWriteQueue against a recording writer that can block a write part-way and fail chosen
 * files, so each test controls when writes finish while the message thread waits. Outcomes turns
 * each result batch into text and notes whether every handler call came on the message thread. The
 * tests cover four things: write order, a newer batch replacing a queued one for the same files,
 * waitUntilWritten handing back pending outcomes itself, and destruction finishing the queue
 * without calling the handler.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "model/FileWriteQueue.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

using namespace kintra::test;

namespace
{
/** Stands in for the disk: notes every write as "file=bytes", can hold a
    write half-way until released, and fails the files it is told to. */
class RecordingWriter
{
public:
    // Counts the start and wakes waitForStart before blocking, so a test can tell that a write is
    // in progress while held is true. The log entry is added only after release, so the log shows
    // completion order. Returns false for any file name listed in failing.
    bool write (const std::string& bytes, const juce::File& file)
    {
        std::unique_lock<std::mutex> lock (mutex);
        ++started;
        changed.notify_all();
        // Bounded, so a test that fails before releasing cannot hang.
        changed.wait_for (lock, std::chrono::seconds (10), [this] { return ! held; });
        log.add (file.getFileName() + "=" + juce::String (bytes));
        return failing.count (file.getFileName()) == 0;
    }

    // Affects only writes that reach the wait after this call; a write already past the wait
    // completes.
    void hold() { const std::lock_guard<std::mutex> lock (mutex); held = true; }

    // Clears held under the lock but notifies after unlocking; each waiting write rechecks held,
    // so none misses the release.
    void release()
    {
        { const std::lock_guard<std::mutex> lock (mutex); held = false; }
        changed.notify_all();
    }

    /** Releases the held write from another thread a little later, while
        the message thread waits. */
    std::thread releaseSoon()
    {
        // The caller must join the returned thread. The 100 ms delay lets the message thread reach
        // waitUntilWritten or the queue's destructor before the held write can finish.
        return std::thread ([this] { std::this_thread::sleep_for (std::chrono::milliseconds (100)); release(); });
    }

    // Returns false if fewer than count writes have begun within ten seconds, so an ASSERT on it
    // fails instead of hanging.
    bool waitForStart (int count)
    {
        std::unique_lock<std::mutex> lock (mutex);
        return changed.wait_for (lock, std::chrono::seconds (10), [&] { return started >= count; });
    }

    juce::String written() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return log.joinIntoString (" ");
    }

    // Matched by file name only, not by full path.
    std::set<juce::String> failing;

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    // Counts writes entered, including those still held, whereas log holds only finished ones.
    int started = 0;
    juce::StringArray log;
};

juce::File fileNamed (const juce::String& name) { return home().getChildFile (name); }

// Builds a batch of (file in the test home, bytes) pairs in the given order.
FileWriteQueue::Batch batch (std::initializer_list<std::pair<const char*, const char*>> writes)
{
    FileWriteQueue::Batch made;
    for (const auto& [name, bytes] : writes)
        made.push_back ({ fileNamed (name), bytes });
    return made;
}

/** The outcomes handed back, as "file:ok|file:failed, ..." per batch. */
struct Outcomes
{
    FileWriteQueue::ResultHandler handler()
    {
        return [this] (const FileWriteQueue::Results& results)
        {
            // Stays true only while every call so far came on the message thread; one call
            // elsewhere latches it to false.
            onMessageThread = onMessageThread && juce::MessageManager::existsAndIsCurrentThread();
            juce::StringArray one;
            for (const auto& [file, ok] : results)
                one.add (file.getFileName() + (ok ? ":ok" : ":failed"));
            // One entry per handler call, so batches.size() counts how many times outcomes were
            // handed back.
            batches.add (one.joinIntoString ("|"));
        };
    }

    juce::StringArray batches;
    bool onMessageThread = true;
};
} // namespace

//==============================================================================
TEST (FileWriteQueue, WritesBatchesInOrderAndHandsTheOutcomesBackOnTheMessageThread)
{
    RecordingWriter disk;
    disk.failing = { "b.xml" };
    Outcomes outcomes;
    // The lambda adapts the queue's write callback to the recorder; its auto parameters take
    // whatever reference types the queue passes.
    FileWriteQueue queue ([&] (auto& bytes, auto& file) { return disk.write (bytes, file); }, outcomes.handler());

    queue.push (batch ({ { "a.xml", "1" }, { "prefs.xml", "names a" } }));
    queue.push (batch ({ { "b.xml", "1" }, { "prefs.xml", "names b" } }));

    // Outcomes are delivered on the message thread, so the loop must be pumped, for up to 5000 ms.
    ASSERT_TRUE (pumpUntil ([&] { return outcomes.batches.size() == 2; }, 5000));
    // With nothing held, neither batch replaces the other: both prefs.xml writes appear, in push
    // order.
    EXPECT_EQ (disk.written(), "a.xml=1 prefs.xml=names a b.xml=1 prefs.xml=names b");
    // A failure marks only its own file; b.xml failing does not stop prefs.xml in the same batch
    // from being written.
    EXPECT_EQ (outcomes.batches.joinIntoString (", "), "a.xml:ok|prefs.xml:ok, b.xml:failed|prefs.xml:ok");
    EXPECT_TRUE (outcomes.onMessageThread);
    EXPECT_FALSE (queue.isBusy());

    // Pumps further to catch a second delivery of the same results.
    pumpFor (100);
    EXPECT_EQ (outcomes.batches.size(), 2) << "each outcome is handed back once";
}

TEST (FileWriteQueue, ANewerBatchOfTheSameFilesReplacesOnlyTheLastOneNotStarted)
{
    struct Case
    {
        const char* name;
        std::vector<FileWriteQueue::Batch> queuedMeanwhile;
        const char* expected;
    };

    // In each case the first batch is held mid-write, so every later push waits in the queue. In
    // case one, batch 3 replaces batch 2, which has the same files and has not started, so a.xml=2
    // never appears. In case two, the b.xml batch lies between them, so all three run. In case
    // three, batch 3 names only a.xml, a different set, so batch 2 is kept.
    const std::vector<Case> cases {
        { "the newest of the same files wins",
          { batch ({ { "a.xml", "2" }, { "p.xml", "2" } }), batch ({ { "a.xml", "3" }, { "p.xml", "3" } }) },
          "a.xml=1 p.xml=1 a.xml=3 p.xml=3" },
        { "never ahead of another file queued before it",
          { batch ({ { "a.xml", "2" }, { "p.xml", "2" } }), batch ({ { "b.xml", "1" }, { "p.xml", "b" } }),
            batch ({ { "a.xml", "3" }, { "p.xml", "3" } }) },
          "a.xml=1 p.xml=1 a.xml=2 p.xml=2 b.xml=1 p.xml=b a.xml=3 p.xml=3" },
        { "a batch of other files is kept whole",
          { batch ({ { "a.xml", "2" }, { "p.xml", "2" } }), batch ({ { "a.xml", "3" } }) },
          "a.xml=1 p.xml=1 a.xml=2 p.xml=2 a.xml=3" },
    };

    for (const auto& c : cases)
    {
        RecordingWriter disk;
        // No result handler is given: these cases check only what reached the disk.
        FileWriteQueue queue ([&] (auto& bytes, auto& file) { return disk.write (bytes, file); }, nullptr);

        // The first batch is being written while the others are queued.
        disk.hold();
        queue.push (batch ({ { "a.xml", "1" }, { "p.xml", "1" } }));
        // Ensures batch one is inside write before the others are pushed, so it counts as started
        // and cannot be replaced.
        ASSERT_TRUE (disk.waitForStart (1)) << c.name;

        for (const auto& later : c.queuedMeanwhile)
            queue.push (later);

        auto releaser = disk.releaseSoon();
        // Blocks this thread until the queue is empty, while the releaser thread frees the held
        // write.
        EXPECT_TRUE (queue.waitUntilWritten()) << c.name;
        releaser.join();
        EXPECT_EQ (disk.written(), c.expected) << c.name;
    }
}

TEST (FileWriteQueue, WaitingHandsBackEveryOutcomeNotYetHandedBack)
{
    RecordingWriter disk;
    disk.failing = { "b.xml" };
    Outcomes outcomes;
    FileWriteQueue queue ([&] (auto& bytes, auto& file) { return disk.write (bytes, file); }, outcomes.handler());

    // Held before the first push, so all three batches queue behind a blocked write and none has
    // been handed back.
    disk.hold();
    queue.push (batch ({ { "a.xml", "1" } }));
    queue.push (batch ({ { "b.xml", "1" } }));
    queue.push (batch ({ { "c.xml", "1" } }));
    EXPECT_TRUE (queue.isBusy());

    auto releaser = disk.releaseSoon();
    // False because b.xml, one of the writes waited for, failed.
    EXPECT_FALSE (queue.waitUntilWritten()) << "one of the writes waited for failed";
    releaser.join();

    // At once, without the message loop, and in order.
    EXPECT_EQ (disk.written(), "a.xml=1 b.xml=1 c.xml=1");
    EXPECT_EQ (outcomes.batches.joinIntoString (", "), "a.xml:ok, b.xml:failed, c.xml:ok");
    EXPECT_FALSE (queue.isBusy());

    // Nothing pending: nothing failed, and nothing is handed back twice.
    EXPECT_TRUE (queue.waitUntilWritten());
    pumpFor (100);
    EXPECT_EQ (outcomes.batches.size(), 3);

    // An outcome that came back while the message loop did not run counts too.
    queue.push (batch ({ { "b.xml", "2" } }));
    // The 200 ms sleep lets the write finish on the queue's thread without the loop being pumped,
    // so its outcome is still pending when waitUntilWritten runs.
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    // b.xml fails again, so the result is false, and the pending outcome is handed back during the
    // wait, making four.
    EXPECT_FALSE (queue.waitUntilWritten());
    EXPECT_EQ (outcomes.batches.size(), 4);
}

TEST (FileWriteQueue, GoingAwayWritesEverythingQueuedFirst)
{
    RecordingWriter disk;
    Outcomes outcomes;
    // Declared outside the queue's scope so it can be joined after the queue is destroyed.
    std::thread releaser;
    {
        FileWriteQueue queue ([&] (auto& bytes, auto& file) { return disk.write (bytes, file); }, outcomes.handler());
        disk.hold();
        queue.push (batch ({ { "a.xml", "1" } }));
        ASSERT_TRUE (disk.waitForStart (1));
        queue.push (batch ({ { "b.xml", "1" }, { "p.xml", "1" } }));
        // The queue leaves scope next, so its destructor runs while a.xml is held and the b.xml
        // batch is still queued.
        releaser = disk.releaseSoon();
    }

    releaser.join();
    // The destructor waited for both batches, including the one pushed while the first was
    // blocked.
    EXPECT_EQ (disk.written(), "a.xml=1 b.xml=1 p.xml=1");
    pumpFor (100);
    EXPECT_TRUE (outcomes.batches.isEmpty()) << "nothing is handed back to an owner that is gone";
}
