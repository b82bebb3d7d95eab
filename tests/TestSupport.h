#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kintra::test
{
//==============================================================================
/** Points HOME at a new empty folder for its lifetime and removes it again.
    The framework's special locations (documents, application data, desktop)
    follow HOME at call time, so everything the system writes lands here.
*/
class TemporaryHome
{
public:
    TemporaryHome()
    {
        if (const char* old = std::getenv ("HOME"))
            previous = old;

        // mkdtemp: tests run in parallel processes, so the name must be claimed atomically.
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("kintra-home-XXXXXX").getFullPathName().toStdString();
        if (::mkdtemp (pattern.data()) != nullptr)
            folder = juce::File (juce::String (pattern));
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome()
    {
        folder.deleteRecursively();
        if (previous.isNotEmpty())
            ::setenv ("HOME", previous.toRawUTF8(), 1);
    }

    const juce::File& getFolder() const noexcept { return folder; }

private:
    juce::File folder;
    juce::String previous;

    JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
};

inline juce::File home()
{
    return juce::File (juce::String (std::getenv ("HOME")));
}

inline juce::File documents()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
}

//==============================================================================
/** Sets and unsets environment variables for its lifetime and puts every one
    it touched back as it was (set to its old value, or unset) when it goes,
    so that what one test changes never reaches the tests after it.
*/
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;

    ~ScopedEnvironment()
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        {
            if (it->wasSet)
                ::setenv (it->name.c_str(), it->value.c_str(), 1);
            else
                ::unsetenv (it->name.c_str());
        }
    }

    void set (const char* name, const juce::String& value)
    {
        remember (name);
        ::setenv (name, value.toRawUTF8(), 1);
    }

    void unset (const char* name)
    {
        remember (name);
        ::unsetenv (name);
    }

    /** Puts the folder in front of PATH. */
    void prependToPath (const juce::String& folder)
    {
        const auto* path = std::getenv ("PATH");
        set ("PATH", path != nullptr && *path != 0 ? folder + ":" + path : folder);
    }

private:
    struct Saved
    {
        std::string name;
        bool wasSet;
        std::string value;
    };

    std::vector<Saved> saved;

    // Only the first change counts: that is the value to go back to.
    void remember (const char* name)
    {
        for (const auto& s : saved)
            if (s.name == name)
                return;

        const auto* value = std::getenv (name);
        saved.push_back ({ name, value != nullptr, value != nullptr ? value : "" });
    }

    JUCE_DECLARE_NON_COPYABLE (ScopedEnvironment)
};

//==============================================================================
/** Runs the message loop until the condition holds or the deadline passes.
    Returns whether the condition held.
*/
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

/** How many tests have ended in this process: a step scheduled for later
    remembers it, so that it can tell when its test is over. */
inline int& finishedTests()
{
    static int count = 0;
    return count;
}

/** Runs the step on the message thread after the delay, unless the test that
    scheduled it has ended by then (its step would reach into the next test,
    with references to what is gone). */
inline void afterDelay (int ms, std::function<void()> step)
{
    juce::Timer::callAfterDelay (ms, [test = finishedTests(), step = std::move (step)]
    {
        if (test == finishedTests())
            step();
    });
}

/** Runs every message queued so far, and those they queue in their turn, the
    given number of rounds deep: the queue is first in, first out, so a marker
    posted last is delivered after all of them, however slow the machine. */
inline void runQueuedMessages (int rounds = 2)
{
    for (int round = 0; round < rounds; ++round)
    {
        auto reached = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([reached] { *reached = true; });
        pumpUntil ([reached] { return *reached; }, 20000);
    }
}

/** Runs the message loop for the given time, and then until what was queued
    meanwhile (a posted click, say) has been delivered: on a loaded machine
    the time alone may pass before the loop ran at all. */
inline void pumpFor (int ms)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + ms;

    while (juce::Time::getMillisecondCounterHiRes() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    runQueuedMessages();
}

inline bool hasDisplay()
{
    return std::getenv ("DISPLAY") != nullptr;
}

/** Writes text to a file, creating its folders. */
inline void writeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, nullptr);
}

/** Makes the folder immutable (chattr +i) or takes that back: unlike a
    read-only mode, that holds for root too. False where it cannot be done. */
inline bool setImmutable (const juce::File& folder, bool immutable)
{
    return std::system (("chattr " + juce::String (immutable ? "+i" : "-i") + " '" + folder.getFullPathName()
                         + "' 2>/dev/null").toRawUTF8()) == 0;
}

/** A name our writes give their temporary files beside the target (AtomicFileWriter). */
inline juce::File writerTemporaryFile (const juce::File& target, const juce::String& digits = "0123456789abcdef")
{
    return target.getSiblingFile ("." + target.getFileName() + ".kintra-write-" + digits + ".tmp");
}

/** The temporary files our writes make beside their targets (AtomicFileWriter),
    in the folder and below it: a write that has ended leaves none. */
inline juce::Array<juce::File> writerTemporaryFiles (const juce::File& folder)
{
    return folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*.kintra-write-*");
}

/** The bytes of a file as they are on disk. */
inline std::string fileBytes (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return { static_cast<const char*> (data.getData()), data.getSize() };
}

/** What the framework's writer makes of the tree: createXml, then writeTo
    with the default text format. The chase document must stay exactly that. */
inline std::string frameworkText (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.createXml()->writeTo (out, juce::XmlElement::TextFormat());
    return { static_cast<const char*> (out.getData()), out.getDataSize() };
}

#ifdef KINTRA_REALWORLD_DIR
/** The folder of real host files, chosen when configuring (the cache
    variable KINTRA_REALWORLD_DIR). It lies outside the repository. */
inline juce::File realworldFolder()
{
    return juce::File (KINTRA_REALWORLD_DIR);
}

/** Skips the running test, naming the folder, when the real host files are
    not there: a clone without them must still pass. */
#define KINTRA_SKIP_WITHOUT_REALWORLD()                                                          \
    do                                                                                            \
    {                                                                                             \
        if (! kintra::test::realworldFolder().isDirectory())                                      \
            GTEST_SKIP() << "real host files not found in "                                       \
                         << kintra::test::realworldFolder().getFullPathName()                     \
                         << " (configure with -DKINTRA_REALWORLD_DIR=<folder>)";                   \
    } while (false)
#endif

/** A point list written inline: juce::Array cannot take nested braces. */
inline juce::Array<juce::Point<float>> points (std::initializer_list<juce::Point<float>> list)
{
    juce::Array<juce::Point<float>> result;

    for (const auto& p : list)
        result.add (p);

    return result;
}
} // namespace kintra::test
