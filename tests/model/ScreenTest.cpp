/*
 * Tests how Screen and its slices become a ValueTree and are read back. It checks which fields
 * survive a round trip, both directly and through XML text, and the exact XML form of a stored
 * screen. It also checks how leniently hand-written or damaged trees are read, and how numeric
 * text that a float cannot hold is read. makeSlice fills every field, stored or not, with awkward
 * values, so the round trip shows which fields are dropped.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "model/Screen.h"

namespace
{
using kintra::test::points;
using Points = juce::Array<juce::Point<float>>;

Slice makeSlice (const juce::String& name, juce::int64 uniqueId, bool enabled)
{
    Slice slice;
    slice.name = name;
    slice.uniqueId = uniqueId;
    slice.enabled = enabled;
    slice.flip = 3;
    slice.fixture = "f318";
    // Values such as -0.000244140625 and 1920.000244140625 need every float digit to come back
    // equal after the text round trip.
    slice.inputRect = points ({ { 0.0f, -0.000244140625f }, { 1920.000244140625f, 0.1f } });
    slice.inputOrientation = 0.3f;
    slice.outputRect = points ({ { 1, 2 }, { 3, 4 } });
    slice.outputOrientation = 90.0f;
    // Includes 1e-7 and 1e30, so both tiny and huge values must survive the text form.
    slice.mask = points ({ { 41.5f, 1 }, { 1e-7f, -3.25f }, { 33, 1e30f } });
    slice.outputContour = points ({ { 5, 6 } });
    return slice;
}

Screen makeScreen()
{
    Screen screen;
    screen.uniqueId = 9007199254740993; // not representable as a double
    screen.name = "Fl\xc3\xa4" "che & <Co>";
    screen.enabled = false;
    screen.slices.add (makeSlice ("Face", -5, true));
    // Second slice: empty name, the largest int64 id, disabled.
    screen.slices.add (makeSlice ({}, std::numeric_limits<juce::int64>::max(), false));
    return screen;
}

/** As the document file stores it and reads it back (all values as text). */
juce::ValueTree throughXmlText (const juce::ValueTree& tree)
{
    return juce::ValueTree::fromXml (tree.toXmlString());
}

void expectStoredFieldsEqual (const Screen& read, const Screen& written)
{
    EXPECT_EQ (read.uniqueId, written.uniqueId);
    EXPECT_EQ (read.name, written.name);
    EXPECT_EQ (read.enabled, written.enabled);
    ASSERT_EQ (read.slices.size(), written.slices.size());

    for (int i = 0; i < read.slices.size(); ++i)
    {
        const auto& r = read.slices.getReference (i);
        const auto& w = written.slices.getReference (i);
        EXPECT_EQ (r.name, w.name);
        EXPECT_EQ (r.uniqueId, w.uniqueId);
        EXPECT_EQ (r.enabled, w.enabled);
        EXPECT_EQ (r.inputRect, w.inputRect);
        EXPECT_EQ (r.inputOrientation, w.inputOrientation);
        EXPECT_EQ (r.mask, w.mask);

        // Not stored: back at their new values.
        EXPECT_EQ (r.flip, 0);
        EXPECT_EQ (r.fixture, "");
        EXPECT_TRUE (r.outputRect.isEmpty());
        EXPECT_EQ (r.outputOrientation, 0.0f);
        EXPECT_TRUE (r.outputContour.isEmpty());
    }
}
} // namespace

//==============================================================================
TEST (Screen, RoundTripKeepsWhatIsStored)
{
    const auto screen = makeScreen();

    // The second read must recover int64, float and bool values from strings exactly.
    expectStoredFieldsEqual (Screen::fromValueTree (screen.toValueTree()), screen);
    expectStoredFieldsEqual (Screen::fromValueTree (throughXmlText (screen.toValueTree())), screen);
}

TEST (Screen, DocumentFormOfAScreen)
{
    Screen screen;
    screen.uniqueId = 1666869875352;
    screen.name = "Head";

    Slice slice;
    slice.name = "BG";
    slice.uniqueId = 1670085950039;
    slice.enabled = false;
    slice.inputRect = points ({ { 0.0f, 1080.5f } });
    slice.inputOrientation = 0.25f;
    slice.mask = points ({ { -1.0f, 2.0f } });
    slice.outputRect = points ({ { 7, 7 } });
    screen.slices.add (slice);

    // outputRect is set but absent, because it is not stored. inputRect carries its orientation as
    // an attribute and its points as children, while mask has no orientation. The screen's enabled
    // is written as 1 by default, coordinates keep a trailing .0, and lines end in CRLF.
    EXPECT_EQ (screen.toValueTree().toXmlString (juce::XmlElement::TextFormat().withoutHeader()),
               "<screen uniqueId=\"1666869875352\" name=\"Head\" enabled=\"1\">\r\n"
               "  <slice name=\"BG\" uniqueId=\"1670085950039\" enabled=\"0\">\r\n"
               "    <inputRect orientation=\"0.25\">\r\n"
               "      <point x=\"0.0\" y=\"1080.5\"/>\r\n"
               "    </inputRect>\r\n"
               "    <mask>\r\n"
               "      <point x=\"-1.0\" y=\"2.0\"/>\r\n"
               "    </mask>\r\n"
               "  </slice>\r\n"
               "</screen>\r\n");
}

