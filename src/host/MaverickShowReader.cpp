#include "host/MaverickShowReader.h"

#include "toolkit/ExternalXml.h"

#include <cmath>

namespace
{
/** Beyond this a square's centre lies so far off any stage that the squares'
    box would overflow the composition's int size (or the float itself). */
constexpr float maxCentre = 1.0e9f;

juce::XmlElement* firstChild (const juce::XmlElement* parent, juce::StringRef tag)
{
    return ExternalXml::firstChild (parent, tag);
}

juce::String textOf (const juce::XmlElement* element)
{
    return element != nullptr ? element->getAllSubText() : juce::String();
}

/** A coordinate of the stage times scale; a far-out one reads as 0, like a
    value that is not a number. */
float centreOf (const juce::XmlElement* coordinate, float scale)
{
    const auto centre = ExternalXml::readFloat (textOf (coordinate)).value_or (0.0f) * scale;
    return std::abs (centre) <= maxCentre ? centre : 0.0f;
}

Slice sliceFromAsset (const juce::XmlElement& asset)
{
    Slice slice;
    slice.name = textOf (firstChild (&asset, "displayName"));
    slice.uniqueId = ExternalXml::readInt64 (textOf (firstChild (&asset, "uid"))).value_or (0);

    const auto* position = firstChild (&asset, "position");

    // Maverick's stage is seen from the front: its x runs the other way.
    const float cx = centreOf (firstChild (position, "x"), -100.0f);
    const float cz = centreOf (firstChild (position, "z"), 100.0f);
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

    result.size = { static_cast<int> (max.x - min.x), static_cast<int> (max.y - min.y) };
    return result;
}
