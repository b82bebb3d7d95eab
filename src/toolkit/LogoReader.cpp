#include "toolkit/LogoReader.h"

#include "toolkit/ExternalXml.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE declared first
#include <cstring>
#include <iterator>
#include <utility>

#include <jerror.h>
#include <jpeglib.h>

namespace
{
//==============================================================================
// The byte orders the framework keeps its pixels in, as the libraries name them.
constexpr auto pngFormatOfARGB = juce::PixelARGB::indexA == 3
                                     ? (juce::PixelARGB::indexB == 0 ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA)
                                     : (juce::PixelARGB::indexR == 1 ? PNG_FORMAT_ARGB : PNG_FORMAT_ABGR);
constexpr auto jpegColourSpaceOfRGB = juce::PixelRGB::indexR == 2 ? JCS_EXT_BGR : JCS_EXT_RGB;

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

bool startsWith (const void* data, size_t size, const char* signature, size_t length)
{
    return size >= length && std::memcmp (data, signature, length) == 0;
}

//==============================================================================
constexpr size_t pngSignatureSize = 8;

/** The chunks besides the critical ones that libpng's simplified reader
    takes into account for a logo: those that say how the samples map to
    colours. */
constexpr const char* colourChunks[] = { "tRNS", "gAMA", "sRGB", "cHRM", "iCCP" };

bool isLetter (char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

enum class Walk
{
    refused,
    whole,
    trimmed
};

/** Walks the PNG's chunks up to IEND, keeping the critical chunks and the
    first of each colour chunk; text, palettes of suggestions and the like
    are left out. When out is given, the signature and the kept chunks are
    written to it.

    libpng believes a chunk's length and allocates it before reading it
    (Debian's build lets a chunk beyond its 8 MB cap go on as a warning), and
    inflates every compressed text or profile up to that cap: a 49-byte file
    claiming a 2 GB text took 2 GB, a 7 MB file of a thousand compressed
    texts 7 GB and many seconds. So a chunk claiming more bytes than the file
    holds, or whose type is not four letters, refuses the whole file. */
Walk walkChunks (const juce::uint8* bytes, size_t size, juce::OutputStream* out)
{
    constexpr size_t header = 8, checksum = 4;
    bool seen[std::size (colourChunks)] {};
    auto walk = Walk::whole;

    if (out != nullptr)
        out->write (bytes, pngSignatureSize);

    for (size_t at = pngSignatureSize; at < size;)
    {
        if (size - at < header + checksum)
            return Walk::refused;

        const auto length = juce::ByteOrder::bigEndianInt (bytes + at);
        const auto* type = reinterpret_cast<const char*> (bytes + at + 4);

        if (length > size - at - header - checksum || ! std::all_of (type, type + 4, isLetter))
            return Walk::refused;

        const auto critical = (type[0] & 0x20) == 0;
        auto keep = critical;

        for (size_t i = 0; i < std::size (colourChunks); ++i)
            if (std::memcmp (type, colourChunks[i], 4) == 0)
                keep = ! std::exchange (seen[i], true);

        const auto whole = header + length + checksum;

        if (! keep)
            walk = Walk::trimmed;
        else if (out != nullptr)
            out->write (bytes + at, whole);

        at += whole;

        if (std::memcmp (type, "IEND", 4) == 0)
            break;
    }

    return walk;
}

//==============================================================================
struct PngImage
{
    png_image image {};

    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free (&image); }
};

juce::Image decodePngChunks (const void* data, size_t size)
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

    // 16-bit samples of a file that says nothing about its colours are sRGB,
    // as for 8-bit ones, the framework's reader and other viewers (libpng
    // would take them as linear and brighten mid-grey from 128 to 186).
    png.image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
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

juce::Image decodePng (const void* data, size_t size)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);

    switch (walkChunks (bytes, size, nullptr))
    {
        case Walk::refused: return {};
        case Walk::whole:   return decodePngChunks (data, size);
        case Walk::trimmed: break;
    }

    juce::MemoryOutputStream kept;
    walkChunks (bytes, size, &kept);
    return decodePngChunks (kept.getData(), kept.getDataSize());
}

