#pragma once

#include <functional>
#include <string>
#include <vector>

#include "factory/SliceGrid.h"

namespace kintra::test
{
inline juce::Array<juce::Point<float>> points (std::initializer_list<juce::Point<float>> list)
{
    return juce::Array<juce::Point<float>> (list);
}

/** A slice whose input rectangle (and so its extent) is the given rectangle;
    its centre is the rectangle's centre. */
inline Slice rectSlice (juce::int64 id, float x, float y, float w, float h)
{
    Slice slice;
    slice.uniqueId = id;
    slice.name = "Slice " + juce::String (id);
    slice.inputRect = points ({ { x, y }, { x + w, y }, { x + w, y + h }, { x, y + h } });
    return slice;
}

/** A small square slice centred on (cx, cy). */
inline Slice sliceAt (juce::int64 id, float cx, float cy)
{
    return rectSlice (id, cx - 2.0f, cy - 2.0f, 4.0f, 4.0f);
}

/** A pattern of that grain, with whatever else the change sets. */
inline GridPattern pattern (int grain, std::function<void (GridPattern&)> change = {})
{
    GridPattern p;
    p.grain = grain;

    if (change)
        change (p);

    return p;
}

/** Steps written as letters, one string per step: id 1 is "A", 2 is "B"... */
inline std::vector<std::string> lettersOf (const juce::Array<StepSlices>& steps)
{
    std::vector<std::string> result;

    for (const auto& step : steps)
    {
        std::string text;

        for (auto id : step)
            text += static_cast<char> ('A' + id - 1);

        result.push_back (text);
    }

    return result;
}

inline std::string lettersOf (const StepSlices& step)
{
    return lettersOf (juce::Array<StepSlices> { step }).front();
}

inline std::string xmlOf (const juce::ValueTree& tree)
{
    return tree.toXmlString (juce::XmlElement::TextFormat().withoutHeader().singleLine()).toStdString();
}
} // namespace kintra::test
