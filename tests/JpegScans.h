// JPEG files of a chosen scan script, made with the system's libjpeg: the
// logo reader's limits on progressive files are about the scans a file holds,
// which the framework's writer cannot choose.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdio> // jpeglib.h needs FILE declared first
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace kintra::test::jpeg
{
using Scans = std::vector<jpeg_scan_info>;

/** A scan of the components first to first + count - 1, of the coefficients
    ss to se, with the successive approximation bits ah and al. */
inline jpeg_scan_info scan (int first, int count, int ss, int se, int ah, int al)
{
    jpeg_scan_info info {};
    info.comps_in_scan = count;

    for (int i = 0; i < count; ++i)
        info.component_index[i] = first + i;

    info.Ss = ss;
    info.Se = se;
    info.Ah = ah;
    info.Al = al;
    return info;
}

/** The DC scan of all three components, then single-coefficient scans of the
    first component, each coefficient sent bit by bit from bit 10 down (11
    scans each): count scans in all. */
inline Scans narrowScans (int count)
{
    Scans scans { scan (0, 3, 0, 0, 0, 0) };

    for (int k = 1; k < 64 && static_cast<int> (scans.size()) < count; ++k)
    {
        scans.push_back (scan (0, 1, k, k, 0, 10));

        for (int al = 9; al >= 0 && static_cast<int> (scans.size()) < count; --al)
            scans.push_back (scan (0, 1, k, k, al + 1, al));
    }

    return scans;
}

/** Every coefficient of every component sent bit by bit from bit 10 down: 11
    scans of the DC coefficients and 11 of all AC coefficients of each
    component, 44 scans. */
inline Scans fullRefinements()
{
    Scans scans { scan (0, 3, 0, 0, 0, 10) };

    for (int al = 9; al >= 0; --al)
        scans.push_back (scan (0, 3, 0, 0, al + 1, al));

    for (int component = 0; component < 3; ++component)
    {
        scans.push_back (scan (component, 1, 1, 63, 0, 10));

        for (int al = 9; al >= 0; --al)
            scans.push_back (scan (component, 1, 1, 63, al + 1, al));
    }

    return scans;
}

/** The DC scan of all three components, then one scan of all AC
    coefficients of the first component in full, the costliest scan to decode
    for its work; being the last, it can be repeated (withLastScanRepeated). */
inline Scans denseScans()
{
    return { scan (0, 3, 0, 0, 0, 0), scan (0, 1, 1, 63, 0, 0) };
}

/** A sequential (not progressive) file that sends each of the three
    components in a scan of its own. */
inline Scans componentByComponent()
{
    return { scan (0, 1, 0, 63, 0, 0), scan (1, 1, 0, 63, 0, 0), scan (2, 1, 0, 63, 0, 0) };
}

/** The RGB image as a JPEG of three full-size components at the quality
    given, with the scans given or, when there are none, libjpeg's usual
    progression (10 scans); arithmetic-coded instead of Huffman-coded when
    asked. */
inline juce::MemoryBlock encode (const juce::Image& image, int quality, const Scans& scans = {}, bool arithmetic = false)
{
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    info.err = jpeg_std_error (&errors);
    jpeg_create_compress (&info);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest (&info, &buffer, &size);

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    info.image_width = static_cast<JDIMENSION> (pixels.width);
    info.image_height = static_cast<JDIMENSION> (pixels.height);
    info.input_components = 3;
    info.in_color_space = juce::PixelRGB::indexR == 2 ? JCS_EXT_BGR : JCS_EXT_RGB;
    jpeg_set_defaults (&info);
    jpeg_set_quality (&info, quality, TRUE);

    for (int i = 0; i < info.num_components; ++i)
        info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;

    if (scans.empty())
    {
        jpeg_simple_progression (&info);
    }
    else
    {
        info.scan_info = scans.data();
        info.num_scans = static_cast<int> (scans.size());
    }

    info.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_start_compress (&info, TRUE);

    for (int y = 0; y < pixels.height; ++y)
    {
        JSAMPROW row = pixels.getLinePointer (y);
        jpeg_write_scanlines (&info, &row, 1);
    }

    jpeg_finish_compress (&info);
    jpeg_destroy_compress (&info);

    juce::MemoryBlock file (buffer, size);
    std::free (buffer);
    return file;
}

/** The file with its last scan (its header and its data) sent the given
    number of times in a row, as no encoder writes it: a scan that first sends
    coefficients in full may come again, and each time it is decoded in full. */
inline juce::MemoryBlock withLastScanRepeated (const juce::MemoryBlock& file, int times)
{
    const auto* bytes = static_cast<const juce::uint8*> (file.getData());
    const auto size = file.getSize();
    size_t lastScan = 0, end = 2;

    // Segment by segment from the start marker; a scan's data runs up to the
    // next marker that is neither a stuffed byte nor a restart.
    while (end + 4 <= size && bytes[end + 1] != 0xd9)
    {
        const auto isScan = bytes[end + 1] == 0xda;

        if (isScan)
            lastScan = end;

        end += 2 + static_cast<size_t> ((bytes[end + 2] << 8) | bytes[end + 3]);

        while (isScan && end + 1 < size && ! (bytes[end] == 0xff && bytes[end + 1] != 0 && (bytes[end + 1] & 0xf8) != 0xd0))
            ++end;
    }

    juce::MemoryBlock spliced (bytes, end);

    for (int i = 1; i < times; ++i)
        spliced.append (bytes + lastScan, end - lastScan);

    spliced.append (bytes + end, size - end);
    return spliced;
}

/** An RGB image of random pixels, the costliest to decode. */
inline juce::Image noiseImage (int width, int height)
{
    juce::Image noisy (juce::Image::RGB, width, height, false);
    const juce::Image::BitmapData pixels (noisy, juce::Image::BitmapData::writeOnly);
    juce::Random random (1);

    for (int y = 0; y < pixels.height; ++y)
        for (auto* byte = pixels.getLinePointer (y); byte < pixels.getLinePointer (y) + pixels.width * pixels.pixelStride; ++byte)
            *byte = static_cast<juce::uint8> (random.nextInt (256));

    return noisy;
}

/** An RGB image of one colour. */
inline juce::Image plainImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    image.clear (image.getBounds(), colour);
    return image;
}
} // namespace kintra::test::jpeg
