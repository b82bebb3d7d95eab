/*
 * Tests for the host setup reader and for the lookup of the host's folders, each writing XML under
 * the test home and checking what comes back. `writeSetup` nests screens and an optional size
 * element the way the host does, and `readOneSlice` wraps one slice element in one screen so slice
 * tests can check a single `Slice`. The cases pin down which element names match in any case and
 * which attribute names and values must match exactly. They also cover how integers and floats are
 * parsed and what default replaces a value that cannot be read. The last test shows that a live
 * `ScopedParseCache` makes every reader share one parse per file state.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "model/SetupFixtures.h"
#include "host/AdvancedOutputReader.h"
#include "host/ResVersionResolver.h"

using namespace kintra::test;

namespace
{
using kintra::test::points;
using Points = juce::Array<juce::Point<float>>;

// Every helper writes to and reads from this one path, so each write replaces the previous setup
// and the cache test reuses it too.
juce::File setupFile() { return home().getChildFile ("setup.xml"); }

/** A setup file holding the given screens, the way the host nests them. */
juce::File writeSetup (const juce::String& screens, const juce::String& size = {})
{
    // The size element, if any, sits inside `ScreenSetup` before `screens`; with the default empty
    // size there is none, so the resolution falls back to 1920 x 1080.
    writeFile (setupFile(),
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<XmlState name=\"t\">\n"
               "<ScreenSetup name=\"ScreenSetup\">" + size + "<screens>" + screens
               + "</screens></ScreenSetup>\n</XmlState>\n");
    return setupFile();
}

/** One screen holding one slice element with the given content. */
Slice readOneSlice (const juce::String& sliceXml)
{
    // The slice goes into the screen's `layers` element, the only place slices are read from.
    const auto screens = AdvancedOutputReader::getScreens (
        writeSetup ("<Screen name=\"S\" uniqueId=\"1\"><layers>" + sliceXml + "</layers></Screen>"));

    // `ADD_FAILURE` is used instead of an `ASSERT` because gtest's fatal assertions only work in
    // functions returning void; the default `Slice` lets the caller's checks fail instead of
    // indexing past the end.
    if (screens.size() != 1 || screens[0].slices.size() != 1)
    {
        ADD_FAILURE() << "expected one screen with one slice";
        return {};
    }

    return screens[0].slices[0];
}

juce::String v (const juce::String& x, const juce::String& y)
{
    // The coordinates are passed as raw text so that cases can feed malformed or extreme numbers
    // straight into the attributes.
    return "<v x=\"" + x + "\" y=\"" + y + "\"/>";
}

juce::Array<juce::int64> sliceIds (const Screen& screen)
{
    // The ids are collected in the order the reader produced the slices, so one comparison checks
    // both content and order.
    juce::Array<juce::int64> ids;

    for (const auto& slice : screen.slices)
        ids.add (slice.uniqueId);

    return ids;
}
} // namespace

//==============================================================================
TEST (ResVersionResolver, HostFoldersLieInTheDocumentsFolder)
{
    // Version 7 maps to the folder without a number, version 6 to one with the number appended.
    EXPECT_EQ (ResVersionResolver::getAppFolder (7), documents().getChildFile ("Resolume Arena"));
    EXPECT_EQ (ResVersionResolver::getAppFolder (6), documents().getChildFile ("Resolume Arena 6"));

    // Every other version, zero and negatives included, falls back to the documents folder itself.
    for (int other : { 5, 0, -7, 8 })
        EXPECT_EQ (ResVersionResolver::getAppFolder (other), documents()) << other;

    // Only a path is computed; nothing is created on disk.
    EXPECT_FALSE (ResVersionResolver::getAppFolder (7).exists()) << "nothing is created";
}

