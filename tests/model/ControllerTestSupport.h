#pragma once

#include "TestSupport.h"
#include "model/ChaseController.h"
#include "model/DataIdentifiers.h"

#include <juce_data_structures/juce_data_structures.h>

#include <string>
#include <vector>

/** Reaches the controller's private parts that tests need to pin down. */
struct ChaseControllerTestAccess
{
    static juce::UndoManager& undoManager (ChaseController& c) { return c.undoManager; }
    static void setStartTimeMs (ChaseController& c, juce::int64 t) { c.startTimeMs = t; }
    static OutputSetupWatcher& watcher (ChaseController& c) { return c.outputSetupWatcher; }
    static SliceGrid& sliceGrid (ChaseController& c) { return c.sliceGrid; }
};

namespace kintra::test
{
/** A view that writes down every notification it gets, tagged with its name. */
struct RecordingView : UpdateableComponent
{
    RecordingView (std::vector<std::string>& logToUse, std::string nameToUse)
        : log (logToUse), name (std::move (nameToUse)) {}

    void updateStep() override { log.push_back (name + ":step"); }
    void updateSequence() override { log.push_back (name + ":sequence"); }
    void updateStage() override { log.push_back (name + ":stage"); }
    void updateSlices() override { log.push_back (name + ":slices"); }

    std::vector<std::string>& log;
    std::string name;
};

/** Whether an event of that achievement reached the controller's registry
    (the first event of a session creates the live record). */
inline bool counted (ChaseController& c, const Achievement& entry)
{
    for (const auto* record : c.achievementManager.getRecords())
        if (record->id == entry.id)
            return true;

    return false;
}

/** Appends one enabled screen holding the given slices to the document. */
inline void addScreen (ChaseController& c, const juce::Array<Slice>& slices)
{
    Screen screen;
    screen.uniqueId = 100;
    screen.name = "Wall";
    screen.slices = slices;
    c.dataManager.loadTree (DataIdentifiers::Screens).appendChild (screen.toValueTree(), nullptr);
}

/** Waits until the document store's delayed write has landed on disk (at once
    when none is armed or on its way). Generous: on a loaded machine the write
    comes late. */
inline bool waitForWrite (ChaseController& c, int timeoutMs = 10000)
{
    return pumpUntil ([&c] { return ! c.dataManager.isWritePending(); }, timeoutMs);
}

inline juce::ValueTree sequencesOf (ChaseController& c)
{
    return c.dataManager.loadTree (DataIdentifiers::Sequences);
}

/** The document's "sequences" subtree as compact XML text, for exact comparisons. */
inline juce::String sequencesXml (ChaseController& c)
{
    auto xml = sequencesOf (c).createXml();
    return xml->toString (juce::XmlElement::TextFormat().singleLine().withoutHeader());
}
} // namespace kintra::test
