#pragma once

// Contents and followers that record what the zoom port tells them.

#include "toolkit/CanvasContainer.h"
#include "toolkit/ZoomportComponent.h"

namespace kintra::test
{
/** A slice stand-in: a coloured block that counts the presses it receives. */
class Block : public juce::Component
{
public:
    explicit Block (juce::Colour c) : colour (c) {}

    void paint (juce::Graphics& g) override { g.fillAll (colour); }
    void mouseDown (const juce::MouseEvent&) override { ++presses; }

    juce::Colour colour;
    int presses = 0;
};

struct Selection
{
    juce::Component* source = nullptr;
    juce::Rectangle<int> area;
    juce::ModifierKeys mods;
};

/** The canvas with a record of its lassos and zoom steps. */
class RecordingCanvas : public CanvasContainer
{
public:
    void areaSelected (juce::Rectangle<int> area, juce::ModifierKeys mods) override
    {
        selections.add ({ this, area, mods });
    }

    void zoomChanged() override { ++zoomSteps; }

    juce::Array<Selection> selections;
    int zoomSteps = 0;
};

class RecordingFollower : public ZoomportComponent::MouseActionFollower
{
public:
    explicit RecordingFollower (juce::Array<juce::String>* sharedLog = nullptr, juce::String tag = {})
        : log (sharedLog), name (std::move (tag)) {}

    void areaSelected (juce::Component* source, juce::Rectangle<int> area, juce::ModifierKeys mods) override
    {
        selections.add ({ source, area, mods });

        if (log != nullptr)
            log->add (name);
    }

    juce::Array<Selection> selections;
    juce::Array<juce::String>* log;
    juce::String name;
};

/** Two blocks whose union is 400 x 300, so the canvas is 600 x 500 and an
    800 px wide zoom port fits it at scale 1 exactly. */
inline RecordingCanvas* makeCanvas (Block*& first, Block*& second)
{
    auto* canvas = new RecordingCanvas();
    first = new Block (juce::Colours::orange);
    second = new Block (juce::Colours::steelblue);
    first->setBounds (0, 0, 200, 150);
    second->setBounds (250, 150, 150, 150);
    canvas->addAndMakeVisible (first);
    canvas->addAndMakeVisible (second);
    return canvas;
}

/** A zoom port showing the canvas of makeCanvas. */
struct CanvasInZoomport
{
    void showCanvas (juce::Rectangle<int> bounds)
    {
        zoomport.setBounds (bounds);
        canvas = makeCanvas (first, second);
        zoomport.setContent (canvas);
    }

    ZoomportComponent zoomport;
    RecordingCanvas* canvas = nullptr;
    Block* first = nullptr;
    Block* second = nullptr;
};

inline float translationX (const juce::Component& c) { return c.getTransform().getTranslationX(); }
inline float translationY (const juce::Component& c) { return c.getTransform().getTranslationY(); }
} // namespace kintra::test