//==============================================================================
TEST (AdvancedOutputReader, AssFileIsThePreferencesOrThePresetTheyName)
{
    const auto host = ResVersionResolver::getAppFolder (7);
    const auto prefs = host.getChildFile ("Preferences/AdvancedOutput.xml");
    const auto presets = host.getChildFile ("Presets/Advanced Output");

    struct Case
    {
        const char* root;
        juce::File expected;
    };

    // No attribute or an empty `presetFile` means the preferences file itself. A name gives
    // `Presets/Advanced Output/<name>.xml`, whatever the root element is called. A slash makes a
    // subfolder, and `../Old` leaves `Advanced Output` for `Presets/Old.xml`. The attribute name
    // must match exactly.
    const Case cases[] = {
        { "<ScreenSetup name=\"ScreenSetup\"/>", prefs },
        { "<ScreenSetup presetFile=\"\"/>", prefs },
        { "<ScreenSetup presetFile=\"2 Faces\"/>", presets.getChildFile ("2 Faces.xml") },
        { "<Anything presetFile=\"Mine\"/>", presets.getChildFile ("Mine.xml") },
        { "<screensetup presetFile=\"club/main\"/>", presets.getChildFile ("club").getChildFile ("main.xml") },
        { "<ScreenSetup presetFile=\"../Old\"/>", host.getChildFile ("Presets").getChildFile ("Old.xml") },
        { "<ScreenSetup PresetFile=\"Mine\"/>", prefs }, // attribute names are exact
    };

    for (const auto& c : cases)
    {
        // Each case overwrites the same preferences file, so the result depends only on that
        // case's root.
        writeFile (prefs, juce::String ("<?xml version=\"1.0\"?>\n") + c.root);
        EXPECT_EQ (AdvancedOutputReader::getAssFile (host).getFullPathName(), c.expected.getFullPathName()) << c.root;
    }

    // The expected preset files never exist, so `getAssFile` only builds their path.
    EXPECT_FALSE (presets.exists()) << "the preset is named, not looked for";
}

TEST (AdvancedOutputReader, NoAssFileWithoutReadablePreferences)
{
    const auto host = ResVersionResolver::getAppFolder (6);
    const auto prefs = host.getChildFile ("Preferences/AdvancedOutput.xml");

    // Nothing exists yet, not even the host folder.
    EXPECT_EQ (AdvancedOutputReader::getAssFile (host), juce::File()) << "no host folder";

    host.createDirectory();
    EXPECT_EQ (AdvancedOutputReader::getAssFile (host), juce::File()) << "no preferences";

    // Empty text, plain text, an unclosed tag and binary bytes all give an empty `File`, not the
    // preferences path.
    for (const char* text : { "", "not xml", "<ScreenSetup presetFile=\"x\"", "\x01\x02\xff\xfe" })
    {
        writeFile (prefs, text);
        EXPECT_EQ (AdvancedOutputReader::getAssFile (host), juce::File()) << text;
    }

    prefs.deleteFile();
    // A folder with the file's name in place of the preferences must not be taken as readable.
    prefs.createDirectory();
    EXPECT_EQ (AdvancedOutputReader::getAssFile (host), juce::File()) << "a folder in its place";
}

