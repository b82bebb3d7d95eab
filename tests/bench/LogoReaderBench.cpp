// The costliest logos there may be: JPEGs full of noise in the highest
// quality, so that every scan carries as much data as it can, read from
// memory. Most are the largest of their kind the reader takes, found by
// trying plain images of the same scans (what a file may cost is known
// before its data is decoded, whatever the data); the usual progression of
// 4096 x 4096 pixels is refused part way, at the scan that brings the work
// beyond the reader's limit, and its time is what the refusal costs. "read"
// tells which.
#include <benchmark/benchmark.h>

#include "JpegScans.h"
#include "toolkit/LogoReader.h"

#include <functional>

namespace
{
namespace jpeg = kintra::test::jpeg;

const auto oneScan = jpeg::Scans { jpeg::scan (0, 3, 0, 63, 0, 0) };

bool reads (const juce::MemoryBlock& file)
{
    return LogoReader::decode (file.getData(), file.getSize()).isValid();
}

/** The largest n from 1 to high for which the file made of n reads, found by
    halving; 1 when none does. */
int largestRead (int high, const std::function<juce::MemoryBlock (int)>& fileOf)
{
    int low = 1;

    while (low < high)
    {
        const auto middle = (low + high + 1) / 2;

        if (reads (fileOf (middle)))
            low = middle;
        else
            high = middle - 1;
    }

    return low;
}

/** The largest square of whole blocks in which the reader takes the scans. */
int largestSide (const jpeg::Scans& scans, bool arithmetic = false)
{
    return 8 * largestRead (LogoReader::maxSide / 8, [&] (int blocks) {
        return jpeg::encode (jpeg::plainImage (8 * blocks, 8 * blocks, juce::Colours::orange), 100, scans, arithmetic);
    });
}

juce::MemoryBlock noise (int side, const jpeg::Scans& scans, bool arithmetic = false)
{
    return jpeg::encode (jpeg::noiseImage (side, side), 100, scans, arithmetic);
}

void readAndReport (benchmark::State& state, const juce::MemoryBlock& file)
{
    juce::Image image;

    for (auto _ : state)
        image = LogoReader::decode (file.getData(), file.getSize());

    state.counters["read"] = image.isValid() ? 1.0 : 0.0;
    state.counters["width"] = image.getWidth();
    state.counters["height"] = image.getHeight();
    state.counters["file_MiB"] = static_cast<double> (file.getSize()) / (1024.0 * 1024.0);
}

/** One sequential scan of all components, 4096 x 4096 pixels. */
void LogoReadLargestJpegSequential (benchmark::State& state)
{
    static const auto file = noise (LogoReader::maxSide, oneScan);
    readAndReport (state, file);
}

/** libjpeg's usual progression (10 scans) of 3000 x 2000 pixels, a photo's size. */
void LogoReadJpegUsualProgression3000x2000 (benchmark::State& state)
{
    static const auto file = jpeg::encode (jpeg::noiseImage (3000, 2000), 100);
    readAndReport (state, file);
}

/** The usual progression of 4096 x 4096 pixels, refused part way. */
void LogoReadJpegUsualProgression4096x4096 (benchmark::State& state)
{
    static const auto file = noise (LogoReader::maxSide, {});
    readAndReport (state, file);
}

/** The costliest scan to decode, the full detail of a component, sent again
    and again as far as the limit lets it, 1024 x 1024 pixels. */
void LogoReadLargestJpegDenseScans (benchmark::State& state)
{
    static const auto plain = jpeg::encode (jpeg::plainImage (1024, 1024, juce::Colours::orange), 100, jpeg::denseScans());
    static const auto times = largestRead (LogoReader::maxScans - 1, [] (int n) { return jpeg::withLastScanRepeated (plain, n); });
    static const auto file = jpeg::withLastScanRepeated (noise (1024, jpeg::denseScans()), times);
    readAndReport (state, file);
    state.counters["times"] = times;
}

/** As many single-coefficient scans as the scan limit lets through. */
void LogoReadLargestJpegNarrowScans (benchmark::State& state)
{
    static const auto scans = jpeg::narrowScans (LogoReader::maxScans);
    static const auto file = noise (largestSide (scans), scans);
    readAndReport (state, file);
}

/** Every coefficient refined bit by bit (44 scans). */
void LogoReadLargestJpegFullRefinements (benchmark::State& state)
{
    static const auto file = noise (largestSide (jpeg::fullRefinements()), jpeg::fullRefinements());
    readAndReport (state, file);
}

/** Arithmetic-coded in one scan. */
void LogoReadLargestJpegArithmetic (benchmark::State& state)
{
    static const auto file = noise (largestSide (oneScan, true), oneScan, true);
    readAndReport (state, file);
}
} // namespace

BENCHMARK (LogoReadLargestJpegSequential)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (LogoReadJpegUsualProgression3000x2000)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (LogoReadJpegUsualProgression4096x4096)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (LogoReadLargestJpegDenseScans)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (LogoReadLargestJpegNarrowScans)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (LogoReadLargestJpegFullRefinements)->Unit (benchmark::kMillisecond)->Iterations (5);
BENCHMARK (LogoReadLargestJpegArithmetic)->Unit (benchmark::kMillisecond)->Iterations (5);
