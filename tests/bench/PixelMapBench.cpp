// The pixel map of a large LED setup: 10,000 slices on a 4000 x 8800
// composition, rendered (and encoded) in one go while the user waits for the
// save dialog.
#include <benchmark/benchmark.h>

#include "views/PixelMapCreator.h"

#include <fstream>
#include <string>

namespace
{
/** 100 columns by 100 rows of named slices (40 x 88 px), every tenth turned a
    quarter and every seventh with a six-point mask. */
juce::Array<Screen> ledWall()
{
    juce::Array<Screen> screens;

    for (int s = 0; s < 4; ++s)
    {
        Screen screen;
        screen.name = "Screen " + juce::String (s + 1);

        for (int i = 0; i < 2500; ++i)
        {
            const auto index = s * 2500 + i;
            const auto x = static_cast<float> ((index % 100) * 40);
            const auto y = static_cast<float> ((index / 100) * 88);

            Slice slice;
            slice.name = "Slice " + juce::String (index + 1);
            slice.uniqueId = index + 1;
            slice.inputRect.add ({ x, y });
            slice.inputRect.add ({ x + 40.0f, y });
            slice.inputRect.add ({ x + 40.0f, y + 88.0f });
            slice.inputRect.add ({ x, y + 88.0f });

            if (index % 10 == 0)
                slice.inputOrientation = juce::MathConstants<float>::halfPi;

            if (index % 7 == 0)
                for (int p = 0; p < 6; ++p)
                {
                    const auto angle = juce::MathConstants<float>::twoPi * static_cast<float> (p) / 6.0f;
                    slice.mask.add ({ x + 20.0f + 19.0f * std::cos (angle), y + 44.0f + 43.0f * std::sin (angle) });
                }

            screen.slices.add (slice);
        }

        screens.add (screen);
    }

    return screens;
}

/** The process's peak resident memory in MB since the last reset. */
double peakResidentMB()
{
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind ("VmHWM:", 0) == 0)
            return std::stod (line.substr (6)) / 1024.0;

    return 0.0;
}

/** Starts a new peak: writing 5 to clear_refs resets VmHWM to the current size. */
void resetPeak()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}

void renderAndReport (benchmark::State& state, bool encode)
{
    const auto screens = ledWall();
    const juce::Point<int> resolution { 4000, 8800 };
    resetPeak();
    const auto before = peakResidentMB();

    for (auto _ : state)
    {
        auto image = PixelMapCreator::render (screens, resolution);

        if (encode)
        {
            juce::MemoryOutputStream out;
            juce::PNGImageFormat().writeImageToStream (image, out);
            benchmark::DoNotOptimize (out.getDataSize());
        }

        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }

    state.counters["peak_MB"] = peakResidentMB();
    state.counters["peak_above_start_MB"] = peakResidentMB() - before;
}

void PixelMapRender10000Slices (benchmark::State& state) { renderAndReport (state, false); }
void PixelMapRenderAndEncode10000Slices (benchmark::State& state) { renderAndReport (state, true); }
} // namespace

BENCHMARK (PixelMapRender10000Slices)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (PixelMapRenderAndEncode10000Slices)->Unit (benchmark::kMillisecond)->Iterations (2);
