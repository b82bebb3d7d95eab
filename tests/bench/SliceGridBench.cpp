// The factory recalculates the grid and regenerates the steps on every change
// in the FACTORY panel and on every change of sequence, so both must stay
// quick for large LED setups.
#include <benchmark/benchmark.h>

#include "factory/SliceGrid.h"

namespace
{
/** A quadrilateral slice with a mask of 4 to 8 points around it. */
Slice makeSlice (juce::int64 id, float x, float y, float w, float h, juce::Random& random)
{
    Slice slice;
    slice.uniqueId = id;
    const std::initializer_list<juce::Point<float>> corners { { x, y }, { x + w, y }, { x + w, y + h }, { x, y + h } };
    slice.inputRect.addArray (corners);

    const auto numPoints = 4 + random.nextInt (5);

    for (int i = 0; i < numPoints; ++i)
    {
        const auto angle = juce::MathConstants<float>::twoPi * static_cast<float> (i) / static_cast<float> (numPoints);
        slice.mask.add ({ x + w * 0.5f * (1.0f + std::cos (angle)), y + h * 0.5f * (1.0f + std::sin (angle)) });
    }

    return slice;
}

/** Slices of 4 to 30 pixels scattered over a 1920 x 1080 composition. */
juce::Array<Slice> randomLayout (int count)
{
    juce::Random random (42);
    juce::Array<Slice> slices;

    for (int i = 0; i < count; ++i)
        slices.add (makeSlice (i + 1, random.nextFloat() * 1900.0f, random.nextFloat() * 1060.0f,
                               4.0f + random.nextFloat() * 26.0f, 4.0f + random.nextFloat() * 26.0f, random));

    return slices;
}

/** An LED wall: square slices in rows and columns, 12 pixels apart. */
juce::Array<Slice> gridLayout (int count)
{
    juce::Random random (42);
    juce::Array<Slice> slices;
    const auto perRow = static_cast<int> (std::ceil (std::sqrt (static_cast<double> (count))));

    for (int i = 0; i < count; ++i)
        slices.add (makeSlice (i + 1, static_cast<float> (i % perRow) * 12.0f, static_cast<float> (i / perRow) * 12.0f,
                               10.0f, 10.0f, random));

    return slices;
}

void recalculateAndSort (benchmark::State& state, const juce::Array<Slice>& slices, GridPattern pattern)
{
    size_t steps = 0;

    for (auto _ : state)
    {
        SliceGrid grid;
        grid.recalculate (slices);
        steps = static_cast<size_t> (grid.sort (pattern).size());
        benchmark::DoNotOptimize (steps);
    }

    state.counters["steps"] = static_cast<double> (steps);
}

void BM_RandomLayout (benchmark::State& state)
{
    recalculateAndSort (state, randomLayout (static_cast<int> (state.range (0))), {});
}

void BM_GridLayout (benchmark::State& state)
{
    recalculateAndSort (state, gridLayout (static_cast<int> (state.range (0))), {});
}

void BM_GridLayoutMirroredRows (benchmark::State& state)
{
    GridPattern pattern;
    pattern.grain = GridPattern::row;
    pattern.mirrorX = pattern.mirrorY = true;
    pattern.random = true;
    recalculateAndSort (state, gridLayout (static_cast<int> (state.range (0))), pattern);
}

/** Given borders (the grid border editor's), 64 columns by 36 rows. */
void BM_RandomLayoutGivenBorders (benchmark::State& state)
{
    const auto slices = randomLayout (static_cast<int> (state.range (0)));
    juce::Array<int> x, y;

    for (int i = 0; i <= 64; ++i)
        x.add (i * 30);

    for (int i = 0; i <= 36; ++i)
        y.add (i * 30);

    for (auto _ : state)
    {
        SliceGrid grid;
        grid.setBorders (x, y);
        grid.recalculate (slices);
        benchmark::DoNotOptimize (grid.sort ({}).size());
    }
}
} // namespace

BENCHMARK (BM_RandomLayout)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GridLayout)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_GridLayoutMirroredRows)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RandomLayoutGivenBorders)->Arg (2000)->Arg (10000)->Unit (benchmark::kMillisecond);
