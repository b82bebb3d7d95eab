// The costliest logos there may be: JPEGs of the largest size, 4096 x 4096
// when sequential, 2048 x 2048 when progressive and 1024 x 1024 when
// arithmetic-coded, full of noise in the
// highest quality, so that every scan carries as much data as it can, read
// from memory. Some are refused part way, at the scan that brings the work
// beyond the reader's limit, and their time is what the refusal costs; "read"
// tells which.
#include <benchmark/benchmark.h>

#include "JpegScans.h"
#include "toolkit/LogoReader.h"

#include <cmath>

namespace
{
namespace jpeg = kintra::test::jpeg;

juce::Image noise (int side)
{
    return jpeg::noiseImage (side, side);
}

juce::Image largestProgressive()
{
    return noise (static_cast<int> (std::sqrt (LogoReader::maxProgressivePixels)));
}

void readAndReport (benchmark::State& state, const juce::MemoryBlock& file)
{
    bool read = false;

    for (auto _ : state)
        read = LogoReader::decode (file.getData(), file.getSize()).isValid();

    state.counters["read"] = read ? 1.0 : 0.0;
    state.counters["file_MiB"] = static_cast<double> (file.getSize()) / (1024.0 * 1024.0);
}

/** One sequential scan of all components. */
void LogoReadLargestJpegSequential (benchmark::State& state)
{
    static const auto file = jpeg::encode (noise (LogoReader::maxSide), 100, { jpeg::scan (0, 3, 0, 63, 0, 0) });
    readAndReport (state, file);
}

/** libjpeg's usual progression (10 scans). */
void LogoReadLargestJpegUsualProgression (benchmark::State& state)
{
    static const auto file = jpeg::encode (largestProgressive(), 100);
    readAndReport (state, file);
}

/** As many single-coefficient scans as the scan limit lets through. */
void LogoReadLargestJpegNarrowScans (benchmark::State& state)
{
    static const auto file = jpeg::encode (largestProgressive(), 100, jpeg::narrowScans (LogoReader::maxScans));
    readAndReport (state, file);
}

/** Arithmetic-coded in one scan, as large as the reader takes it. */
void LogoReadLargestJpegArithmetic (benchmark::State& state)
{
    static const auto file = jpeg::encode (noise (1024), 100, { jpeg::scan (0, 3, 0, 63, 0, 0) }, true);
    readAndReport (state, file);
}

/** Every coefficient refined bit by bit (44 scans). */
void LogoReadLargestJpegFullRefinements (benchmark::State& state)
{
    static const auto file = jpeg::encode (largestProgressive(), 100, jpeg::fullRefinements());
    readAndReport (state, file);
}
} // namespace

BENCHMARK (LogoReadLargestJpegSequential)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (LogoReadLargestJpegUsualProgression)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (LogoReadLargestJpegNarrowScans)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (LogoReadLargestJpegFullRefinements)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (LogoReadLargestJpegArithmetic)->Unit (benchmark::kMillisecond)->Iterations (5);