//==============================================================================
TEST (AdvancedOutputReader, SetupElementIsTheRootOrItsChildInAnyCase)
{
    const juce::String screens = "<screens><Screen uniqueId=\"5\"/></screens>";
    const juce::String size = "<CurrentCompositionTextureSize width=\"800\" height=\"600\"/>";

    // `ScreenSetup` is found as the root or as a direct child of the root, with element names in
    // any case.
    for (const auto& text : { "<ScreenSetup>" + size + screens + "</ScreenSetup>",
                              "<XmlState><screensetup>" + size + screens + "</screensetup></XmlState>",
                              "<xmlstate><SCREENSETUP>" + size + screens + "</SCREENSETUP></xmlstate>" })
    {
        writeFile (setupFile(), text);
        const auto read = AdvancedOutputReader::getScreens (setupFile());
        ASSERT_EQ (read.size(), 1) << text;
        EXPECT_EQ (read[0].uniqueId, 5);
        EXPECT_EQ (AdvancedOutputReader::getResolution (setupFile()), juce::Point<int> (800, 600)) << text;
    }

    // A root "ScreenSetup" with a "ScreenSetup" child: screens come from the
    // root, the size from the child.
    writeFile (setupFile(), "<ScreenSetup>" + screens
                                + "<ScreenSetup><CurrentCompositionTextureSize width=\"10\" height=\"20\"/></ScreenSetup>"
                                + size + "</ScreenSetup>");
    EXPECT_EQ (AdvancedOutputReader::getScreens (setupFile()).size(), 1);
    // The child's 10 x 20 wins although the root holds its own 800 x 600 after the child.
    EXPECT_EQ (AdvancedOutputReader::getResolution (setupFile()), juce::Point<int> (10, 20));

    // Neither: no screens, the default size.
    writeFile (setupFile(), "<XmlState><Other>" + size + screens + "</Other></XmlState>");
    // A setup element two levels down is not looked for, so both readers give their defaults.
    EXPECT_TRUE (AdvancedOutputReader::getScreens (setupFile()).isEmpty());
    EXPECT_EQ (AdvancedOutputReader::getResolution (setupFile()), juce::Point<int> (1920, 1080));
}

TEST (AdvancedOutputReader, ResolutionReadsIntegersTheCWay)
{
    struct Case
    {
        const char* attributes;
        juce::Point<int> expected;
    };

    // Each missing attribute defaults on its own axis. Unreadable or empty text gives 0. Leading
    // blanks and `+` are skipped and trailing text or a fraction is dropped, so `480.9` gives 480.
    // A value outside the `int` range gives the default for that axis: `-2147483648` is kept but
    // `-2147483649` becomes 1080. Attribute names are exact.
    const Case cases[] = {
        { "width=\"4000\" height=\"8800\"", { 4000, 8800 } },
        { "width=\"1280\"", { 1280, 1080 } },
        { "height=\"720\"", { 1920, 720 } },
        { "", { 1920, 1080 } },
        { "width=\"wide\" height=\"\"", { 0, 0 } },
        { "width=\" \t+640px\" height=\"480.9\"", { 640, 480 } },
        { "width=\"-5\" height=\"0\"", { -5, 0 } },
        { "width=\"-0\" height=\"2147483647\"", { 0, 2147483647 } },
        { "width=\"99999999999999999999\" height=\"2147483648\"", { 1920, 1080 } },
        { "width=\"-2147483648\" height=\"-2147483649\"", { -2147483647 - 1, 1080 } },
        { "WIDTH=\"1\" Height=\"2\"", { 1920, 1080 } },
    };

    for (const auto& c : cases)
    {
        // No screens are written, only the size element under test.
        writeSetup ({}, juce::String ("<CurrentCompositionTextureSize ") + c.attributes + "/>");
        EXPECT_EQ (AdvancedOutputReader::getResolution (setupFile()), c.expected) << c.attributes;
    }

    writeSetup ({}, "<currentcompositiontexturesize width=\"3\" height=\"4\"/>"
                    "<CurrentCompositionTextureSize width=\"5\" height=\"6\"/>");
    // The lower-case element matches too and comes first in document order, so 3 x 4 is read, not
    // 5 x 6.
    EXPECT_EQ (AdvancedOutputReader::getResolution (setupFile()), juce::Point<int> (3, 4)) << "the first one counts";
}

