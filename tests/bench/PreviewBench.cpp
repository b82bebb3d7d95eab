// The preview over a large LED mapping: rectangles and 8-point polygons spread
// over a 4000 x 8800 composition, 1,000 to 30,000 slices.
#include <benchmark/benchmark.h>

#include "DrainMessages.h"
#include "LedWall.h"
#include "TestSupport.h"

#include "model/ChaseController.h"
#include "model/DataIdentifiers.h"
#include "toolkit/CanvasContainer.h"
#include "toolkit/ZoomportComponent.h"
#include "views/Preview.h"

#include <cmath>

namespace
{
using namespace kintra::test;
using kintra::bench::drainMessages;

/** A controller with the mapping in four screens and a preview on a canvas
    in a 960 x 600 zoom port, fitted as the window shows it. */
struct Mapping
{
    explicit Mapping (int sliceCount)
    {
        auto node = controller.dataManager.loadTree (DataIdentifiers::Screens);
        node.copyPropertiesAndChildrenFrom (importedLedWall (sliceCount), nullptr);

        for (int i = 0; i < sliceCount; ++i)
            (i % 2 == 0 ? evens : odds).add (ledWallFirstSliceId + i);

        zoomport.setBounds (0, 0, 960, 600);
        auto* canvas = new CanvasContainer();
        preview = new Preview (&controller);
        canvas->addAndMakeVisible (preview); // the canvas owns its children
        zoomport.setContent (canvas);        // and the zoom port its content
        controller.addListener (preview);

        preview->updateStage();
    }

    // Each its own home: a controller writes its document when it goes, and

    // the next would open it and start from what the last one left.

    kintra::test::TemporaryHome home;

    ChaseController controller;
    ZoomportComponent zoomport;
    Preview* preview = nullptr;
    StepSlices evens, odds;
};

void previewUpdateStage (benchmark::State& state)
{
    Mapping mapping ((int) state.range (0));

    for (auto _ : state)
        mapping.preview->updateStage();

    state.counters["slices"] = (double) mapping.preview->sliceButtons.size();
}

void previewUpdateStepHalfOn (benchmark::State& state)
{
    Mapping mapping ((int) state.range (0));
    auto& c = mapping.controller;
    c.setStep (0, 0, mapping.evens);
    c.setStep (0, 1, mapping.odds);
    drainMessages();

    // Every round moves between the two halves: every button changes state.
    for (auto _ : state)
    {
        c.currentStep = 1 - c.currentStep;
        mapping.preview->updateStep();
        drainMessages();
    }
}

void previewUpdateSlices (benchmark::State& state)
{
    Mapping mapping ((int) state.range (0));

    for (auto _ : state)
    {
        mapping.preview->updateSlices();
        drainMessages();
    }
}

void previewPaintAtFitScale (benchmark::State& state)
{
    Mapping mapping ((int) state.range (0));
    mapping.controller.setStep (0, 0, mapping.evens);
    mapping.preview->updateStep();
    drainMessages();

    // The scale at which the window shows the whole canvas, the preview drawn whole.
    const auto scale = mapping.zoomport.getScale();
    juce::Image image (juce::Image::ARGB, juce::roundToInt (ledWallWidth * scale),
                       juce::roundToInt (ledWallHeight * scale), true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        mapping.preview->paintEntireComponent (g, false);
    }

    state.counters["scale"] = scale;
}

void previewPaintTheWindowsView (benchmark::State& state)
{
    Mapping mapping ((int) state.range (0));
    mapping.controller.setStep (0, 0, mapping.evens);
    mapping.preview->updateStep();
    drainMessages();

    juce::Image image (juce::Image::ARGB, 960, 600, true);

    for (auto _ : state)
    {
        juce::Graphics g (image);
        mapping.zoomport.paintEntireComponent (g, false);
    }
}


void previewRepaintOneSlice (benchmark::State& state)
{
    Mapping mapping ((int) state.range (0));
    drainMessages();

    // What the window paints after one slice flipped: the slice's own area
    // of the view, every other slice skipped.
    auto* button = mapping.preview->sliceButtons[mapping.preview->sliceButtons.size() / 3];
    const auto dirty = mapping.zoomport.getLocalArea (mapping.preview, button->getDrawnArea (mapping.zoomport.getScale())
                                                                          .getSmallestIntegerContainer());
    juce::Image image (juce::Image::ARGB, 960, 600, true);

    {
        // The window has painted the whole view before anything flips.
        juce::Graphics g (image);
        mapping.zoomport.paintEntireComponent (g, false);
    }

    for (auto _ : state)
    {
        button->setToggleState (! button->getToggleState(), juce::dontSendNotification);
        juce::Graphics g (image);
        g.reduceClipRegion (dirty);
        mapping.zoomport.paintEntireComponent (g, false);
    }
}
/** A lasso over the whole mapping: toggling every slice, or (with Alt)
    hiding or showing every one of them. */
void previewLassoOverEverything (benchmark::State& state)
{
    Mapping mapping ((int) state.range (0));
    const auto mods = juce::ModifierKeys ((int) state.range (1));
    const juce::Rectangle<int> everything { 0, 0, ledWallWidth, ledWallHeight };

    for (auto _ : state)
    {
        mapping.preview->areaSelected (mapping.preview, everything, mods);
        drainMessages();
    }
}

/** What the framework does for every pointer movement over the preview: find
    the slice under the pointer, here at 1,000 places along the diagonal of
    the mapping (on slices, beside them and between them). */
void previewSliceUnderThePointer (benchmark::State& state)
{
    Mapping mapping ((int) state.range (0));
    constexpr int places = 1000;
    int found = 0;

    for (auto _ : state)
    {
        for (int i = 0; i < places; ++i)
        {
            const juce::Point<int> p { ledWallWidth * i / places, ledWallHeight * i / places };
            found += mapping.preview->getComponentAt (p) != nullptr ? 1 : 0;
        }
    }

    benchmark::DoNotOptimize (found);
    state.SetItemsProcessed (state.iterations() * places);
}
} // namespace

BENCHMARK (previewUpdateStage)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (previewUpdateStepHalfOn)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (previewUpdateSlices)->Arg (1000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (previewPaintAtFitScale)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
BENCHMARK (previewRepaintOneSlice)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
BENCHMARK (previewLassoOverEverything)
    ->ArgsProduct ({ { 1000, 10000, 30000 }, { 0, juce::ModifierKeys::altModifier } })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (previewPaintTheWindowsView)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
BENCHMARK (previewSliceUnderThePointer)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
