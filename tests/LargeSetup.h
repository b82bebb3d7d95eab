/*
 * Generates large setup documents in the host's XML layout as text. makeLargeSetup writes a
 * compact form directly. makeHostSetup goes through writeHostSetup, whose per-slice writers share
 * writeSliceParams, writeRect and writeVertex. Each generator seeds its own juce::Random with the
 * slice count, so a given count always yields the same text as long as the order of the random
 * draws is unchanged.
 */
#pragma once

// Setups in the host's layout at the scale of large installations, for the
// benchmarks and for the tests that need a setup that takes long to read.

#include <juce_core/juce_core.h>

#include <charconv>

namespace kintra::test
{
// Each point draws x within 0 to 1920, then y within 0 to 1080. Both go through the stream's own
// number formatting, not writeNumber.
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
        // Screen and slice ids are fixed bases plus the index, so they are unique within the
        // document and the same on every run.
        out << "<Screen name=\"Screen " << s << "\" uniqueId=\"" << juce::String (1666869875352 + s) << "\">\n"
            << "<Params name=\"Params\"><Param name=\"Hidden\" T=\"BOOL\" default=\"0\" value=\"0\"/></Params>\n<layers>\n";

        // Slice i goes to screen i % 20. With 45 slices, screen 0 holds 0, 20 and 40, and screen 5
        // holds 5 and 25. With fewer than 20 slices, the later screens get an empty layers
        // element.
        for (int i = s; i < sliceCount; i += screens)
        {
            // nextInt (5) gives 0 to 4, so each contour has 4 to 8 points, the same count for
            // input and output.
            const int points = 4 + random.nextInt (5);
            out << "<Polygon uniqueId=\"" << juce::String (1670085950000 + i) << "\" IsVirgin=\"0\">\n"
                << "<Params name=\"Common\"><Param name=\"Name\" T=\"STRING\" default=\"Layer\" value=\"Polygon " << i << "\"/>"
                << "<Param name=\"Enabled\" T=\"BOOL\" default=\"1\" value=\"1\"/></Params>\n"
                << "<Params name=\"Output\"><Param name=\"Flip\" T=\"UINT8\" default=\"0\" value=\"0\"/>"
                << "<ParamRange name=\"Brightness\" T=\"DOUBLE\" default=\"0\" value=\"0\"><ValueRange name=\"minMax\" min=\"-1\" max=\"1\"/></ParamRange></Params>\n"
                << "<InputRect orientation=\"0\">\n";
            // The rectangles are 4 random points each, not axis-aligned boxes.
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
//==============================================================================
/** A slice's place on the composition. */
struct Box
{
    // A plain aggregate filled with braces; its getters give the slice writers the edges and
    // centre they need.
    float x, y, width, height;

    float getX() const { return x; }
    float getY() const { return y; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    float getRight() const { return x + width; }
    float getBottom() const { return y + height; }
    float getCentreX() const { return x + width * 0.5f; }
    float getCentreY() const { return y + height * 0.5f; }
};

/** A float as the host writes it: widened to double, shortest form. */
inline void writeNumber (juce::OutputStream& out, float value)
{
    char text[32];
    // to_chars on a double writes its shortest round-trip form, so the widening shows: 0.1f comes
    // out as 0.10000000149011612. Only the written characters are sent; no terminator is added.
    const auto end = std::to_chars (text, text + sizeof (text), static_cast<double> (value)).ptr;
    out.write (text, static_cast<size_t> (end - text));
}

inline void writeVertex (juce::OutputStream& out, const char* indent, float x, float y)
{
    out << indent << "<v x=\"";
    writeNumber (out, x);
    out << "\" y=\"";
    writeNumber (out, y);
    out << "\"/>\n";
}

/** One of the host's colour and level parameters, with its phase source,
    behaviour and three ranges. */
inline void writeParamRange (juce::OutputStream& out, const char* indent, const char* name,
                             const char* value, const char* phase, const char* min, const char* max)
{
    // The value is written both as the default and as the current value.
    out << indent << "<ParamRange name=\"" << name << "\" T=\"DOUBLE\" default=\"" << value << "\" value=\"" << value << "\">\n"
        << indent << "\t<PhaseSourceStatic name=\"PhaseSourceStatic\" phase=\"" << phase << "\"/>\n"
        << indent << "\t<BehaviourDouble name=\"BehaviourDouble\"/>\n";

    // All three ranges get the same bounds.
    for (const auto* range : { "defaultRange", "minMax", "startStop" })
        out << indent << "\t<ValueRange name=\"" << range << "\" min=\"" << min << "\" max=\"" << max << "\"/>\n";

    out << indent << "</ParamRange>\n";
}

inline void writeSliceParams (juce::OutputStream& out, int index)
{
    // Six tabs, the depth of a slice's children; range parameters are written one level deeper.
    const char* in = "\t\t\t\t\t\t";
    out << in << "<Params name=\"Common\">\n"
        << in << "\t<Param name=\"Name\" T=\"STRING\" default=\"Layer\" value=\"Slice " << index << "\"/>\n"
        << in << "\t<Param name=\"Enabled\" T=\"BOOL\" default=\"1\" value=\"1\"/>\n"
        << in << "</Params>\n"
        << in << "<Params name=\"Input\">\n"
        << in << "\t<ParamChoice name=\"Input Source\" default=\"0:1\" value=\"0:1\" storeChoices=\"0\"/>\n"
        << in << "\t<Param name=\"Input Opacity\" T=\"BOOL\" default=\"1\" value=\"1\"/>\n"
        << in << "\t<Param name=\"Input Bypass/Solo\" T=\"BOOL\" default=\"1\" value=\"1\"/>\n"
        << in << "\t<Param name=\"SoftEdgeEnable\" T=\"BOOL\" default=\"0\" value=\"0\"/>\n"
        << in << "</Params>\n"
        << in << "<Params name=\"Output\">\n"
        << in << "\t<Param name=\"Flip\" T=\"UINT8\" default=\"0\" value=\"0\"/>\n";

    // Brightness, contrast and the colour levels range from -1 to 1, with phase 0.5.
    for (const auto* name : { "Brightness", "Contrast", "Red", "Green", "Blue" })
        writeParamRange (out, "\t\t\t\t\t\t\t", name, "0", "0.5", "-1", "1");

    out << in << "\t<Param name=\"Is Key\" T=\"BOOL\" default=\"0\" value=\"0\"/>\n"
        << in << "\t<Param name=\"Black BG\" T=\"BOOL\" default=\"0\" value=\"0\"/>\n";

    // These range from 0 to the bound string given, with phase 0; the bound is written verbatim.
    for (const auto* name : { "BRed", "BGreen", "BBlue" })
        writeParamRange (out, "\t\t\t\t\t\t\t", name, "0", "0", "0", "0.4000000000000000222");

    out << in << "</Params>\n";
}

inline void writeRect (juce::OutputStream& out, const char* tag, const Box& r)
{
    // Corners go top-left, top-right, bottom-right, bottom-left with y growing downward. Box {10,
    // 20, 30, 40} gives (10,20), (40,20), (40,60), (10,60).
    out << "\t\t\t\t\t\t<" << tag << " orientation=\"0\">\n";
    writeVertex (out, "\t\t\t\t\t\t\t", r.getX(), r.getY());
    writeVertex (out, "\t\t\t\t\t\t\t", r.getRight(), r.getY());
    writeVertex (out, "\t\t\t\t\t\t\t", r.getRight(), r.getBottom());
    writeVertex (out, "\t\t\t\t\t\t\t", r.getX(), r.getBottom());
    out << "\t\t\t\t\t\t</" << tag << ">\n";
}

/** A rectangle slice with its warper (a 4 x 4 Bezier grid and a homography),
    as the host saves an LED-wall mapping. */
inline void writeWarpedSlice (juce::OutputStream& out, juce::int64 id, int index, const Box& r)
{
    out << "\t\t\t\t\t<Slice uniqueId=\"" << juce::String (id) << "\">\n";
    writeSliceParams (out, index);
    // Input and output rectangles are the same box, so the slice maps onto itself.
    writeRect (out, "InputRect", r);
    writeRect (out, "OutputRect", r);
    out << "\t\t\t\t\t\t<Warper>\n"
           "\t\t\t\t\t\t\t<Params name=\"Warper\">\n"
           "\t\t\t\t\t\t\t\t<ParamChoice name=\"Point Mode\" default=\"PM_LINEAR\" value=\"PM_LINEAR\" storeChoices=\"0\"/>\n"
           "\t\t\t\t\t\t\t\t<Param name=\"Flip\" T=\"UINT8\" default=\"0\" value=\"0\"/>\n"
           "\t\t\t\t\t\t\t</Params>\n"
           "\t\t\t\t\t\t\t<BezierWarper controlWidth=\"4\" controlHeight=\"4\">\n"
           "\t\t\t\t\t\t\t\t<vertices>\n";

    // Written column by column, each column from the bottom edge upward in thirds of the height.
    // For x 0 and width 90, the columns sit at 0, 30, 60 and 90.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            writeVertex (out, "\t\t\t\t\t\t\t\t\t", r.getX() + r.getWidth() * (float) column / 3.0f,
                         r.getBottom() - r.getHeight() * (float) row / 3.0f);

    out << "\t\t\t\t\t\t\t\t</vertices>\n\t\t\t\t\t\t\t</BezierWarper>\n\t\t\t\t\t\t\t<Homography>\n";

    // Source and destination corners are identical, starting at bottom-left, then top-left,
    // top-right and bottom-right.
    for (const auto* corners : { "src", "dst" })
    {
        out << "\t\t\t\t\t\t\t\t<" << corners << ">\n";
        writeVertex (out, "\t\t\t\t\t\t\t\t\t", r.getX(), r.getBottom());
        writeVertex (out, "\t\t\t\t\t\t\t\t\t", r.getX(), r.getY());
        writeVertex (out, "\t\t\t\t\t\t\t\t\t", r.getRight(), r.getY());
        writeVertex (out, "\t\t\t\t\t\t\t\t\t", r.getRight(), r.getBottom());
        out << "\t\t\t\t\t\t\t\t</" << corners << ">\n";
    }

    out << "\t\t\t\t\t\t\t</Homography>\n\t\t\t\t\t\t</Warper>\n\t\t\t\t\t</Slice>\n";
}

/** An 8-point polygon slice with its input and output contours. */
inline void writePolygonSlice (juce::OutputStream& out, juce::int64 id, int index, const Box& r)
{
    out << "\t\t\t\t\t<Polygon uniqueId=\"" << juce::String (id) << "\" IsVirgin=\"0\">\n";
    writeSliceParams (out, index);
    writeRect (out, "InputRect", r);
    writeRect (out, "OutputRect", r);

    for (const auto* contour : { "InputContour", "OutputContour" })
    {
        out << "\t\t\t\t\t\t<" << contour << " closed=\"1\">\n\t\t\t\t\t\t\t<points>\n";

        for (int i = 0; i < 8; ++i)
        {
            // Eight points at 45 degree steps on the ellipse inscribed in the box, starting at the
            // right middle and turning clockwise on screen. Box {0, 0, 100, 50} gives (100, 25),
            // then about (85.4, 42.7).
            const auto angle = juce::MathConstants<float>::twoPi * (float) i / 8.0f;
            writeVertex (out, "\t\t\t\t\t\t\t\t", r.getCentreX() + std::cos (angle) * r.getWidth() * 0.5f,
                         r.getCentreY() + std::sin (angle) * r.getHeight() * 0.5f);
        }

        // One L per point, eight segments for the eight points.
        out << "\t\t\t\t\t\t\t</points>\n\t\t\t\t\t\t\t<segments>LLLLLLLL</segments>\n\t\t\t\t\t\t</" << contour << ">\n";
    }

    out << "\t\t\t\t\t</Polygon>\n";
}

/** An LED wall in the host's full layout, as Arena 7 saves it: a 4000 x 8800
    composition, 20 screens with their parameter blocks, and slices that are
    in turn warped rectangles and 8-point polygons, every slice with the
    host's complete parameter set. About 5 KB a slice. */
inline void writeHostSetup (juce::OutputStream& out, int sliceCount)
{
    juce::Random random (sliceCount);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlState name=\"LED wall\">\n"
           "\t<versionInfo name=\"Resolume Arena\" majorVersion=\"7\" minorVersion=\"17\" microVersion=\"3\" revision=\"27437\"/>\n"
           "\t<ScreenSetup name=\"ScreenSetup\">\n\t\t<Params name=\"ScreenSetupParams\"/>\n"
           "\t\t<CurrentCompositionTextureSize width=\"4000\" height=\"8800\"/>\n\t\t<screens>\n";

    const int screens = 20;

    for (int s = 0; s < screens; ++s)
    {
        out << "\t\t\t<Screen name=\"Screen " << s << "\" uniqueId=\"" << juce::String (1693601115583 + s) << "\">\n"
            << "\t\t\t\t<Params name=\"Params\">\n"
            << "\t\t\t\t\t<Param name=\"Name\" T=\"STRING\" default=\"\" value=\"Screen " << s << "\"/>\n"
            << "\t\t\t\t\t<Param name=\"Enabled\" T=\"BOOL\" default=\"1\" value=\"1\"/>\n"
            << "\t\t\t\t\t<Param name=\"Hidden\" T=\"BOOL\" default=\"0\" value=\"0\"/>\n"
            << "\t\t\t\t</Params>\n\t\t\t\t<Params name=\"Output\">\n";
        // Each screen's output block starts with an opacity from 0 to 1 at value 1, then the five
        // levels.
        writeParamRange (out, "\t\t\t\t\t", "Opacity", "1", "1", "0", "1");

        for (const auto* name : { "Brightness", "Contrast", "Red", "Green", "Blue" })
            writeParamRange (out, "\t\t\t\t\t", name, "0", "0.5", "-1", "1");

        out << "\t\t\t\t</Params>\n\t\t\t\t<layers>\n";

        // Slices are dealt over the screens as in makeLargeSetup: slice i to screen i % 20.
        for (int i = s; i < sliceCount; i += screens)
        {
            // Braced initialisers evaluate left to right, so the draws are x, y, width, height in
            // that order. nextFloat stays below 1, so every box ends before 4000 and 8800, inside
            // the composition.
            const Box r { random.nextFloat() * 3800.0f, random.nextFloat() * 8600.0f,
                          20.0f + random.nextFloat() * 180.0f, 20.0f + random.nextFloat() * 180.0f };
            const auto id = 1727462560000 + i;

            // Even indexes become warped rectangles and odd ones polygons, so 100 slices give 50
            // of each.
            if (i % 2 == 0)
                writeWarpedSlice (out, id, i, r);
            else
                writePolygonSlice (out, id, i, r);
        }

        out << "\t\t\t\t</layers>\n\t\t\t</Screen>\n";
    }

    out << "\t\t</screens>\n\t</ScreenSetup>\n</XmlState>\n";
}

inline juce::String makeHostSetup (int sliceCount)
{
    // Builds the whole document in memory and returns it as one string.
    juce::MemoryOutputStream out;
    writeHostSetup (out, sliceCount);
    return out.toString();
}

} // namespace kintra::test
