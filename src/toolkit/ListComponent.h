#pragma once

#include "toolkit/FoldableContent.h"

//==============================================================================
/** A foldable panel's content that stacks the rows it owns from top to bottom.
    All rows of one list are expected to be equally wide: the list takes the
    width of its last row. */
class ListComponent : public FoldableContent
{
public:
    ListComponent() = default;
    ~ListComponent() override;

    /** Takes ownership of the given rows and deletes the current rows that
        are not among them; a current row given again is kept. */
    void setItems (juce::Array<juce::Component*> newItems);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

    juce::OwnedArray<juce::Component> items;

private:
    void fitToItems();
    void stackItems();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListComponent)
};
