#pragma once

#include "toolkit/ZoomableComponent.h"

//==============================================================================
/** The zoomable canvas: it owns its children and keeps itself 100 px larger
    than their union on every side, so that there is always empty space around
    the slices to start a lasso or a pan drag in.
*/
class CanvasContainer : public ZoomableComponent
{
public:
    CanvasContainer();
    ~CanvasContainer() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void childrenChanged() override;
    void childBoundsChanged (juce::Component* child) override;

    void adjustBounds();

    static constexpr int margin = 100;

    juce::Point<int> lastUnionSize;

    /** Top-left corner of that union: the children's transforms are built
        from it. */
    juce::Point<int> lastUnionOrigin;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CanvasContainer)
};