//==============================================================================
/** Warnings after which libjpeg still has every pixel of the image: a file
    that ends without its end marker, a few stray bytes before a marker, a
    header of a later JFIF revision or an unknown Adobe colour transform.
    Other readers show such files; any other warning (a scan cut short,
    corrupt entropy data, a bogus progression) refuses the file.

    The arithmetic decoder reads on past the end of a scan cut short as if
    zero bytes followed and warns of nothing but the file's end, so for an
    arithmetic-coded file that end refuses it (with a file whose only fault
    is its missing end marker). */
bool leavesThePixelsWhole (int warning, bool arithmeticCoded)
{
    return (warning == JWRN_JPEG_EOF && ! arithmeticCoded) || warning == JWRN_EXTRANEOUS_DATA
           || warning == JWRN_JFIF_MAJOR || warning == JWRN_ADOBE_XFORM;
}

/** One JPEG decoding through libjpeg. libjpeg never returns from a fatal
    error: its error manager jumps back to the call that started the step,
    which then reports failure. The steps keep no objects that need
    destroying on their stack, so the jump leaves nothing behind; the
    decompressor itself is destroyed with this object. */
class JpegDecoder
{
public:
    JpegDecoder()
    {
        info.err = jpeg_std_error (&errors.manager);
        errors.manager.error_exit = refuse;
        errors.manager.emit_message = noteMessage;
        progress.manager.progress_monitor = countWork;
    }

    ~JpegDecoder() { jpeg_destroy_decompress (&info); }

    /** Reads the header up to the first scan; false when that fails. */
    bool readHeader (const void* data, size_t size)
    {
        if (setjmp (errors.escape) != 0)
            return false;

        jpeg_create_decompress (&info);
        info.progress = &progress.manager;
        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), static_cast<unsigned long> (size));
        jpeg_read_header (&info, TRUE);
        info.out_color_space = jpegColourSpaceOfRGB;
        progress.work = outputWork (info);
        return true;
    }

    int width() const { return static_cast<int> (info.image_width); }
    int height() const { return static_cast<int> (info.image_height); }

    /** Decodes every scan and writes the rows into the pixels, which are as
        large as the header said; false when that fails. */
    bool readRows (const juce::Image::BitmapData& pixels)
    {
        if (setjmp (errors.escape) != 0)
            return false;

        jpeg_start_decompress (&info);

        if (static_cast<int> (info.output_width) != pixels.width || static_cast<int> (info.output_height) != pixels.height
            || info.output_components != pixels.pixelStride)
            return false;

        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels.getLinePointer (static_cast<int> (info.output_scanline));

            if (jpeg_read_scanlines (&info, &row, 1) != 1)
                return false;
        }

        jpeg_finish_decompress (&info);
        return true;
    }

