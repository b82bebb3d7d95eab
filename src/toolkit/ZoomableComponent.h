#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** Anything a ZoomportComponent can show. The zoom port keeps zoom and pan in
    this component's transform and tells it about lassos and zoom steps.
*/
class ZoomableComponent : public juce::Component
{
public:
    ZoomableComponent() = default;
    ~ZoomableComponent() override = default;

    /** A lasso ended over this component; the area is in its own coordinates. */
    virtual void areaSelected (juce::Rectangle<int> area, juce::ModifierKeys mods);

    /** The zoom port changed the zoom by one zoom step (not by a refit). */
    virtual void zoomChanged();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomableComponent)
};
