#pragma once

// The main content built in the test process on the real "2 Faces" preset,
// with the message dialogs and the file chooser answered by the test.

#include "StandInChooser.h"
#include "TestSupport.h"
#include "app/MainContentComponent.h"
#include "model/ControllerTestSupport.h"
#include "model/SetupFixtures.h"
#include "toolkit/DialogManager.h"

#include <vector>

namespace kintra::test
{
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

/** The node of the sequence as the document file on disk holds it (invalid when it has none). */
inline juce::ValueTree sequenceOnDisk (const juce::File& document, int sequence)
{
    const auto xml = juce::XmlDocument::parse (document);

    if (xml == nullptr)
        return {};

    const auto tree = juce::ValueTree::fromXml (*xml);

    for (const auto& seq : tree.getChildWithName (DataIdentifiers::Sequences))
        if ((int) seq.getProperty ("index", -1) == sequence)
            return seq;

    return {};
}

/** The ids of the step as the document file on disk holds them. */
inline StepSlices stepOnDisk (const juce::File& document, int sequence, int step)
{
    StepSlices ids;

    for (const auto& s : sequenceOnDisk (document, sequence).getChildWithName (DataIdentifiers::Steps))
        if ((int) s.getProperty ("index", -1) == step)
            for (const auto& slice : s)
                ids.add ((juce::int64) slice.getProperty ("uniqueId", 0));

    return ids;
}

/** The grid borders of the sequence as the document file on disk holds them. */
inline SliceGrid::Borders gridOnDisk (const juce::File& document, int sequence)
{
    return SliceGrid::Borders::fromValueTree (sequenceOnDisk (document, sequence).getChildWithName (DataIdentifiers::Grid));
}

/** A setup of one screen (id 7001) in the host's format, its slices given as
    rectangles in composition pixels. */
inline juce::String wallSetup (std::initializer_list<juce::Rectangle<int>> slices)
{
    juce::String xml;
    xml << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlState name=\"AdvancedOutput\">\n"
        << " <ScreenSetup name=\"ScreenSetup\">\n"
        << "  <CurrentCompositionTextureSize width=\"1920\" height=\"1080\"/>\n"
        << "  <screens>\n   <Screen name=\"Wall\" uniqueId=\"7001\">\n    <layers>\n";

    int id = 8001;

    for (const auto& r : slices)
    {
        xml << "     <Slice uniqueId=\"" << id++ << "\"><InputRect orientation=\"0\">"
            << "<v x=\"" << r.getX() << "\" y=\"" << r.getY() << "\"/><v x=\"" << r.getRight() << "\" y=\"" << r.getY()
            << "\"/><v x=\"" << r.getRight() << "\" y=\"" << r.getBottom() << "\"/><v x=\"" << r.getX() << "\" y=\""
            << r.getBottom() << "\"/></InputRect></Slice>\n";
    }

    xml << "    </layers>\n   </Screen>\n  </screens>\n </ScreenSetup>\n</XmlState>\n";
    return xml;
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