//==============================================================================
TEST (AdvancedOutputReader, ScreensInOrderSlicesReversed)
{
    // `Screen`, `DmxScreen` and `SCREEN` count as screens but `Mixer` does not. In the first
    // screen, `Slice`, `Polygon` and `dmxslice` count but `Guide` does not, and the second
    // `layers` element with slice 4 is ignored.
    const auto screens = AdvancedOutputReader::getScreens (writeSetup (
        "<Screen name=\"One\" uniqueId=\"11\"><layers>"
        "  <Slice uniqueId=\"1\"/><Guide uniqueId=\"99\"/><Polygon uniqueId=\"2\"/><dmxslice uniqueId=\"3\"/>"
        "</layers><layers><Slice uniqueId=\"4\"/></layers></Screen>"
        "<Mixer uniqueId=\"98\"/>"
        "<DmxScreen name=\"Two\" uniqueId=\"-9223372036854775808\"/>"
        "<SCREEN name=\"Three\"><layers/></SCREEN>"));

    ASSERT_EQ (screens.size(), 3);
    EXPECT_EQ (screens[0].name, "One");
    EXPECT_EQ (screens[0].uniqueId, 11);
    // The slices of the first `layers` come back in reverse document order: 1, 2, 3 read as 3, 2,
    // 1.
    EXPECT_EQ (sliceIds (screens[0]), (juce::Array<juce::int64> { 3, 2, 1 }));
    EXPECT_EQ (screens[1].name, "Two");
    // The smallest 64-bit id is parsed exactly, while a screen without an id gets 0.
    EXPECT_EQ (screens[1].uniqueId, std::numeric_limits<juce::int64>::min());
    EXPECT_TRUE (screens[1].slices.isEmpty());
    EXPECT_EQ (screens[2].name, "Three");
    EXPECT_EQ (screens[2].uniqueId, 0);

    // None of these screens has a `Hidden` param, so all are enabled.
    for (const auto& screen : screens)
        EXPECT_TRUE (screen.enabled);
}

TEST (AdvancedOutputReader, HiddenParamOfTheFirstParamsOnly)
{
    struct Case
    {
        const char* params;
        bool enabled;
    };

    // Only the first `Params` element is searched, and in it the last `Param` (element name in any
    // case) whose name is exactly `Hidden`. A nonzero value hides the screen, so `-3` hides it. A
    // missing value, or one beyond 64 bits, leaves it enabled.
    const Case cases[] = {
        { "<Params><Param name=\"Hidden\" value=\"1\"/></Params>", false },
        { "<Params><Param name=\"Hidden\" value=\"1\"/><Param name=\"Hidden\" value=\"0\"/></Params>", true },
        { "<Params><Param name=\"Hidden\" value=\"0\"/><Param name=\"Hidden\" value=\"-3\"/></Params>", false },
        { "<Params><Param name=\"Hidden\"/></Params>", true },
        { "<Params><PARAM name=\"Hidden\" value=\"1\"/></Params>", false },
        { "<Params><Param name=\"hidden\" value=\"1\"/><Other name=\"Hidden\" value=\"1\"/></Params>", true },
        { "<Params/><Params><Param name=\"Hidden\" value=\"1\"/></Params>", true },
        { "<Params><Param name=\"Hidden\" value=\"99999999999999999999\"/></Params>", true },
    };

    for (const auto& c : cases)
    {
        const auto screens = AdvancedOutputReader::getScreens (
            writeSetup (juce::String ("<Screen uniqueId=\"1\">") + c.params + "</Screen>"));
        ASSERT_EQ (screens.size(), 1);
        EXPECT_EQ (screens[0].enabled, c.enabled) << c.params;
    }
}

