// The whole window's content over an LED wall of 1,000 to 30,000 slices, the
// document opened from its file as at a start: what one playback step, one
// slice hidden in STAGE and the FACTORY panel's unfold cost on the message
// thread, with the paint of what they leave to repaint.
#include <benchmark/benchmark.h>

#include "DrainMessages.h"
#include "LedWall.h"
#include "RepaintRecorder.h"
#include "TestSupport.h"

#include "app/MainContentComponent.h"
#include "views/SliceBrowserComponent.h"

#include <memory>

namespace
{
using namespace kintra::test;
using kintra::bench::drainMessages;

/** The main content at 1280 x 800 over a wall document, started as the app
    starts it (the document read from its file, the views built). */
struct Window
{
    explicit Window (int sliceCount)
    {
        // Where a controller opens it when no document was used before.
        writeLedWallDocument (documents().getChildFile ("Kintra/NewKintraDocument.xml"), sliceCount);
        content = std::make_unique<MainContentComponent>();
        content->setSize (1280, 800);
        content->setVisible (true); // a hidden component asks for no repaint
        recorder = new kintra::test::RepaintRecorder (*content);
        content->setCachedComponentImage (recorder); // the component owns it

        // What the start leaves to do (the first paint, what it posts) is
        // done before any round is measured.
        for (int i = 0; i < 5; ++i)
            settle();
    }

    ~Window()
    {
        content.reset();
        drainMessages();
    }

    ChaseController& controller() { return *content->chaseController; }

    /** Handles what is queued and paints what was asked to be repainted, as
        the window does before the next event. The delayed write is left out. */
    void settle()
    {
        // The delayed write of the document is measured on its own: a round
        // that happened to meet it would measure the write instead.
        controller().dataManager.stopTimer();
        drainMessages();

        if (! recorder->dirty.isEmpty())
        {
            juce::Graphics g (image);
            g.reduceClipRegion (recorder->dirty);
            recorder->paint (g);
            recorder->dirty.clear();
        }
    }

    kintra::test::TemporaryHome home;
    std::unique_ptr<MainContentComponent> content;
    kintra::test::RepaintRecorder* recorder = nullptr;
    juce::Image image { juce::Image::ARGB, 1280, 800, true };
};

/** Playback over a chase; range 1 picks it: 0 lights the wall row by row
    (each step moves the lit row on, two rows of slices change), 1 swaps two
    halves of the wall (every slice changes at every step). */
void windowPlaybackStep (benchmark::State& state)
{
    const auto count = (int) state.range (0);
    const auto everySlice = state.range (1) != 0;
    Window window (count);
    auto& c = window.controller();
    const auto grid = ledWallGrid (count);
    const auto steps = everySlice ? 2 : juce::jmin (16, grid.y);

    for (int step = 0; step < steps; ++step)
    {
        StepSlices ids;

        if (everySlice)
            for (int i = step; i < count; i += 2)
                ids.add (ledWallFirstSliceId + i);
        else
            for (int i = step * grid.x; i < juce::jmin (count, (step + 1) * grid.x); ++i)
                ids.add (ledWallFirstSliceId + i);

        c.setStep (c.currentSequence, step, ids);
    }

    c.setLastStep (steps - 1);
    window.settle();

    for (auto _ : state)
    {
        c.skipToNextStep();
        window.settle();
    }
}

/** A click on one slice's row in STAGE, hiding it or showing it again. */
void windowStageHideOneSlice (benchmark::State& state)
{
    Window window ((int) state.range (0));
    auto& rows = window.content->stageBrowser->sliceRows;
    auto* row = rows[rows.size() / 2];

    for (auto _ : state)
    {
        row->enabled = ! row->enabled;
        row->onToggle (row->enabled);
        window.settle();
    }
}

/** Unfolding the FACTORY panel; range 1 says whether the current sequence
    is new, so that the unfold generates its steps. Folding it again is not
    timed. */
void windowFactoryUnfold (benchmark::State& state)
{
    Window window ((int) state.range (0));
    auto& factory = window.content->factoryView;
    const auto fresh = state.range (1) != 0;
    auto& c = window.controller();

    auto unfold = [&] (bool open)
    {
        factory.folded = ! open;
        factory.onFoldChanged (open);
        window.settle();
    };

    unfold (true);
    unfold (false);

    for (auto _ : state)
    {
        unfold (true);

        state.PauseTiming();
        unfold (false);

        if (fresh)
        {
            auto sequences = c.dataManager.loadTree (DataIdentifiers::Sequences);
            sequences.removeChild (c.dataManager.getSequenceTree (c.currentSequence), nullptr);
        }

        state.ResumeTiming();
    }

    state.counters["steps"] = c.getLastStepIndex() + 1;
}
} // namespace

BENCHMARK (windowPlaybackStep)
    ->ArgsProduct ({ { 1000, 10000, 30000 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);
BENCHMARK (windowStageHideOneSlice)->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
BENCHMARK (windowFactoryUnfold)
    ->ArgsProduct ({ { 1000, 10000, 30000 }, { 0, 1 } })
    ->Unit (benchmark::kMillisecond);
