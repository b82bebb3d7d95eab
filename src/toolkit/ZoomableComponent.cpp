/*
 * Empty defaults, so content may ignore lassos and zoom steps.
 */
#include "toolkit/ZoomableComponent.h"

void ZoomableComponent::areaSelected (juce::Rectangle<int>, juce::ModifierKeys)
{
}

void ZoomableComponent::zoomChanged()
{
}