private:
    struct Errors
    {
        jpeg_error_mgr manager {}; // first, so libjpeg's pointer to it is one to the whole
        std::jmp_buf escape {};
    };

    struct Progress
    {
        jpeg_progress_mgr manager {}; // first, likewise
        int scan = 0;
        juce::int64 work = 0;
    };

    [[noreturn]] static void refuse (j_common_ptr common)
    {
        std::longjmp (reinterpret_cast<Errors*> (common->err)->escape, 1);
    }

    static void noteMessage (j_common_ptr common, int level)
    {
        const auto arithmeticCoded = reinterpret_cast<j_decompress_ptr> (common)->arith_code != FALSE;

        if (level < 0 && ! leavesThePixelsWhole (common->err->msg_code, arithmeticCoded))
            refuse (common);
    }

    /** The work of turning all coefficients into pixels, which a file of
        several scans does after its last scan and a file of one scan row by
        row as it goes. */
    static juce::int64 outputWork (const jpeg_decompress_struct& decompressor)
    {
        juce::int64 blocks = 0;

        for (int i = 0; i < decompressor.num_components; ++i)
        {
            const auto& component = decompressor.comp_info[i];
            blocks += static_cast<juce::int64> (component.width_in_blocks) * component.height_in_blocks;
        }

        return blocks * outputWorkPerBlock;
    }

    /** The work of the scan whose header has just been read. */
    static juce::int64 scanWork (const jpeg_decompress_struct& decompressor)
    {
        const auto coefficients = decompressor.Se - decompressor.Ss + 1;
        juce::int64 work = 0;

        for (int i = 0; i < decompressor.comps_in_scan; ++i)
        {
            const auto* component = decompressor.cur_comp_info[i];
            work += static_cast<juce::int64> (component->width_in_blocks) * component->height_in_blocks
                    * (coefficients + workPerBlock);
        }

        if (decompressor.arith_code != FALSE)
            return work * arithmeticWeight;

        return decompressor.progressive_mode != FALSE ? work * progressiveHalves / 2 : work;
    }

    /** Called before each step of decoding (a step decodes one row of blocks
        of a scan, or gives one row of pixels): at the first step of a scan
        the scan's work is added before any of its data is decoded. The
        output's work is there from the start. */
    static void countWork (j_common_ptr common)
    {
        const auto* decompressor = reinterpret_cast<j_decompress_ptr> (common);
        auto& progress = *reinterpret_cast<Progress*> (common->progress);

        if (decompressor->input_scan_number == progress.scan)
            return;

        progress.scan = decompressor->input_scan_number;
        progress.work += scanWork (*decompressor);

        if (progress.scan > LogoReader::maxScans || progress.work > LogoReader::maxWork)
            refuse (common);
    }

    static constexpr int workPerBlock = 8;

    // Huffman decoding of progressive scans dense with detail took up to 1.6
    // times as long per coefficient as that of a sequential scan: they count
    // three halves.
    static constexpr int progressiveHalves = 3;

    // The output with the smoothing of unrefined coefficients, and the
    // buffer of all coefficients, took up to 200 ns a block (a grey image);
    // a unit of scan work takes about 6.
    static constexpr int outputWorkPerBlock = 32;

    // Arithmetic decoding took 16 times as long as Huffman decoding of the
    // same noise in one scan, and 6 times in the usual progression.
    static constexpr int arithmeticWeight = 16;

    jpeg_decompress_struct info {};
    Errors errors;
    Progress progress;

    JUCE_DECLARE_NON_COPYABLE (JpegDecoder)
};

juce::Image decodeJpeg (const void* data, size_t size)
{
    JpegDecoder jpeg;

    if (! jpeg.readHeader (data, size) || ! sideFits (jpeg.width()) || ! sideFits (jpeg.height()))
        return {};

    auto image = allocate (juce::Image::RGB, jpeg.width(), jpeg.height());

    if (! image.isValid())
        return {};

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    return jpeg.readRows (pixels) ? image : juce::Image();
}
} // namespace

//==============================================================================
juce::Image LogoReader::read (const juce::File& file)
{
    // Only a regular file: opening a named pipe would wait for a writer for ever.
    if (! ExternalXml::isPlainFile (file) || file.getSize() > maxFileSize)
        return {};

    juce::FileInputStream in (file);
    juce::MemoryBlock bytes;

    // Read no more than the limit, even from a file that grows meanwhile.
    if (in.failedToOpen() || in.readIntoMemoryBlock (bytes, maxFileSize + 1) > static_cast<size_t> (maxFileSize))
        return {};

    return decode (bytes.getData(), bytes.getSize());
}

juce::Image LogoReader::decode (const void* data, size_t size)
{
    if (data == nullptr)
        return {};

    if (startsWith (data, size, "\x89PNG\r\n\x1a\n", pngSignatureSize))
        return decodePng (data, size);

    if (startsWith (data, size, "\xff\xd8\xff", 3))
        return decodeJpeg (data, size);

    return {};
}
