#pragma once

// An LED wall in the host's own setup layout: a 4000 x 8800 composition
// split over four screens, every other slice a rectangle ("Slice") and the
// others 8-point polygons ("Polygon" with contours), as large installations
// save them. Imported through the real reader, it gives the chase document
// such a wall really makes.

#include <juce_graphics/juce_graphics.h>

#include <cmath>

namespace kintra::test
{
constexpr int ledWallWidth = 4000;
constexpr int ledWallHeight = 8800;

inline juce::String makeLedWallSetup (int sliceCount)
{
    const auto columns = (int) std::ceil (std::sqrt ((double) sliceCount * ledWallWidth / ledWallHeight));
    const auto rows = (sliceCount + columns - 1) / columns;
    const auto cellW = (float) ledWallWidth / (float) columns;
    const auto cellH = (float) ledWallHeight / (float) rows;

    juce::MemoryOutputStream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlState name=\"LED wall\">\n"
           "<ScreenSetup name=\"ScreenSetup\">\n"
           "<CurrentCompositionTextureSize width=\"" << ledWallWidth << "\" height=\"" << ledWallHeight << "\"/>\n"
           "<screens>\n";

    const auto writePoint = [&out] (float x, float y) { out << "<v x=\"" << x << "\" y=\"" << y << "\"/>\n"; };

    for (int s = 0; s < 4; ++s)
    {
        out << "<Screen name=\"Wall " << (s + 1) << "\" uniqueId=\"" << juce::String (1666869875352 + s) << "\">\n"
            << "<Params name=\"Params\"><Param name=\"Hidden\" T=\"BOOL\" default=\"0\" value=\"0\"/></Params>\n<layers>\n";

        for (int i = s * sliceCount / 4; i < (s + 1) * sliceCount / 4; ++i)
        {
            const auto cell = juce::Rectangle<float> ((float) (i % columns) * cellW, (float) (i / columns) * cellH,
                                                      cellW, cellH).reduced (cellW * 0.1f, cellH * 0.1f);
            const bool polygon = i % 2 == 1;

            out << (polygon ? "<Polygon" : "<Slice") << " uniqueId=\"" << juce::String (1670085950000 + i)
                << "\" IsVirgin=\"0\">\n"
                << "<Params name=\"Common\"><Param name=\"Name\" T=\"STRING\" default=\"Layer\" value=\"LED "
                << (i + 1) << "\"/><Param name=\"Enabled\" T=\"BOOL\" default=\"1\" value=\"1\"/></Params>\n"
                << "<Params name=\"Output\"><Param name=\"Flip\" T=\"UINT8\" default=\"0\" value=\"0\"/></Params>\n";

            for (const auto* rect : { "InputRect", "OutputRect" })
            {
                out << "<" << rect << " orientation=\"0\">\n";
                writePoint (cell.getX(), cell.getY());
                writePoint (cell.getRight(), cell.getY());
                writePoint (cell.getRight(), cell.getBottom());
                writePoint (cell.getX(), cell.getBottom());
                out << "</" << rect << ">\n";
            }

            if (polygon)
            {
                for (const auto* contour : { "InputContour", "OutputContour" })
                {
                    out << "<" << contour << " closed=\"1\"><points>\n";

                    for (int p = 0; p < 8; ++p)
                    {
                        const auto angle = juce::MathConstants<float>::twoPi * (float) p / 8.0f;
                        writePoint (cell.getCentreX() + std::cos (angle) * cell.getWidth() / 2.0f,
                                    cell.getCentreY() + std::sin (angle) * cell.getHeight() / 2.0f);
                    }

                    out << "</points></" << contour << ">\n";
                }
            }

            out << (polygon ? "</Polygon>\n" : "</Slice>\n");
        }

        out << "</layers>\n</Screen>\n";
    }

    out << "</screens>\n</ScreenSetup>\n</XmlState>\n";
    return out.toString();
}

/** Lays the wall where the host keeps its output setup, under HOME. */
inline juce::File layLedWallSetup (int sliceCount)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                          .getChildFile ("Resolume Arena/Preferences/AdvancedOutput.xml");
    file.getParentDirectory().createDirectory();
    file.replaceWithText (makeLedWallSetup (sliceCount), false, false, nullptr);
    return file;
}
} // namespace kintra::test
