#include "toolkit/ListComponent.h"

ListComponent::~ListComponent()
{
    items.clear (true);
}

void ListComponent::setItems (juce::Array<juce::Component*> newItems)
{
    items.clear (true);

    for (auto* item : newItems)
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
