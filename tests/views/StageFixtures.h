#pragma once

// The STAGE panel with a real controller, and the host's real "2 Faces"
// setup laid out as the host keeps it, under the test's own HOME.

#include "TestSupport.h"
#include "model/ChaseController.h"
#include "model/DataIdentifiers.h"
#include "model/SetupFixtures.h"
#include "toolkit/ListComponent.h"
#include "views/ScreenBrowserComponent.h"
#include "views/SliceBrowserComponent.h"
#include "views/StageBrowserComponent.h"

namespace kintra::test
{
inline juce::Array<ScreenBrowserComponent*> screenRowsOf (StageBrowserComponent& stage)
{
    juce::Array<ScreenBrowserComponent*> rows;

    if (auto* list = dynamic_cast<ListComponent*> (stage.content))
        for (auto* item : list->items)
            rows.add (dynamic_cast<ScreenBrowserComponent*> (item));

    return rows;
}

inline juce::Array<SliceBrowserComponent*> sliceRowsOf (ScreenBrowserComponent& screenRow)
{
    juce::Array<SliceBrowserComponent*> rows;

    if (auto* list = dynamic_cast<ListComponent*> (screenRow.content))
        for (auto* item : list->items)
            rows.add (dynamic_cast<SliceBrowserComponent*> (item));

    return rows;
}

/** The document's "screen" node with that id, as it stands in memory. */
inline juce::ValueTree screenNode (ChaseController& c, juce::int64 screenId)
{
    for (auto screen : c.dataManager.loadTree (DataIdentifiers::Screens))
        if (static_cast<juce::int64> (screen.getProperty ("uniqueId")) == screenId)
            return screen;

    return {};
}

/** The "enabled" attribute of the first element with that uniqueId in the
    document file on disk ("" when there is none). */
inline juce::String enabledOnDisk (const juce::File& document, juce::int64 uniqueId)
{
    const auto xml = juce::XmlDocument::parse (document);

    if (xml == nullptr)
        return {};

    if (auto* screens = xml->getChildByName ("screens"))
        for (auto* screen : screens->getChildIterator())
        {
            if (screen->getStringAttribute ("uniqueId") == juce::String (uniqueId))
                return screen->getStringAttribute ("enabled");

            for (auto* slice : screen->getChildIterator())
                if (slice->getStringAttribute ("uniqueId") == juce::String (uniqueId))
                    return slice->getStringAttribute ("enabled");
        }

    return {};
}

/** Whether the slice is among those the preview shows: a shown slice of a shown screen. */
inline bool isShown (ChaseController& c, juce::int64 sliceId)
{
    for (const auto& slice : c.getAllSlices (false))
        if (slice.uniqueId == sliceId)
            return true;

    return false;
}

inline int countOf (ChaseController& c, const Achievement& entry)
{
    for (const auto* record : c.achievementManager.getRecords())
        if (record->id == entry.id)
            return record->count;

    return -1;
}
} // namespace kintra::test
