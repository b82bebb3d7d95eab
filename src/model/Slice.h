#pragma once

#include <juce_graphics/juce_graphics.h>

/** One slice of the host's output setup: a polygon in composition pixels,
    known by the host's 64-bit unique id (the value stored in steps). */
struct Slice
{
    juce::String name;
    juce::int64 uniqueId = 0;
    bool enabled = true;
    int flip = 0;
    juce::String fixture;
    juce::Array<juce::Point<float>> inputRect;
    float inputOrientation = 0.0f;
    juce::Array<juce::Point<float>> outputRect;
    float outputOrientation = 0.0f;
    juce::Array<juce::Point<float>> mask;
    juce::Array<juce::Point<float>> outputContour;
};
