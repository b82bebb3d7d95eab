#pragma once

#include "model/Screen.h"

/** Reads the show file of Maverick, the second source of slices: every
    controllable asset becomes a 50 x 50 square slice of one screen "Unity". */
class MaverickShowReader
{
public:
    /** "Maverick/show.xml " in the user's documents. The stored name really
        ends with a blank; Maverick saves it that way. */
    static juce::File getShowFile();

    /** Whether the show file exists and is not a folder. */
    static bool isPresent();

    struct Result
    {
        bool parsed = false;
        Screen screen;              // "Unity", uniqueId -1; only meaningful when parsed
        juce::Point<int> size;      // bounding box of all vertices, truncated; (0, 0) when not parsed
    };

    /** Parses the file; the slices come out shifted so their box starts at (0, 0). */
    static Result read (const juce::File& showFile);
};
