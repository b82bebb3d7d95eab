#include "host/MaverickShowReader.h"

#include "host/ExternalXml.h"

#include <cmath>
#include <limits>

namespace
{
/** A centre farther out than this reads as 0, like a number beyond the range
    of a float: with it the squares, their box and the shifted vertices all
    stay finite. */
constexpr float maxCentre = std::numeric_limits<float>::max() / 4.0f;

float saneCentre (float centre)
{
    return std::abs (centre) <= maxCentre ? centre : 0.0f; // also catches inf and nan
}

/** Truncation toward zero that saturates: a box wider than an int can count
    is as wide as an int can count, not some negative number. */
int truncateToInt (float value)
{
    if (! (value < static_cast<float> (std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();

    return static_cast<int> (value);
}

juce::XmlElement* firstChild (const juce::XmlElement* parent, juce::StringRef tag)
{
    return ExternalXml::firstChild (parent, tag);
}

juce::String textOf (const juce::XmlElement* element)
{
    return element != nullptr ? element->getAllSubText() : juce::String();
}

Slice sliceFromAsset (const juce::XmlElement& asset)
{
    Slice slice;
    slice.name = textOf (firstChild (&asset, "displayName"));
    slice.uniqueId = ExternalXml::readInt64 (textOf (firstChild (&asset, "uid"))).value_or (0);

    const auto* position = firstChild (&asset, "position");
    const auto x = ExternalXml::readFloat (textOf (firstChild (position, "x"))).value_or (0.0f);
    const auto z = ExternalXml::readFloat (textOf (firstChild (position, "z"))).value_or (0.0f);

    // Maverick's stage is seen from the front: its x runs the other way.
    const float cx = saneCentre (x * -100.0f);
    const float cz = saneCentre (z * 100.0f);
    using P = juce::Point<float>;
    slice.inputRect.add (P { cx - 25.0f, cz - 25.0f }, P { cx + 25.0f, cz - 25.0f },
                         P { cx + 25.0f, cz + 25.0f }, P { cx - 25.0f, cz + 25.0f });
    return slice;
}
} // namespace

juce::File MaverickShowReader::getShowFile()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Maverick/show.xml ");
}

bool MaverickShowReader::isPresent()
{
    return getShowFile().existsAsFile();
}

MaverickShowReader::Result MaverickShowReader::read (const juce::File& showFile)
{
    Result result;
    result.screen.uniqueId = -1;
    result.screen.name = "Unity";
    result.screen.enabled = true;

    const auto root = ExternalXml::parse (showFile);

    if (root == nullptr)
        return result;

    result.parsed = true;

    if (const auto* assets = firstChild (root.get(), "assets"))
        for (auto* child : assets->getChildIterator())
            if (ExternalXml::hasTag (*child, "ControllableAsset"))
                result.screen.slices.add (sliceFromAsset (*child));

    // Bounding box by hand: the framework's rectangle union ignores empty
    // (zero-size) rectangles, which single points are.
    bool any = false;
    juce::Point<float> min, max;

    for (const auto& slice : result.screen.slices)
        for (const auto& p : slice.inputRect)
        {
            min = any ? juce::Point<float> (juce::jmin (min.x, p.x), juce::jmin (min.y, p.y)) : p;
            max = any ? juce::Point<float> (juce::jmax (max.x, p.x), juce::jmax (max.y, p.y)) : p;
            any = true;
        }

    if (! any)
        return result;

    for (auto& slice : result.screen.slices)
        for (auto& p : slice.inputRect)
            p -= min;

    result.size = { truncateToInt (max.x - min.x), truncateToInt (max.y - min.y) };
    return result;
}
