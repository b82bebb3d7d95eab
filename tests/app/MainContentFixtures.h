#pragma once

// The main content built in the test process on the real "2 Faces" preset,
// with the message dialogs and the file chooser answered by the test.

#include "TestSupport.h"
#include "app/MainContentComponent.h"
#include "model/ControllerTestSupport.h"
#include "model/SetupFixtures.h"
#include "toolkit/DialogManager.h"

#include <cstdlib>
#include <vector>

namespace kintra::test
{
/** Puts the stand-in zenity first on PATH, so that the framework's native
    chooser runs it. Set the answer before each chooser opens. */
struct StandInChooser
{
    StandInChooser()
    {
        const juce::String path (std::getenv ("PATH"));
        ::setenv ("PATH", (juce::String (KINTRA_TEST_TOOLS_DIR) + ":" + path).toRawUTF8(), 1);
        ::setenv ("KINTRA_ZENITY_LOG", log.getFullPathName().toRawUTF8(), 1);
        answer ({});
    }

    ~StandInChooser()
    {
        ::unsetenv ("KINTRA_ZENITY_LOG");
        ::unsetenv ("KINTRA_ZENITY_REPLY");
    }

    /** The path the next choosers answer with; an empty one cancels. */
    void answer (const juce::String& chosenPath)
    {
        if (chosenPath.isEmpty())
            ::unsetenv ("KINTRA_ZENITY_REPLY");
        else
            ::setenv ("KINTRA_ZENITY_REPLY", chosenPath.toRawUTF8(), 1);
    }

    /** The arguments of every chooser so far, one a line. */
    juce::StringArray calls() const { return juce::StringArray::fromLines (log.loadFileAsString()); }

    juce::File log { juce::File::getSpecialLocation (juce::File::tempDirectory)
                         .getNonexistentChildFile ("kintra-zenity", ".log") };
};

struct ShownMessage
{
    juce::String title, message;
};

/** Answers every message dialog with its first button and writes it down. */
struct RecordedDialogs
{
    RecordedDialogs()
    {
        DialogManager::getInstance()->setTestResponder (
            [this] (const juce::String& title, const juce::String& message, const juce::StringArray&)
            {
                shown.push_back ({ title, message });
                return 0;
            });
    }

    ~RecordedDialogs() { DialogManager::getInstance()->setTestResponder (nullptr); }

    std::vector<ShownMessage> shown;
};

inline juce::File appFolder() { return documents().getChildFile ("Kintra"); }
inline juce::File prefFile() { return appFolder().getChildFile ("preferences/preferences.xml"); }
inline juce::File newDocFile() { return appFolder().getChildFile ("NewKintraDocument.xml"); }

/** Waits until the document store's delayed write has happened. */
inline bool waitForWrite (ChaseController& c, int timeoutMs = 4000)
{
    return pumpUntil ([&c] { return ! c.dataManager.isWritePending(); }, timeoutMs);
}

/** The ids of the step as the document file on disk holds them. */
inline StepSlices stepOnDisk (const juce::File& document, int sequence, int step)
{
    StepSlices ids;
    const auto xml = juce::XmlDocument::parse (document);

    if (xml == nullptr)
        return ids;

    const auto tree = juce::ValueTree::fromXml (*xml);
    const auto sequences = tree.getChildWithName (DataIdentifiers::Sequences);

    for (const auto& seq : sequences)
        if ((int) seq.getProperty ("index", -1) == sequence)
            for (const auto& s : seq.getChildWithName (DataIdentifiers::Steps))
                if ((int) s.getProperty ("index", -1) == step)
                    for (const auto& slice : s)
                        ids.add ((juce::int64) slice.getProperty ("uniqueId", 0));

    return ids;
}

/** The menu bar along the top of the window and its pop-ups, measured with
    the window's look: a 24 px bar, rows of 26 px and separators of 10 px
    inside a 2 px border, the pop-up opening just below its title. */
struct MenuGeometry
{
    static constexpr int barHeight = 24;
    static constexpr int row = 26;
    static constexpr int separator = 10;

    juce::Rectangle<int> window;

    juce::Point<int> title (int menu) const { return window.getPosition() + juce::Point<int> (menu == 0 ? 24 : 75, 12); }

    /** The centre of an item, given the rows and separators above it. */
    juce::Point<int> item (int menu, int rowsAbove, int separatorsAbove) const
    {
        return window.getPosition()
             + juce::Point<int> (menu == 0 ? 60 : 110, barHeight + 2 + rowsAbove * row + separatorsAbove * separator + row / 2);
    }
};
} // namespace kintra::test
