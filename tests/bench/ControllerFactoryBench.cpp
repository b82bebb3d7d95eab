// What the FACTORY panel costs per change: the controller decodes the visible
// slices from the document, recalculates the grid and writes up to 1024
// generated steps back, each step an undoable edit, then prunes and saves.
#include <benchmark/benchmark.h>

#include "TestSupport.h"

#include "model/ChaseController.h"
#include "model/DataIdentifiers.h"

namespace
{
/** An LED wall of square slices, 12 pixels apart, on one screen. */
void addWall (ChaseController& controller, int count)
{
    Screen screen;
    screen.uniqueId = 1;
    screen.name = "Wall";
    const auto perRow = static_cast<int> (std::ceil (std::sqrt (static_cast<double> (count))));

    for (int i = 0; i < count; ++i)
    {
        Slice slice;
        slice.uniqueId = 1000 + i;
        slice.name = "Slice " + juce::String (i);
        const auto x = static_cast<float> (i % perRow) * 12.0f;
        const auto y = static_cast<float> (i / perRow) * 12.0f;
        slice.inputRect.addArray ({ juce::Point<float> { x, y }, { x + 10.0f, y }, { x + 10.0f, y + 10.0f }, { x, y + 10.0f } });
        screen.slices.add (slice);
    }

    controller.dataManager.loadTree (DataIdentifiers::Screens).appendChild (screen.toValueTree(), nullptr);
}

void recalculateGridOnAWall (benchmark::State& state, int grain)
{
    // Each its own home: a controller writes its document when it goes, and
    // the next would open it and start from what the last one left.
    kintra::test::TemporaryHome home;
    ChaseController controller;
    addWall (controller, static_cast<int> (state.range (0)));

    GridPattern pattern;
    pattern.grain = grain;
    controller.recalculateGrid();
    controller.setGridPattern (pattern); // the sequence now stores the pattern

    for (auto _ : state)
    {
        controller.recalculateGrid();
        benchmark::ClobberMemory();
    }

    state.counters["steps"] = controller.getLastStepIndex() + 1;
}

void BM_RecalculateGridCellByCell (benchmark::State& state) { recalculateGridOnAWall (state, GridPattern::horizontal); }
void BM_RecalculateGridRowByRow (benchmark::State& state)   { recalculateGridOnAWall (state, GridPattern::row); }
} // namespace

BENCHMARK (BM_RecalculateGridCellByCell)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RecalculateGridRowByRow)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