TEST (AdvancedOutputReader, SliceParams)
{
    struct Case
    {
        const char* params;
        const char* name;
        bool enabled;
        int flip;
    };

    // `Name` and `Enabled` come only from `Params` named exactly `Common`, and `Flip` only from
    // `Param` elements in `Params` named exactly `Output`. Element names match in any case. A
    // `Name` without a value gives `Slice`, while no `Name` at all gives an empty name. `0` and
    // `false` disable a slice, while ` 7` or no value keep it enabled.
    const Case cases[] = {
        { "", "", true, 0 },
        { "<Params name=\"Common\"><Param name=\"Name\" value=\"Face\"/></Params>", "Face", true, 0 },
        { "<Params name=\"Common\"><Param name=\"Name\"/></Params>", "Slice", true, 0 },
        { "<Params name=\"Common\"><Param name=\"Name\" value=\"\"/></Params>", "", true, 0 },
        { "<Params name=\"Common\"><Param name=\"Enabled\" value=\"0\"/></Params>", "", false, 0 },
        { "<Params name=\"Common\"><Param name=\"Enabled\"/></Params>", "", true, 0 },
        { "<Params name=\"Common\"><Param name=\"Enabled\" value=\"false\"/></Params>", "", false, 0 },
        { "<Params name=\"Output\"><Param name=\"Flip\" value=\"3\"/></Params>", "", true, 3 },
        { "<Params name=\"Output\"><ParamChoice name=\"Flip\" value=\"3\"/></Params>", "", true, 0 },
        { "<Params name=\"Common\"><Param name=\"Flip\" value=\"3\"/></Params>", "", true, 0 },
        { "<Params name=\"common\"><Param name=\"Name\" value=\"x\"/></Params>", "", true, 0 },
        { "<PARAMS name=\"Common\"><param name=\"Name\" value=\"y\"/></PARAMS>", "y", true, 0 },
        // The last one in document order wins, over several "Params" too.
        { "<Params name=\"Common\"><Param name=\"Name\" value=\"a\"/><Param name=\"Enabled\" value=\"0\"/></Params>"
          "<Params name=\"Output\"><Param name=\"Flip\" value=\"1\"/><Param name=\"Flip\" value=\"2\"/></Params>"
          "<Params name=\"Common\"><Param name=\"Name\" value=\"b\"/><Param name=\"Enabled\" value=\" 7\"/></Params>",
          "b", true, 2 },
    };

    for (const auto& c : cases)
    {
        const auto slice = readOneSlice (juce::String ("<Slice uniqueId=\"1\">") + c.params + "</Slice>");
        EXPECT_EQ (slice.name, c.name) << c.params;
        EXPECT_EQ (slice.enabled, c.enabled) << c.params;
        EXPECT_EQ (slice.flip, c.flip) << c.params;
    }
}

TEST (AdvancedOutputReader, FixtureOnlyFromTheInputOfADmxSlice)
{
    const juce::String input = "<Params name=\"Input\"><ParamChoice name=\"Fixture\" value=\"f318\"/></Params>";

    // Only a `DmxSlice`, in any case, takes a fixture, and only from a `ParamChoice` in `Params`
    // named `Input`.
    EXPECT_EQ (readOneSlice ("<DmxSlice>" + input + "</DmxSlice>").fixture, "f318");
    EXPECT_EQ (readOneSlice ("<DMXSLICE>" + input + "</DMXSLICE>").fixture, "f318");
    EXPECT_EQ (readOneSlice ("<Slice>" + input + "</Slice>").fixture, "");
    EXPECT_EQ (readOneSlice ("<Polygon>" + input + "</Polygon>").fixture, "");
    EXPECT_EQ (readOneSlice ("<DmxSlice><Params name=\"Common\"><Param name=\"Fixture\" value=\"x\"/></Params></DmxSlice>").fixture, "");
    EXPECT_EQ (readOneSlice ("<DmxSlice><Params name=\"Input\"><X name=\"Fixture\"/></Params></DmxSlice>").fixture, "");
}