TEST (Screen, ReadingIsLenient)
{
    // Written by hand or by an older version: anything missing reads as 0,
    // empty or false, and every child is a slice whatever its type.
    const auto tree = juce::ValueTree::fromXml (
        "<screen uniqueId=\"12\">"
        "  <slice name=\"A\" uniqueId=\"1\" enabled=\"1\">"
        "    <mask><point x=\"1\"/><dot y=\"2\"/></mask>"
        "    <inputRect><point x=\"5\" y=\"6\"/></inputRect>"
        "    <inputRect orientation=\"9\"><point x=\"7\" y=\"8\"/></inputRect>"
        "    <mask><point x=\"9\" y=\"9\"/></mask>"
        "  </slice>"
        "  <foreign/>"
        "  <slice name=\"B\" uniqueId=\"3\"/>"
        "</screen>");
    ASSERT_TRUE (tree.isValid());

    const auto screen = Screen::fromValueTree (tree);
    EXPECT_EQ (screen.uniqueId, 12);
    EXPECT_EQ (screen.name, "");
    EXPECT_FALSE (screen.enabled) << "no \"enabled\": a hidden screen";
    ASSERT_EQ (screen.slices.size(), 3);

    const auto& a = screen.slices.getReference (0);
    EXPECT_TRUE (a.enabled);
    // The first mask is read, and its dot element counts as a point; a missing coordinate reads 0.
    EXPECT_EQ (a.mask, points ({ { 1, 0 }, { 0, 2 } }));
    EXPECT_EQ (a.inputRect, points ({ { 5, 6 } })) << "the first inputRect counts";
    // The first inputRect has no orientation, so 0 is read, and the second one's 9 is ignored.
    EXPECT_EQ (a.inputOrientation, 0.0f);

    // The foreign element becomes a slice with every field at its default.
    const auto& ghost = screen.slices.getReference (1);
    EXPECT_EQ (ghost.name, "");
    EXPECT_EQ (ghost.uniqueId, 0);
    EXPECT_FALSE (ghost.enabled);
    EXPECT_TRUE (ghost.inputRect.isEmpty());
    EXPECT_TRUE (ghost.mask.isEmpty());

    EXPECT_EQ (screen.slices.getReference (2).uniqueId, 3);
    EXPECT_FALSE (screen.slices.getReference (2).enabled);

    // An invalid ValueTree reads as an empty, disabled screen.
    const auto empty = Screen::fromValueTree ({});
    EXPECT_EQ (empty.uniqueId, 0);
    EXPECT_FALSE (empty.enabled);
    EXPECT_TRUE (empty.slices.isEmpty());
}

TEST (Screen, NumbersBeyondAFloatReadAsZero)
{
    // Damaged documents: an exponent of many digits overflows the framework's
    // own reader, and a value beyond float's range cannot be converted.
    const struct { const char* text; float value; } cases[] = {
        { "12.5", 12.5f }, { "-3e2", -300.0f }, { " 7", 7.0f }, { "x", 0.0f },
        { "0E7777777776", 0.0f }, { "372E5076347588888", 0.0f }, { "1e39", 0.0f }, { "-1e39", 0.0f },
        { "nan", 0.0f }, { "inf", 0.0f }, { "3.4e38", 3.4e38f },
    };

    // Each text goes into both a point's x and the inputRect orientation, so both readers must
    // give the same value. A leading space is accepted and 3.4e38 lies just inside float range,
    // while 1e39, nan and inf read as 0.
    for (const auto& c : cases)
    {
        juce::ValueTree point ("point");
        point.setProperty ("x", juce::String (c.text), nullptr);
        juce::ValueTree rect ("inputRect");
        rect.setProperty ("orientation", juce::String (c.text), nullptr);
        rect.appendChild (point, nullptr);
        juce::ValueTree slice ("slice");
        slice.appendChild (rect, nullptr);
        juce::ValueTree screen ("screen");
        screen.appendChild (slice, nullptr);

        const auto read = Screen::fromValueTree (screen).slices.getReference (0);
        EXPECT_EQ (read.inputOrientation, c.value) << c.text;
        EXPECT_EQ (read.inputRect.getFirst().x, c.value) << c.text;
    }
}
