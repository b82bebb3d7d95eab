#pragma once

#include <juce_core/juce_core.h>

/** One step of a sequence: the unique ids of the slices that are on, in the
    order they were added. A generated step may hold an id more than once. */
using StepSlices = juce::Array<juce::int64>;
