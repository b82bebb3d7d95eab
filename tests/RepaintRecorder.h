#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kintra::test
{
/** Set on a component without a window: keeps what the component is asked
    to repaint instead of passing it on, so that a test or a benchmark can
    paint exactly that, as the window would. The component owns it. */
struct RepaintRecorder : juce::CachedComponentImage
{
    explicit RepaintRecorder (juce::Component& c) : owner (c) {}

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override { dirty.add (owner.getLocalBounds()); return false; }
    bool invalidate (const juce::Rectangle<int>& area) override { dirty.add (area); return false; }
    void releaseResources() override {}

    juce::Component& owner;
    juce::RectangleList<int> dirty;
};
} // namespace kintra::test
