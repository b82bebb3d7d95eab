// The pixel map of a large LED setup: 10,000 slices on a 4000 x 8800
// composition, rendered (and encoded) in one go while the user waits for the
// save dialog; and the largest composition a map is made of, whose large
// slices all carry the largest logo.
//
// Memory is the export's own: one more export runs in a forked child, which
// first hands the heap the earlier benchmarks left behind back to the system,
// and its peak resident size above its size at the start is reported. The
// process's own peak would also hold whatever the benchmarks before raised it
// to.
#include <benchmark/benchmark.h>

#include "PeakMemory.h"
#include "TestSupport.h"
#include "toolkit/LogoReader.h"
#include "views/PixelMapCreator.h"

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

void exportOnce (const juce::Array<Screen>& screens, juce::Point<int> resolution, bool encode)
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

void renderAndReport (benchmark::State& state, const juce::Array<Screen>& screens, juce::Point<int> resolution,
                      bool encode)
{
    for (auto _ : state)
        exportOnce (screens, resolution, encode);

    state.counters["own_peak_MiB"] = kintra::bench::ownCost ([&] { exportOnce (screens, resolution, encode); }).peakMiB;
}

void PixelMapRender10000Slices (benchmark::State& state) { renderAndReport (state, ledWall(), { 4000, 8800 }, false); }
void PixelMapRenderAndEncode10000Slices (benchmark::State& state) { renderAndReport (state, ledWall(), { 4000, 8800 }, true); }

/** The largest composition, 8 x 8 slices of 2048 px, each large enough for
    the logo, and the largest logo there may be (4096 x 4096) in the folder. */
void PixelMapRenderAndEncodeLargestComposition (benchmark::State& state)
{
    kintra::test::TemporaryHome home;
    const auto logo = kintra::test::documents().getChildFile ("Kintra/logo/logo.png");
    logo.getParentDirectory().createDirectory();

    {
        juce::Image image (juce::Image::RGB, LogoReader::maxSide, LogoReader::maxSide, true);
        juce::Graphics (image).fillCheckerBoard (image.getBounds().toFloat(), 256.0f, 256.0f, juce::Colours::orange,
                                                 juce::Colours::purple);
        juce::FileOutputStream out (logo);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    constexpr auto side = PixelMapCreator::maxSide;
    constexpr auto slice = side / 8;
    Screen screen;
    screen.name = "Wall";

    for (int i = 0; i < 64; ++i)
    {
        const auto x = static_cast<float> ((i % 8) * slice), y = static_cast<float> ((i / 8) * slice);
        Slice s;
        s.name = "Panel " + juce::String (i + 1);
        s.uniqueId = i + 1;
        s.inputRect = kintra::test::points ({ { x, y }, { x + slice, y }, { x + slice, y + slice }, { x, y + slice } });
        screen.slices.add (s);
    }

    renderAndReport (state, { screen }, { side, side }, true);
}

/** A 17 KB PNG that declares 12,000 x 12,000 pixels, as the logo. */
void LogoReadRefusesDeclaredGiant (benchmark::State& state)
{
    const auto file = juce::File (KINTRA_SOURCE_DIR).getChildFile ("tests/data/logos/huge.png");
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);

    for (auto _ : state)
        benchmark::DoNotOptimize (LogoReader::decode (bytes.getData(), bytes.getSize()));
}
} // namespace

BENCHMARK (PixelMapRender10000Slices)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (PixelMapRenderAndEncode10000Slices)->Unit (benchmark::kMillisecond)->Iterations (2);
BENCHMARK (PixelMapRenderAndEncodeLargestComposition)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (LogoReadRefusesDeclaredGiant)->Unit (benchmark::kMicrosecond);
