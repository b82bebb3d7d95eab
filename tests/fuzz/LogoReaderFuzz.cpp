// Arbitrary bytes as the pixel map's logo; their first bytes choose the
// decoder, as they do for a file.
//
// libpng and libjpeg-turbo are the system's, without the fuzzer's
// instrumentation: the search is guided by our side of the reading only.
#include "toolkit/LogoReader.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace
{
void read (const uint8_t* data, size_t size)
{
    const auto image = LogoReader::decode (data, size);

    if (! image.isValid())
        return;

    if (image.getWidth() > LogoReader::maxSide || image.getHeight() > LogoReader::maxSide)
        std::abort();

    // Touch both ends of every row, so the sanitizers see the whole image.
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    volatile juce::uint32 sink = 0;

    for (int y = 0; y < pixels.height; ++y)
        sink = sink + pixels.getPixelColour (0, y).getARGB() + pixels.getPixelColour (pixels.width - 1, y).getARGB();
}
} // namespace

extern "C" size_t LLVMFuzzerMutate (uint8_t* data, size_t size, size_t maxSize);

/** libFuzzer's own mutation, after which every whole chunk of a PNG gets its
    checksum again: libpng refuses a chunk whose checksum fails before it
    looks inside, so a mutation inside a chunk would otherwise never reach
    the decoder. */
extern "C" size_t LLVMFuzzerCustomMutator (uint8_t* data, size_t size, size_t maxSize, unsigned int)
{
    size = LLVMFuzzerMutate (data, size, maxSize);

    if (size < 8 || std::memcmp (data, "\x89PNG\r\n\x1a\n", 8) != 0)
        return size;

    auto bigEndian = [] (const uint8_t* p) {
        return (uint32_t (p[0]) << 24) | (uint32_t (p[1]) << 16) | (uint32_t (p[2]) << 8) | uint32_t (p[3]);
    };

    for (size_t chunk = 8; chunk + 12 <= size;)
    {
        const auto length = bigEndian (data + chunk);

        if (length > size - chunk - 12)
            break;

        const auto crc = ::crc32 (0, data + chunk + 4, length + 4);
        auto* end = data + chunk + 8 + length;
        end[0] = uint8_t (crc >> 24);
        end[1] = uint8_t (crc >> 16);
        end[2] = uint8_t (crc >> 8);
        end[3] = uint8_t (crc);
        chunk += 12 + length;
    }

    return size;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    read (data, size);
    return 0;
}
