#include "views/StageBrowserComponent.h"

#include "model/ChaseController.h"
#include "model/DataIdentifiers.h"
#include "toolkit/Colors.h"
#include "toolkit/ListComponent.h"
#include "views/ScreenBrowserComponent.h"
#include "views/IdLookup.h"
#include "views/SliceBrowserComponent.h"

namespace
{
/** A list whose rows are as wide as the list. The panel sizes its content
    to the width it shows, which is narrower while the scroll bar is up:
    rows built at the panel's full width would run on under the bar, with
    the ends of their names. A row that something else widens (the fold
    animation of a screen row drives its width too) is brought back at once. */
class StageRowList : public ListComponent
{
public:
    void resized() override
    {
        {
            const juce::ScopedValueSetter<bool> busy (layingOut, true);

            for (auto* row : items)
                if (row != nullptr)
                    row->setSize (getWidth(), row->getHeight());
        }

        ListComponent::resized();
    }

    void childBoundsChanged (juce::Component* child) override
    {
        if (layingOut)
            return;

        if (child != nullptr && child->getWidth() != getWidth())
            child->setSize (getWidth(), child->getHeight()); // comes back here
        else
            ListComponent::childBoundsChanged (child);
    }

private:
    bool layingOut = false;
};
} // namespace

StageBrowserComponent::StageBrowserComponent()
    : FoldableComponent (false)
{
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, Colors::Primary::darker);
}

StageBrowserComponent::~StageBrowserComponent()
{
    sliceRows.clear();
}

//==============================================================================
void StageBrowserComponent::updateStage()
{
    // The rows go with the old lists when the new content replaces them.
    sliceRows.clear();

    if (controller == nullptr)
        return;

    juce::Array<juce::Component*> screenRows;

    for (const auto& screen : controller->getScreens())
    {
        auto* screenRow = new ScreenBrowserComponent (! screen.enabled);
        screenRow->setName (screen.name);
        screenRow->setSize (getWidth(), ScreenBrowserComponent::rowHeight);
        screenRow->headerHeight = ScreenBrowserComponent::rowHeight;

        const auto screenId = screen.uniqueId;
        screenRow->onFoldChanged = [this, screenId] (bool open) { screenFolded (screenId, open); };

        juce::Array<juce::Component*> rows;

        for (const auto& slice : screen.slices)
        {
            auto* row = new SliceBrowserComponent (slice.uniqueId, slice.enabled);
            row->setName (slice.name);
            row->setSize (getWidth(), SliceBrowserComponent::rowHeight);

            const auto sliceId = slice.uniqueId;
            row->onToggle = [this, sliceId] (bool enabled) { sliceClicked (sliceId, enabled); };

            rows.add (row);
            sliceRows.add (row);
        }

        // Ownership: the list owns its rows, the screen row's viewport the list.
        auto list = std::make_unique<StageRowList>();
        list->setItems (rows);
        screenRow->setContent (list.release());

        screenRows.add (screenRow);
    }

    auto list = std::make_unique<StageRowList>();
    list->setItems (screenRows);
    setContent (list.release());
}

void StageBrowserComponent::updateSlices()
{
    if (controller == nullptr)
        return;

    // Looked up once per slice: at LED-wall scale a scan of every row for
    // every slice takes seconds.
    const IdLookup<SliceBrowserComponent> rowsById (sliceRows, [] (const SliceBrowserComponent& row) { return row.uniqueId; });

    for (const auto& screen : controller->getScreens())
    {
        for (const auto& slice : screen.slices)
        {
            rowsById.forEach (slice.uniqueId, [&slice] (SliceBrowserComponent& row)
            {
                if (row.enabled != slice.enabled)
                {
                    row.enabled = slice.enabled;
                    row.repaint();
                }
            });
        }
    }
}

//==============================================================================
void StageBrowserComponent::screenFolded (juce::int64 screenId, bool open)
{
    if (controller == nullptr)
        return;

    // Hiding a screen is not an edit of the chase: it stays out of the undo history.
    for (auto screen : controller->dataManager.loadTree (DataIdentifiers::Screens))
        if (static_cast<juce::int64> (screen.getProperty (DataIdentifiers::UniqueId, 0)) == screenId)
            screen.setProperty (DataIdentifiers::Enabled, open, nullptr);

    controller->save();

    for (auto* view : controller->listeners)
        view->updateSlices();
}

void StageBrowserComponent::sliceClicked (juce::int64 sliceId, bool enabled)
{
    if (controller != nullptr)
        controller->sliceToggled (sliceId, enabled, true);
}

//==============================================================================
void StageBrowserComponent::paint (juce::Graphics& g)
{
    g.setColour (Colors::Primary::base);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);

    const auto header = juce::jmin (getHeight(), headerHeight);
    g.setColour (Colors::Primary::darkest);
    g.setFont (juce::Font (Colors::bold).withHeight (18.0f).withStyle (juce::Font::bold));
    g.drawText ("STAGE", juce::Rectangle<int> (35, 0, juce::jmax (0, getWidth() - 35), header),
                juce::Justification::centredLeft, true);

    const auto h = (float) header;
    drawFoldTriangle (g, { 0.1f * h, 0.1f * h }, { 20.0f, h / 2.0f }, 3.0f);
}
