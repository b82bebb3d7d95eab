#include "toolkit/LogoReader.h"

#include "toolkit/ExternalXml.h"

#include <png.h>
#include <turbojpeg.h>

#include <memory>

namespace
{
//==============================================================================
// The byte orders the framework keeps its pixels in, as the libraries name them.
constexpr auto pngFormatOfARGB = juce::PixelARGB::indexA == 3
                                     ? (juce::PixelARGB::indexB == 0 ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA)
                                     : (juce::PixelARGB::indexR == 1 ? PNG_FORMAT_ARGB : PNG_FORMAT_ABGR);
constexpr auto jpegFormatOfRGB = juce::PixelRGB::indexR == 2 ? TJPF_BGR : TJPF_RGB;

bool sideFits (long long side)
{
    return side >= 1 && side <= LogoReader::maxSide;
}

/** A new image whose pixel memory could be had; an invalid one otherwise
    (the framework hands out an image without memory when the allocation
    fails, and anything written into it would crash). */
juce::Image allocate (juce::Image::PixelFormat format, int width, int height)
{
    juce::Image image (format, width, height, false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    return pixels.data != nullptr ? image : juce::Image();
}

//==============================================================================
struct PngImage
{
    png_image image {};

    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free (&image); }
};

juce::Image decodePng (const void* data, size_t size)
{
    PngImage png;

    if (png_image_begin_read_from_memory (&png.image, data, size) == 0)
        return {};

    if (! sideFits (png.image.width) || ! sideFits (png.image.height))
        return {};

    auto image = allocate (juce::Image::ARGB, static_cast<int> (png.image.width), static_cast<int> (png.image.height));

    if (! image.isValid())
        return {};

    png.image.format = pngFormatOfARGB;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    if (png_image_finish_read (&png.image, nullptr, pixels.data, pixels.lineStride, nullptr) == 0)
        return {};

    // libpng gives straight alpha; the framework draws premultiplied pixels.
    for (int y = 0; y < pixels.height; ++y)
    {
        auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));

        for (int x = 0; x < pixels.width; ++x)
            pixel[x].premultiply();
    }

    return image;
}

//==============================================================================
juce::Image decodeJpeg (const void* data, size_t size)
{
    const std::unique_ptr<void, int (*) (tjhandle)> decoder (tjInitDecompress(), tjDestroy);

    if (decoder == nullptr)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);
    const auto length = static_cast<unsigned long> (size);
    int width = 0, height = 0, subsampling = 0, colourSpace = 0;

    if (tjDecompressHeader3 (decoder.get(), bytes, length, &width, &height, &subsampling, &colourSpace) != 0)
        return {};

    if (! sideFits (width) || ! sideFits (height))
        return {};

    auto image = allocate (juce::Image::RGB, width, height);

    if (! image.isValid())
        return {};

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    // A warning means damaged data (a file cut short is filled up with grey):
    // such a logo is refused like any other damaged one. The scan limit stops
    // progressive files whose thousands of scans take minutes.
    if (tjDecompress2 (decoder.get(), bytes, length, pixels.data, width, pixels.lineStride, height, jpegFormatOfRGB,
                       TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS)
        != 0)
        return {};

    return image;
}
} // namespace

//==============================================================================
LogoReader::Format LogoReader::formatOf (const juce::File& file)
{
    const auto name = file.getFileName();
    const auto ignoreCase = ! juce::File::areFileNamesCaseSensitive();

    if (name.matchesWildcard ("*.png", ignoreCase))
        return Format::png;

    if (name.matchesWildcard ("*.jpg", ignoreCase) || name.matchesWildcard ("*.jpeg", ignoreCase))
        return Format::jpeg;

    return Format::none;
}

juce::Image LogoReader::read (const juce::File& file)
{
    const auto format = formatOf (file);

    // Only a regular file: opening a named pipe would wait for a writer for ever.
    if (format == Format::none || ! ExternalXml::isPlainFile (file) || file.getSize() > maxFileSize)
        return {};

    juce::FileInputStream in (file);
    juce::MemoryBlock bytes;

    // Read no more than the limit, even from a file that grows meanwhile.
    if (in.failedToOpen() || in.readIntoMemoryBlock (bytes, maxFileSize + 1) > static_cast<size_t> (maxFileSize))
        return {};

    return decode (bytes.getData(), bytes.getSize(), format);
}

juce::Image LogoReader::decode (const void* data, size_t size, Format format)
{
    if (data == nullptr || size == 0)
        return {};

    switch (format)
    {
        case Format::png:  return decodePng (data, size);
        case Format::jpeg: return decodeJpeg (data, size);
        case Format::none: break;
    }

    return {};
}
