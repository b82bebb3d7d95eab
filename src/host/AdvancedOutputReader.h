#pragma once

#include <juce_core/juce_core.h>

#include "model/Screen.h"

/** Reads the host's Advanced Output setup: which file is in use, the
    composition size, and the screens with their slices.

    It only reads: nothing is written or created, nothing is reported, and
    every call parses its file anew. Whatever is missing or unreadable gives
    the defaults (no file, 1920 x 1080, no screens).
*/
class AdvancedOutputReader
{
public:
    AdvancedOutputReader() = delete;

    /** The setup file the host has in use: its Preferences/AdvancedOutput.xml,
        or the preset that file names in "presetFile" (which need not exist).
        An empty juce::File when the preferences file is missing, a folder or
        unreadable. */
    static juce::File getAssFile (juce::File hostFolder);

    /** The composition size, 1920 x 1080 when the setup names none. */
    static juce::Point<int> getResolution (juce::File setupFile);

    /** The screens in document order; each screen's slices in reverse
        document order. */
    static juce::Array<Screen> getScreens (juce::File setupFile);

    /** Appends the point of one "v" element (missing coordinates are 0). */
    static void addPointToSlice (juce::XmlElement* v, juce::Array<juce::Point<float>>& points);

private:
    static Screen readScreen (const juce::XmlElement& element);
    static Slice readSlice (const juce::XmlElement& element);
    static void readSliceParams (const juce::XmlElement& element, Slice& slice);
    static void addPoints (const juce::XmlElement* parent, juce::Array<juce::Point<float>>& points);
};