TEST (AdvancedOutputReader, Geometry)
{
    // The id is above 32 bits, to show it is read as 64 bits.
    const auto slice = readOneSlice (
        "<Polygon uniqueId=\"1670085951500\">"
        "<InputRect orientation=\"1.5\">" + v ("0", "-0.000244140625") + v ("1920.000244140625", "1") + "<v x=\"7\"/><V y=\"8\"/></InputRect>"
        "<InputRect orientation=\"9\">" + v ("9", "9") + "</InputRect>"
        "<OutputRect orientation=\"-90\">" + v ("1", "2") + "<w x=\"5\" y=\"5\"/>" + v ("3", "4") + "</OutputRect>"
        "<InputContour closed=\"1\"><points>" + v ("31", "1") + v ("32", "2") + v ("33", "3") + "</points></InputContour>"
        "<SliceMask><ShapeObject><Shape><Contour><points>"
            + v ("41", "1") + v ("42", "2") + v ("43", "3") + v ("44", "4") +
        "</points></Contour></Shape></ShapeObject></SliceMask>"
        "<OutputContour><points>" + v ("51", "1") + "</points><points>" + v ("52", "2") + "</points></OutputContour>"
        "</Polygon>");

    // Only the first `InputRect` counts, so orientation 9 and its vertex are ignored. A vertex
    // missing x or y gets 0 there, and `V` matches like `v`, whereas the `w` element in
    // `OutputRect` is skipped. `OutputContour` yields only its first `points` element.
    EXPECT_EQ (slice.uniqueId, 1670085951500);
    EXPECT_FLOAT_EQ (slice.inputOrientation, 1.5f);
    EXPECT_EQ (slice.inputRect, points ({ { 0.0f, -0.000244140625f }, { 1920.000244140625f, 1.0f }, { 7.0f, 0.0f }, { 0.0f, 8.0f } }));
    EXPECT_FLOAT_EQ (slice.outputOrientation, -90.0f);
    EXPECT_EQ (slice.outputRect, points ({ { 1, 2 }, { 3, 4 } }));
    // The mask chain runs `SliceMask`, `ShapeObject`, `Shape`, `Contour`, `points`.
    EXPECT_EQ (slice.mask, points ({ { 41, 1 }, { 42, 2 }, { 43, 3 }, { 44, 4 }, { 31, 1 }, { 32, 2 }, { 33, 3 } }))
        << "mask contour first, then the input contour";
    EXPECT_EQ (slice.outputContour, points ({ { 51, 1 } }));

    // A broken link of the mask chain adds nothing; the input contour still counts.
    const auto broken = readOneSlice ("<Slice><SliceMask><ShapeObject><Contour><points>" + v ("1", "1")
                                      + "</points></Contour></ShapeObject></SliceMask>"
                                        "<inputcontour><POINTS>" + v ("2", "2") + "</POINTS></inputcontour></Slice>");
    EXPECT_EQ (broken.mask, points ({ { 2, 2 } }));
    EXPECT_TRUE (broken.inputRect.isEmpty());
    EXPECT_EQ (broken.inputOrientation, 0.0f);
}

TEST (AdvancedOutputReader, AbsurdNumbersGiveTheDefaults)
{
    struct Case
    {
        const char* text;
        float value;
    };

    // Leading blanks, exponents, a leading `+` or `.`, and trailing units are accepted. NaN,
    // infinities, anything beyond float range (`3.5e38`, `-1e39`) and unreadable text become 0,
    // and underflow such as `1e-50` also gives 0. `99999999999999999999` fits a float as 1e20.
    const Case cases[] = {
        { "12.5", 12.5f }, { " 3e2", 300.0f }, { "-7.25px", -7.25f }, { "+.5", 0.5f }, { "1e-50", 0.0f },
        { "abc", 0.0f }, { "", 0.0f }, { "-0", 0.0f }, { "nan", 0.0f }, { "-NaN", 0.0f }, { "inf", 0.0f },
        { "-Infinity", 0.0f }, { "1e400", 0.0f }, { "-1e39", 0.0f }, { "3.5e38", 0.0f },
        { "1e99999999999999999999", 0.0f }, { "1e-99999999999", 0.0f }, { "99999999999999999999", 1e20f },
    };

    for (const auto& c : cases)
    {
        const auto slice = readOneSlice (juce::String ("<Slice uniqueId=\"99999999999999999999\">")
                                         + "<InputRect orientation=\"" + c.text + "\">" + v (c.text, c.text)
                                         + "</InputRect></Slice>");
        ASSERT_EQ (slice.inputRect.size(), 1) << c.text;
        EXPECT_EQ (slice.inputRect[0], juce::Point<float> (c.value, c.value)) << c.text;
        EXPECT_EQ (slice.inputOrientation, c.value) << c.text;
        if (c.value == 0.0f)
        {
            // The sign is checked separately because -0 compares equal to 0, so `-0` must read as
            // +0 to pass.
            EXPECT_FALSE (std::signbit (slice.inputRect[0].x)) << c.text << " reads as -0";
        }
        // The slice id `99999999999999999999` does not fit 64 bits and so reads as 0 in every
        // case.
        EXPECT_EQ (slice.uniqueId, 0) << "an id beyond 64 bits";
    }
}

