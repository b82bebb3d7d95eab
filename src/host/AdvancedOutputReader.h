#pragma once

#include <juce_core/juce_core.h>

#include <memory>

#include "model/Screen.h"

/** Reads the host's Advanced Output setup: which file is in use, the
    composition size, and the screens with their slices.

    It only reads: nothing is written or created, nothing is reported, and
    every call parses its file anew unless a ScopedParseCache is alive. Whatever is missing or unreadable gives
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

    /** Whether the file is there and parses: one the host is writing at this
        moment does not. */
    static bool canParse (juce::File setupFile);

    //==============================================================================
    /** While one lives, each file is parsed once per state (its FileStamp):
        an import or a takeover that asks for the setup file, its screens and
        its size reads a setup of thousands of slices once, not three or four
        times. The parses are dropped with the outermost scope, so nothing
        large stays in memory; without a scope every call parses anew.
        Message thread only. */
    class ScopedParseCache
    {
    public:
        ScopedParseCache();
        ~ScopedParseCache();

    private:
        bool outermost = false;

        JUCE_DECLARE_NON_COPYABLE (ScopedParseCache)
    };

private:
    static std::shared_ptr<juce::XmlElement> parseSetup (const juce::File& file);
    static Screen readScreen (const juce::XmlElement& element);
    static Slice readSlice (const juce::XmlElement& element);
    static void readSliceParams (const juce::XmlElement& params, bool isDmx, Slice& slice);
    static void addPoints (const juce::XmlElement* parent, juce::Array<juce::Point<float>>& points);
};
