/*
 * Converts a GridPattern to and from a "Pattern" node holding one "Parameter" child per field,
 * each with an "id", a type code and a "value". toValueTree writes every field in a fixed order.
 * fromValueTree walks the children in order and assigns by id, so unknown ids are ignored and
 * missing ones leave the struct's default.
 */
#include "factory/GridPattern.h"

namespace
{
const juce::Identifier patternType { "Pattern" };
const juce::Identifier parameterType { "Parameter" };

// The type code is whatever the caller passes: "i" for the int fields and "b" for the bool fields
// below.
juce::ValueTree makeParameter (const juce::String& id, const juce::String& type, const juce::var& value)
{
    juce::ValueTree parameter (parameterType);
    parameter.setProperty ("id", id, nullptr);
    parameter.setProperty ("type", type, nullptr);
    parameter.setProperty ("value", value, nullptr);
    return parameter;
}
} // namespace

juce::ValueTree GridPattern::toValueTree() const
{
    juce::ValueTree pattern (patternType);
    pattern.appendChild (makeParameter ("grain", "i", grain), nullptr);
    pattern.appendChild (makeParameter ("flipX", "b", flipX), nullptr);
    pattern.appendChild (makeParameter ("flipY", "b", flipY), nullptr);
    pattern.appendChild (makeParameter ("repeat", "i", repeat), nullptr);
    pattern.appendChild (makeParameter ("block", "i", block), nullptr);
    pattern.appendChild (makeParameter ("mirrorX", "b", mirrorX), nullptr);
    pattern.appendChild (makeParameter ("mirrorY", "b", mirrorY), nullptr);
    pattern.appendChild (makeParameter ("random", "b", random), nullptr);
    return pattern;
}

GridPattern GridPattern::fromValueTree (const juce::ValueTree& pattern)
{
    GridPattern result;

    for (const auto& parameter : pattern)
    {
        // A child without "id" gives an empty string and matches no field. "value" is cast without
        // looking at "type", so a child with no "value" casts the void var to 0 or false.
        const auto id = parameter.getProperty ("id").toString();
        const auto value = parameter.getProperty ("value");

        // grain is stored without a range check; SliceGrid::baseSteps makes no steps for a value
        // other than the four Grain members.
        if (id == "grain")        result.grain = static_cast<int> (value);
        else if (id == "flipX")   result.flipX = static_cast<bool> (value);
        else if (id == "flipY")   result.flipY = static_cast<bool> (value);
        else if (id == "repeat")  result.repeat = static_cast<int> (value);
        else if (id == "block")   result.block = static_cast<int> (value);
        else if (id == "mirrorX") result.mirrorX = static_cast<bool> (value);
        else if (id == "mirrorY") result.mirrorY = static_cast<bool> (value);
        else if (id == "random")  result.random = static_cast<bool> (value);
    }

    return result;
}