TEST (AdvancedOutputReader, AddPointToSlice)
{
    Points read;
    juce::XmlElement v1 ("v");
    v1.setAttribute ("x", "1.5");
    juce::XmlElement v2 ("anything");
    v2.setAttribute ("y", "2.5");

    // The element's name is not checked: `anything` is read like `v`, and a missing coordinate
    // becomes 0.
    AdvancedOutputReader::addPointToSlice (&v1, read);
    AdvancedOutputReader::addPointToSlice (&v2, read);
    // A null element adds no point.
    AdvancedOutputReader::addPointToSlice (nullptr, read);

    EXPECT_EQ (read, points ({ { 1.5f, 0.0f }, { 0.0f, 2.5f } }));
}

//==============================================================================
// A setup of thousands of slices takes a good part of a second to parse: an
// import asks for the setup file, its screens and its size, and a takeover
// asks for them again after deciding on the screens.
TEST (AdvancedOutputReader, ParsesEachStateOfAFileOnceWhileACacheScopeLives)
{
    const auto file = setupFile();
    writeFile (file, setupXml ({ { 9, "Nine", { 91 } } }, 1024, 768));
    // Each call goes through `getScreens` again, so the id shows whether the file was parsed anew
    // or the cached parse was reused.
    const auto idOfFirstScreen = [&] { return AdvancedOutputReader::getScreens (file)[0].uniqueId; };

    {
        // The cache lives only as long as this scope object.
        const AdvancedOutputReader::ScopedParseCache cache;
        EXPECT_EQ (idOfFirstScreen(), 9);

        // Other text behind the same stamp is not read: the parse is reused,
        // by every reader and by a nested scope.
        swapContentKeepingItsStamp (file, setupXml ({ { 2, "Nine", { 91 } } }, 1024, 768));
        // A nested scope shares the outer parse instead of starting an empty one, so the swapped
        // text stays unseen.
        const AdvancedOutputReader::ScopedParseCache nested;
        EXPECT_EQ (idOfFirstScreen(), 9);
        EXPECT_EQ (AdvancedOutputReader::getResolution (file), juce::Point<int> (1024, 768));
        // `canParse` also answers from the cached parse rather than the swapped text.
        EXPECT_TRUE (AdvancedOutputReader::canParse (file));

        // A file that changed is read again.
        rewrite (file, setupXml ({ { 3, "Three", { 31 } } }, 800, 600));
        // `rewrite` changes the file's stamp, so the cache reads the new content: screen 3 and 800
        // x 600.
        EXPECT_EQ (idOfFirstScreen(), 3);
        EXPECT_EQ (AdvancedOutputReader::getResolution (file), juce::Point<int> (800, 600));
    }

    // Without a scope every call parses anew.
    swapContentKeepingItsStamp (file, setupXml ({ { 4, "Three", { 31 } } }, 800, 600));
    // With no scope alive, the swapped content is seen although the stamp did not change.
    EXPECT_EQ (idOfFirstScreen(), 4);
    EXPECT_FALSE (AdvancedOutputReader::canParse (home().getChildFile ("missing.xml")));
}
