#pragma once

#include <juce_graphics/juce_graphics.h>

//==============================================================================
/** Reads the logo a user drops into Documents/Kintra/logo for the pixel map.

    The file is anyone's: half copied, renamed from another format, or made
    to take the machine down. The framework's image reader (linked against the
    system's libpng and libjpeg on Debian) crashes on such files, so PNG and
    JPEG are read here through the libraries' own error-reporting interfaces
    (libpng's simplified API, libjpeg-turbo's TurboJPEG API). A file that is
    damaged in any way, that its name does not place as PNG or JPEG, or whose
    header declares more than maxSide pixels along a side gives no image;
    nothing is decoded before the header's size has been checked.
*/
class LogoReader
{
public:
    /** The format a file's name asks for, the way the logo folder is listed. */
    enum class Format
    {
        none,
        png,
        jpeg
    };

    /** Larger logos are refused before they are decoded: a 17 KB PNG can
        declare 12,000 x 12,000 pixels (about 1 GB decoded), and the map never
        draws a logo larger than 300 x 300 pixels. */
    static constexpr int maxSide = 4096;

    /** Larger files are not read at all. A logo of maxSide x maxSide pixels
        stored without any compression fits. */
    static constexpr juce::int64 maxFileSize = 128 * 1024 * 1024;

    /** "*.png" is PNG, "*.jpg" and "*.jpeg" are JPEG (compared as the file
        system compares names); anything else is none. */
    static Format formatOf (const juce::File& file);

    /** The image of the file, or an invalid image. */
    static juce::Image read (const juce::File& file);

    /** The image the bytes hold in the given format, or an invalid image.
        PNG gives an ARGB image, JPEG an RGB image. */
    static juce::Image decode (const void* data, size_t size, Format format);
};
