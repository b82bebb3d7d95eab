#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <functional>
#include <string>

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

/** Runs the message loop for the given time. */
inline void pumpFor (int ms)
{
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + ms;

    while (juce::Time::getMillisecondCounterHiRes() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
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
