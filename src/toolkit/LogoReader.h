#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/** Reads the logo a user drops into Documents/Kintra/logo for the pixel map.

    The file is anyone's: half copied, saved from a web page under another
    format's name, or made to take the machine down. The framework's image
    reader (linked against the system's libpng and libjpeg on Debian) crashes
    on such files, so PNG and JPEG are read here through the libraries' own
    error-reporting interfaces (libpng's simplified API, libjpeg's error and
    progress managers). The file's first bytes choose the decoder, as they do
    for the framework's reader; its name only decides whether the pixel map
    looks at it at all.

    A file that is damaged, that is neither PNG nor JPEG, or whose header
    declares more than maxSide pixels along a side gives no image. Nothing is
    decoded before the header's size has been checked, and no read costs much
    more time or memory than the image it yields.
*/
class LogoReader
{
public:
    /** Larger logos are refused before they are decoded: a 17 KB PNG can
        declare 12,000 x 12,000 pixels (about 1 GB decoded), and the map never
        draws a logo larger than 300 x 300 pixels. */
    static constexpr int maxSide = 4096;

    /** Larger files are not read at all. A logo of maxSide x maxSide pixels
        stored without any compression fits. */
    static constexpr juce::int64 maxFileSize = 128 * 1024 * 1024;

    /** A progressive JPEG is decoded scan by scan, each scan going over all
        blocks of its components again, and its decoding costs several times
        that of a sequential one: the usual progression (10 scans) of a
        detailed maxSide x maxSide image took up to a second, a few hundred
        scans, or a few dozen that each refine every coefficient, several
        seconds. A progressive JPEG is refused beyond maxProgressivePixels,
        at its first scan beyond maxScans, and at the first scan that brings
        the work of its scans beyond maxScanWork; no logo read then takes
        much more than half a second.

        The work of a scan is, for each of its components, the component's
        blocks times (the coefficients the scan covers in each block + 8, the
        cost of visiting a block on its own), sixteen times that when the file
        is arithmetic-coded, whose decoding is that much slower (a sequential
        one in full colour is read up to 1024 x 1024 pixels, where a
        Huffman-coded one is read up to maxSide). The limit is the work of one
        pass over all coefficients of a maxSide x maxSide image in full
        colour, which a sequential file that sends each component in a scan
        of its own does; the usual progression of an image of
        maxProgressivePixels does 0.65 times as much. */
    static constexpr int maxProgressivePixels = 2048 * 2048;
    static constexpr int maxScans = 100;
    static constexpr juce::int64 maxScanWork = juce::int64 (3) * (maxSide / 8) * (maxSide / 8) * (64 + 8);

    /** The image of the file, or an invalid image. */
    static juce::Image read (const juce::File& file);

    /** The image the bytes hold, or an invalid image: a PNG gives an ARGB
        image, a JPEG an RGB image, anything else nothing. */
    static juce::Image decode (const void* data, size_t size);
};
