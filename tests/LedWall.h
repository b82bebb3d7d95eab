#pragma once

// An LED wall as the host saves it for a large installation, the one wall
// every large-scale test and benchmark uses: a 4000 x 8800 composition split
// over four screens with the host's parameter blocks, the slices laid in rows
// and columns of about square cells, every other one a rectangle with its
// warper (a 4 x 4 Bezier grid and a homography) and the others 8-point
// polygons with their contours, every slice with the host's complete
// parameter set. About 6 KB of setup a slice.
//
// Everything else is derived from that setup text: the file where the host
// keeps it, the screens exactly as an import reads them (through the real
// reader), and a chase document holding them.

#include "host/AdvancedOutputReader.h"
#include "model/DataIdentifiers.h"
#include "model/Screen.h"

#include <juce_graphics/juce_graphics.h>

#include <charconv>
#include <cmath>
#include <map>

namespace kintra::test
{
constexpr int ledWallWidth = 4000;
constexpr int ledWallHeight = 8800;
constexpr int ledWallScreens = 4;

/** Slice number i of the wall (counted from 0, in the setup's order) has
    this id plus i. */
constexpr juce::int64 ledWallFirstSliceId = 1000000;

/** Columns and rows of the wall for that many slices, about square cells;
    slice i sits in column i % columns of row i / columns. */
inline juce::Point<int> ledWallGrid (int sliceCount)
{
    const auto columns = (int) std::ceil (std::sqrt ((double) sliceCount * ledWallWidth / ledWallHeight));
    return { columns, (sliceCount + columns - 1) / columns };
}

namespace ledwall
{
/** A float as the host writes it: widened to double, shortest form, so the
    reader gets back exactly the float that was meant. */
inline void writeNumber (juce::OutputStream& out, float value)
{
    char text[32];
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
    out << indent << "<ParamRange name=\"" << name << "\" T=\"DOUBLE\" default=\"" << value << "\" value=\"" << value << "\">\n"
        << indent << "\t<PhaseSourceStatic name=\"PhaseSourceStatic\" phase=\"" << phase << "\"/>\n"
        << indent << "\t<BehaviourDouble name=\"BehaviourDouble\"/>\n";

    for (const auto* range : { "defaultRange", "minMax", "startStop" })
        out << indent << "\t<ValueRange name=\"" << range << "\" min=\"" << min << "\" max=\"" << max << "\"/>\n";

    out << indent << "</ParamRange>\n";
}

inline void writeSliceParams (juce::OutputStream& out, int index)
{
    const char* in = "\t\t\t\t\t\t";
    out << in << "<Params name=\"Common\">\n"
        << in << "\t<Param name=\"Name\" T=\"STRING\" default=\"Layer\" value=\"LED " << (index + 1) << "\"/>\n"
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

    for (const auto* name : { "Brightness", "Contrast", "Red", "Green", "Blue" })
        writeParamRange (out, "\t\t\t\t\t\t\t", name, "0", "0.5", "-1", "1");

    out << in << "\t<Param name=\"Is Key\" T=\"BOOL\" default=\"0\" value=\"0\"/>\n"
        << in << "\t<Param name=\"Black BG\" T=\"BOOL\" default=\"0\" value=\"0\"/>\n";

    for (const auto* name : { "BRed", "BGreen", "BBlue" })
        writeParamRange (out, "\t\t\t\t\t\t\t", name, "0", "0", "0", "0.4000000000000000222");

    out << in << "</Params>\n";
}

inline void writeRect (juce::OutputStream& out, const char* tag, const juce::Rectangle<float>& r)
{
    out << "\t\t\t\t\t\t<" << tag << " orientation=\"0\">\n";
    writeVertex (out, "\t\t\t\t\t\t\t", r.getX(), r.getY());
    writeVertex (out, "\t\t\t\t\t\t\t", r.getRight(), r.getY());
    writeVertex (out, "\t\t\t\t\t\t\t", r.getRight(), r.getBottom());
    writeVertex (out, "\t\t\t\t\t\t\t", r.getX(), r.getBottom());
    out << "\t\t\t\t\t\t</" << tag << ">\n";
}

inline void writeWarpedSlice (juce::OutputStream& out, int index, const juce::Rectangle<float>& r)
{
    out << "\t\t\t\t\t<Slice uniqueId=\"" << juce::String (ledWallFirstSliceId + index) << "\">\n";
    writeSliceParams (out, index);
    writeRect (out, "InputRect", r);
    writeRect (out, "OutputRect", r);
    out << "\t\t\t\t\t\t<Warper>\n"
           "\t\t\t\t\t\t\t<Params name=\"Warper\">\n"
           "\t\t\t\t\t\t\t\t<ParamChoice name=\"Point Mode\" default=\"PM_LINEAR\" value=\"PM_LINEAR\" storeChoices=\"0\"/>\n"
           "\t\t\t\t\t\t\t\t<Param name=\"Flip\" T=\"UINT8\" default=\"0\" value=\"0\"/>\n"
           "\t\t\t\t\t\t\t</Params>\n"
           "\t\t\t\t\t\t\t<BezierWarper controlWidth=\"4\" controlHeight=\"4\">\n"
           "\t\t\t\t\t\t\t\t<vertices>\n";

    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            writeVertex (out, "\t\t\t\t\t\t\t\t\t", r.getX() + r.getWidth() * (float) column / 3.0f,
                         r.getBottom() - r.getHeight() * (float) row / 3.0f);

    out << "\t\t\t\t\t\t\t\t</vertices>\n\t\t\t\t\t\t\t</BezierWarper>\n\t\t\t\t\t\t\t<Homography>\n";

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

/** An 8-point polygon inside the cell (the slice's mask), as its input and
    output contours. */
inline void writePolygonSlice (juce::OutputStream& out, int index, const juce::Rectangle<float>& r)
{
    out << "\t\t\t\t\t<Polygon uniqueId=\"" << juce::String (ledWallFirstSliceId + index) << "\" IsVirgin=\"0\">\n";
    writeSliceParams (out, index);
    writeRect (out, "InputRect", r);
    writeRect (out, "OutputRect", r);

    for (const auto* contour : { "InputContour", "OutputContour" })
    {
        out << "\t\t\t\t\t\t<" << contour << " closed=\"1\">\n\t\t\t\t\t\t\t<points>\n";

        for (int i = 0; i < 8; ++i)
        {
            const auto angle = juce::MathConstants<float>::twoPi * (float) i / 8.0f;
            writeVertex (out, "\t\t\t\t\t\t\t\t", r.getCentreX() + std::cos (angle) * r.getWidth() / 2.0f,
                         r.getCentreY() + std::sin (angle) * r.getHeight() / 2.0f);
        }

        out << "\t\t\t\t\t\t\t</points>\n\t\t\t\t\t\t\t<segments>LLLLLLLL</segments>\n\t\t\t\t\t\t</" << contour << ">\n";
    }

    out << "\t\t\t\t\t</Polygon>\n";
}
} // namespace ledwall

/** The wall's setup file as the host writes it. Screen s (counted from 0) is
    named "Screen s+1", has the id s + 1 and holds the slices from
    s * sliceCount / 4 up to the next screen's first. */
inline void writeLedWallSetup (juce::OutputStream& out, int sliceCount)
{
    using namespace ledwall;
    const auto grid = ledWallGrid (sliceCount);
    const auto cellW = (float) ledWallWidth / (float) grid.x;
    const auto cellH = (float) ledWallHeight / (float) grid.y;

    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlState name=\"LED wall\">\n"
           "\t<versionInfo name=\"Resolume Arena\" majorVersion=\"7\" minorVersion=\"17\" microVersion=\"3\" revision=\"27437\"/>\n"
           "\t<ScreenSetup name=\"ScreenSetup\">\n\t\t<Params name=\"ScreenSetupParams\"/>\n"
           "\t\t<CurrentCompositionTextureSize width=\"" << ledWallWidth << "\" height=\"" << ledWallHeight << "\"/>\n"
           "\t\t<screens>\n";

    for (int s = 0; s < ledWallScreens; ++s)
    {
        const auto name = "Screen " + juce::String (s + 1);
        out << "\t\t\t<Screen name=\"" << name << "\" uniqueId=\"" << (s + 1) << "\">\n"
            << "\t\t\t\t<Params name=\"Params\">\n"
            << "\t\t\t\t\t<Param name=\"Name\" T=\"STRING\" default=\"\" value=\"" << name << "\"/>\n"
            << "\t\t\t\t\t<Param name=\"Enabled\" T=\"BOOL\" default=\"1\" value=\"1\"/>\n"
            << "\t\t\t\t\t<Param name=\"Hidden\" T=\"BOOL\" default=\"0\" value=\"0\"/>\n"
            << "\t\t\t\t</Params>\n\t\t\t\t<Params name=\"Output\">\n";
        writeParamRange (out, "\t\t\t\t\t", "Opacity", "1", "1", "0", "1");

        for (const auto* param : { "Brightness", "Contrast", "Red", "Green", "Blue" })
            writeParamRange (out, "\t\t\t\t\t", param, "0", "0.5", "-1", "1");

        out << "\t\t\t\t</Params>\n\t\t\t\t<layers>\n";

        for (int i = s * sliceCount / ledWallScreens; i < (s + 1) * sliceCount / ledWallScreens; ++i)
        {
            const auto cell = juce::Rectangle<float> ((float) (i % grid.x) * cellW, (float) (i / grid.x) * cellH,
                                                      cellW, cellH).reduced (cellW * 0.1f, cellH * 0.1f);
            if (i % 2 == 0)
                writeWarpedSlice (out, i, cell);
            else
                writePolygonSlice (out, i, cell);
        }

        out << "\t\t\t\t</layers>\n\t\t\t</Screen>\n";
    }

    out << "\t\t</screens>\n\t</ScreenSetup>\n</XmlState>\n";
}

/** Lays the wall's setup where the host keeps its output setup, under HOME. */
inline juce::File layLedWallSetup (int sliceCount)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                          .getChildFile ("Resolume Arena/Preferences/AdvancedOutput.xml");
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream out (file);
    out.setPosition (0);
    out.truncate();
    writeLedWallSetup (out, sliceCount);
    return file;
}

/** The document's "screens" node of the wall as an import leaves it: the
    screens read from the setup by the host reader, then the composition size
    (no setup file is named). Read once per size and process: 30,000 slices
    take seconds. Message thread only. */
inline juce::ValueTree importedLedWall (int sliceCount)
{
    static std::map<int, juce::ValueTree> imported;
    auto& node = imported[sliceCount];

    if (! node.isValid())
    {
        juce::TemporaryFile setup (".xml");
        {
            juce::FileOutputStream out (setup.getFile());
            writeLedWallSetup (out, sliceCount);
        }

        const AdvancedOutputReader::ScopedParseCache parseOnce;
        node = juce::ValueTree (DataIdentifiers::Screens);

        for (const auto& screen : AdvancedOutputReader::getScreens (setup.getFile()))
            node.appendChild (screen.toValueTree(), nullptr);

        const auto size = AdvancedOutputReader::getResolution (setup.getFile());
        node.setProperty ("x", size.x, nullptr);
        node.setProperty ("y", size.y, nullptr);
    }

    return node.createCopy();
}

/** The same node as it reads back from the document file: every value text,
    as the window has it after a start. */
inline juce::ValueTree asReadFromFile (const juce::ValueTree& node)
{
    const auto xml = node.createXml();
    const auto parsed = juce::parseXML (xml->toString());
    return juce::ValueTree::fromXml (*parsed);
}

/** Writes a chase document holding the imported wall to `file`. */
inline void writeLedWallDocument (const juce::File& file, int sliceCount)
{
    juce::ValueTree root ("Kintra");
    root.setProperty ("version", KintraVersion::current, nullptr);
    root.appendChild (importedLedWall (sliceCount), nullptr);

    file.getParentDirectory().createDirectory();
    root.createXml()->writeTo (file);
}
} // namespace kintra::test
