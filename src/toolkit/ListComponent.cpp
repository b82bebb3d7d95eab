#include "toolkit/ListComponent.h"

#include <unordered_set>

ListComponent::~ListComponent()
{
    items.clear (true);
}

void ListComponent::setItems (juce::Array<juce::Component*> newItems)
{
    // Rows handed in again are kept (deleting them would leave the caller and
    // this list with dangling pointers); only rows left out are deleted. A row
    // given twice is taken once, as it can be deleted only once.
    std::unordered_set<juce::Component*> incoming;
    juce::Array<juce::Component*> rows;

    for (auto* item : newItems)
        if (item == nullptr || incoming.insert (item).second)
            rows.add (item);

    for (int i = items.size(); --i >= 0;)
        if (incoming.count (items.getUnchecked (i)) == 0)
            items.remove (i, true);

    items.clear (false);

    for (auto* item : rows)
    {
        items.add (item);

        if (item != nullptr)
            addAndMakeVisible (item);
    }

    fitToItems();

    // New rows arrive wherever their maker put them; when the list keeps its
    // size no resize follows, so stack them here as well.
    stackItems();
}

void ListComponent::paint (juce::Graphics&)
{
}

void ListComponent::resized()
{
    stackItems();
    FoldableContent::resized();
}

void ListComponent::childBoundsChanged (juce::Component*)
{
    fitToItems();
}

void ListComponent::fitToItems()
{
    int width = 0, height = 0;

    for (auto* item : items)
    {
        if (item == nullptr)
            continue;

        width = item->getWidth();
        height += item->getHeight();
    }

    setBounds (0, 0, width, height);
}

void ListComponent::stackItems()
{
    int y = 0;

    for (auto* item : items)
    {
        if (item == nullptr)
            continue;

        item->setTopLeftPosition (item->getX(), y);
        y += item->getHeight();
    }
}
