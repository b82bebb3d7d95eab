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

    /** A JPEG's decoding costs what its scans and its output cost, not what
        its size says: a progressive file goes over all blocks of its
        components again in each scan, so that the usual progression (10
        scans) of a detailed maxSide x maxSide image took about a second, a
        few hundred scans, or a few dozen that each refine every coefficient,
        several seconds. The work of a read is counted before it is done: that
        of the output when the header has been read, that of each scan before
        any of its data is decoded. A JPEG is refused at its first scan beyond
        maxScans, and as soon as its work goes beyond maxWork, before the part
        that would take it there is decoded.

        A scan's work is, for each of its components, the component's blocks
        times (the coefficients the scan covers in each block + 8, the cost of
        visiting a block on its own); one and a half times that when the file
        is progressive, whose decoding took up to 1.6 times as long per
        coefficient as a sequential one's; sixteen times when it is
        arithmetic-coded, progressive or not, which is that much slower. The
        output, turning the coefficients into pixels, is 32 for every block
        of every component: the inverse DCT, the smoothing a progressive file
        gets where its scans leave coefficients unrefined, upsampling, colour
        conversion, and for a file of several scans the buffer that holds all
        its coefficients.

        The limit is about half a second of the decoding that costs most per
        unit (arithmetic-coded data, or progressive scans dense with detail:
        about 6 ns a unit on the machine it was measured on). A sequential
        maxSide x maxSide image in full colour comes to 0.93 of it, the usual
        progression of a 3000 x 2000 one whose colour has the full
        resolution to 0.995; that of a maxSide x maxSide one, 2.8 times as
        much, is refused. */
    static constexpr int maxScans = 100;
    static constexpr juce::int64 maxWork = 88'000'000;

    /** The image of the file, or an invalid image. */
    static juce::Image read (const juce::File& file);

    /** The image the bytes hold, or an invalid image: a PNG gives an ARGB
        image, a JPEG an RGB image, anything else nothing. */
    static juce::Image decode (const void* data, size_t size);
};
