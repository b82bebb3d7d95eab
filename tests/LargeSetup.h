#pragma once

// Setups in the host's layout at the scale of large installations, for the
// benchmarks and for the tests that need a setup that takes long to read.

#include <juce_core/juce_core.h>

namespace kintra::test
{
inline void writePoints (juce::MemoryOutputStream& out, juce::Random& random, int count)
{
    for (int i = 0; i < count; ++i)
        out << "<v x=\"" << random.nextFloat() * 1920.0f << "\" y=\"" << random.nextFloat() * 1080.0f << "\"/>\n";
}

/** A setup in the host's layout: 20 screens sharing the slices, each slice a
    polygon with its parameters, rectangles and contours of 4 to 8 points. */
inline juce::String makeLargeSetup (int sliceCount)
{
    juce::Random random (sliceCount);
    juce::MemoryOutputStream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlState name=\"bench\">\n"
           "<ScreenSetup name=\"ScreenSetup\">\n<CurrentCompositionTextureSize width=\"1920\" height=\"1080\"/>\n<screens>\n";

    const int screens = 20;

    for (int s = 0; s < screens; ++s)
    {
        out << "<Screen name=\"Screen " << s << "\" uniqueId=\"" << juce::String (1666869875352 + s) << "\">\n"
            << "<Params name=\"Params\"><Param name=\"Hidden\" T=\"BOOL\" default=\"0\" value=\"0\"/></Params>\n<layers>\n";

        for (int i = s; i < sliceCount; i += screens)
        {
            const int points = 4 + random.nextInt (5);
            out << "<Polygon uniqueId=\"" << juce::String (1670085950000 + i) << "\" IsVirgin=\"0\">\n"
                << "<Params name=\"Common\"><Param name=\"Name\" T=\"STRING\" default=\"Layer\" value=\"Polygon " << i << "\"/>"
                << "<Param name=\"Enabled\" T=\"BOOL\" default=\"1\" value=\"1\"/></Params>\n"
                << "<Params name=\"Output\"><Param name=\"Flip\" T=\"UINT8\" default=\"0\" value=\"0\"/>"
                << "<ParamRange name=\"Brightness\" T=\"DOUBLE\" default=\"0\" value=\"0\"><ValueRange name=\"minMax\" min=\"-1\" max=\"1\"/></ParamRange></Params>\n"
                << "<InputRect orientation=\"0\">\n";
            writePoints (out, random, 4);
            out << "</InputRect>\n<OutputRect orientation=\"0\">\n";
            writePoints (out, random, 4);
            out << "</OutputRect>\n<InputContour closed=\"1\"><points>\n";
            writePoints (out, random, points);
            out << "</points></InputContour>\n<OutputContour closed=\"1\"><points>\n";
            writePoints (out, random, points);
            out << "</points></OutputContour>\n</Polygon>\n";
        }

        out << "</layers>\n</Screen>\n";
    }

    out << "</screens>\n</ScreenSetup>\n</XmlState>\n";
    return out.toString();
}
} // namespace kintra::test
