#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/Screen.h"

//==============================================================================
/** Draws the pixel map, a PNG of the whole composition that shows where every
    visible slice lies (a coloured checkerboard along the slice's input
    orientation, circle, diagonals, labels, logo and vertex dots), and saves it
    where the user chooses. Outside the slices the map stays transparent, so
    it can be laid over content in the host.

    The owner keeps one for the life of the window: it remembers the folder
    of the last export between calls.
*/
class PixelMapCreator
{
public:
    PixelMapCreator() = default;

    /** Renders the map, asks where to save it ("Export Pixelmap as...",
        starting at the last export's folder, at first the desktop, or the
        home folder when there is no desktop folder) and writes it as
        "<chosen name>.png", replacing a file of that name. Returns when the
        file is written, the dialog was cancelled, or a composition the map
        cannot be made of or the failure to write was reported. */
    void saveAsPng (juce::String name, juce::Array<Screen> screens, juce::Point<int> resolution);

    //==============================================================================
    /** The largest composition side a map is made of, the texture size
        limit of most graphics cards. The map is one image of the whole
        composition, 4 bytes a pixel: at 16384 x 16384 the export takes
        1.1 GiB and about 12 s (kintra_bench), most of it in the
        framework's PNG encoder; not much beyond 23,000 x 23,000 the image's
        byte count would no longer fit the framework's ints. */
    static constexpr int maxSide = 16384;

    /** Whether a map can be made of a composition of this size: at least one
        pixel and at most maxSide along each side. */
    static bool sizeFits (juce::Point<int> resolution);

    /** The map of the enabled slices of the enabled screens on a transparent
        image of the composition size, with the size footer. An invalid image
        when the size does not fit or the memory for the image cannot be had. */
    static juce::Image render (const juce::Array<Screen>& screens, juce::Point<int> resolution);

    /** Columns and rows of the checkerboard of a slice frame of the given
        size (whole pixels): checks of 64 to 124 px (multiples of 4) that
        divide the sides exactly where there are any, as square as they can
        be, and about 80 px otherwise. */
    static juce::Point<int> checkCounts (int width, int height);

    /** Writes the image as PNG to the file, replacing it. The data goes to a
        temporary file beside it first, so a write that fails (a folder
        without write permission, a full disk) leaves an existing file as it
        was. Returns false when the file could not be written. */
    static bool writePng (const juce::Image& image, const juce::File& target);

    //==============================================================================
    /** Where the next export's dialog starts; empty until the first export. */
    juce::File exportFolder;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PixelMapCreator)
};
