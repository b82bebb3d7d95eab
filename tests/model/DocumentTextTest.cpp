// The chase document's text kept ready between writes must stay, byte for
// byte, what the framework's own writer makes of the tree: the plug-ins read
// that file.
#include <gtest/gtest.h>

#include "ControllerTestSupport.h"
#include "LedWall.h"
#include "SetupFixtures.h"
#include "TestSupport.h"
#include "model/DocumentText.h"

#include <cmath>
#include <limits>

using namespace kintra::test;

namespace
{
/** Where two texts part, with some context, for a readable failure. */
std::string firstDifference (const std::string& a, const std::string& b)
{
    // Walks both texts to the first unequal byte, or to the end of the shorter one. When the texts
    // are equal, it stops at their common length, so the report then points at the end.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;

    // The window starts up to 40 bytes before the difference and shows 100 bytes. For example, a
    // difference at byte 25 starts at 0 and one at 140 starts at 100. Since from never passes
    // either size, substr cannot throw and simply clamps a short tail.
    const auto from = at > 40 ? at - 40 : 0;
    return "at byte " + std::to_string (at) + ":\n  kept:      " + a.substr (from, 100)
         + "\n  framework: " + b.substr (from, 100);
}

// A macro, so gtest reports the line of each check. The comparison goes through EXPECT_TRUE rather
// than EXPECT_EQ, so a failure prints only the firstDifference window and not both whole texts.
// The framework's text is built once per check.
#define EXPECT_SAME_TEXT(kept, tree, what)                                                     \
    do                                                                                          \
    {                                                                                           \
        const auto expectedText = frameworkText (tree);                                         \
        const auto& keptText = (kept);                                                          \
        EXPECT_TRUE (keptText == expectedText) << (what) << " " << firstDifference (keptText, expectedText); \
    } while (false)

// Values meant to reach each way a name or value can need escaping: empty, XML special characters,
// tab, newline and carriage return, non-ASCII UTF-8 text, control bytes, a long value, and text
// that already looks like an entity.
const juce::StringArray oddTexts {
    "", "plain", "a & b < c > d \"quoted\" 'single'", "tab\there", "new\nline", "cr\rlf\r\n",
    juce::CharPointer_UTF8 ("\xd0\xad\xd0\xba\xd1\x80\xd0\xb0\xd0\xbd \xe5\x85\x89 \xf0\x9f\x92\xa1"),
    "control \x01\x1f end", "symbols `^ are escaped but .,;:-()_+=?!$#@[]/|*%~{}\\ are not",
    juce::String::repeatedString ("long value ", 20), "&#38; already an entity",
};
} // namespace

//==============================================================================
TEST (DocumentText, NumbersAreWrittenAsTheFrameworkWritesThem)
{
    // Hand-picked doubles: signed zeros, decimals with no exact binary form, values near powers of
    // ten where the count of written digits changes, infinities, NaN, the double extremes and
    // values around the 32-bit integer limits.
    std::vector<double> values {
        0.0, -0.0, 1.0, -1.0, 0.5, 0.1, 0.2, 1.0 / 3.0, 2.0 / 3.0, 123.456, 1919.99, 4000.0, 8800.0,
        1.0e-5, 1.0001e-5, 9.999e-6, 1.0e6, 999999.99999999999, 999999.5, 1.0e-4, 1.0e-3, 0.01, 0.1,
        9.99999999, 10.0, 99.999999999, 100.0, 1000.5, 10000.25, 100000.125, 123456789.0, 1.0e20, -3.5e-9,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        2147483647.0, 2147483648.5, -2147483648.0,
    };

    // Coordinates as the import makes them (floats), every magnitude, and
    // binary fractions whose decimals end exactly on a tie.
    juce::Random random (2024);
    // 20000 rounds add two values each, so 40000 random values on top of the hand-picked ones.
    for (int i = 0; i < 20000; ++i)
    {
        // The exponent runs from -7 to 7, so magnitudes spread evenly on a log scale from 1e-7 to
        // 1e7. Multiplying by another nextDouble below then lets values fall lower still.
        const auto magnitude = std::pow (10.0, random.nextDouble() * 14.0 - 7.0);
        values.push_back ((random.nextBool() ? 1.0 : -1.0) * magnitude * random.nextDouble());
        // Computed in float and only then widened, so the double carries float rounding, as
        // coordinates up to 8800 do.
        values.push_back (static_cast<double> (random.nextFloat() * 8800.0f));
    }
    // numerator / 2^bits is an exact binary fraction. For example, 5 / 2^4 = 0.3125 has a finite
    // decimal that ends in a 5, the case where rounding to fewer digits meets a tie.
    for (int bits = 1; bits < 60; ++bits)
        for (const auto numerator : { 1.0, 3.0, 5.0, 12345.0 })
            values.push_back (numerator / std::ldexp (1.0, bits));

    // Each value must give the same text as juce::var's own toString. ASSERT stops at the first
    // mismatch, so one wrong formatter yields one message, not thousands.
    for (const auto value : values)
    {
        std::string text;
        DocumentText::appendAttributeValue (text, value);
        ASSERT_EQ (text, juce::var (value).toString().toStdString()) << "value " << value;
    }

    // The other var kinds: int at its limits, int64 beyond 32 bits and at its limits, both
    // booleans, and a void var.
    const std::vector<juce::var> others { 0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                                          juce::int64 (1670085950000), std::numeric_limits<juce::int64>::min(),
                                          std::numeric_limits<juce::int64>::max(), true, false, juce::var() };
    for (const auto& value : others)
    {
        std::string text;
        DocumentText::appendAttributeValue (text, value);
        EXPECT_EQ (text, value.toString().toStdString());
    }
}

TEST (DocumentText, FollowsEveryKindOfChangeToTheTree)
{
    // The text is first checked on a bare root before any content exists. Every later check then
    // compares against what kept holds after the edits.
    juce::ValueTree document ("Kintra");
    DocumentText kept (document);
    juce::UndoManager undo;
    EXPECT_SAME_TEXT (kept.getText(), document, "empty");

    // Long names and values wrap; odd characters are escaped.
    document.setProperty ("version", "3.2.0", nullptr);
    juce::ValueTree screens ("screens");
    screens.setProperty ("assFile", "/home/a user/Documents/Resolume Arena/Presets/Advanced Output/My \"big\" & <odd> wall.xml", nullptr);
    screens.setProperty ("x", 4000, nullptr);
    screens.setProperty ("y", 8800, nullptr);
    document.appendChild (screens, nullptr);

    // 3 screens of 40 slices with 4 points each: 120 slices and 480 points in all.
    for (int s = 0; s < 3; ++s)
    {
        juce::ValueTree screen ("screen");
        // Adding s keeps the screen ids distinct.
        screen.setProperty ("uniqueId", juce::int64 (1666869875352 + s), nullptr);
        // The modulo cycles through oddTexts, so screens and slices get a spread of awkward names.
        screen.setProperty ("name", oddTexts[s % oddTexts.size()], nullptr);
        screen.setProperty ("enabled", true, nullptr);
        for (int i = 0; i < 40; ++i)
        {
            juce::ValueTree slice ("slice");
            slice.setProperty ("name", oddTexts[i % oddTexts.size()], nullptr);
            slice.setProperty ("uniqueId", juce::int64 (1670085950000 + i), nullptr);
            // Every third slice (i = 0, 3, 6, …) is disabled, so both boolean values appear.
            slice.setProperty ("enabled", i % 3 != 0, nullptr);
            juce::ValueTree rect ("inputRect");
            rect.setProperty ("orientation", 0.0, nullptr);
            for (int p = 0; p < 4; ++p)
            {
                juce::ValueTree point ("point");
                // A float product widened to double, so the written number shows float error.
                // 12.345f is not exactly 12.345.
                point.setProperty ("x", static_cast<double> (12.345f * (float) (i + p)), nullptr);
                point.setProperty ("y", static_cast<double> (8799.999f - (float) p), nullptr);
                rect.appendChild (point, nullptr);
            }
            slice.appendChild (rect, nullptr);
            screen.appendChild (slice, nullptr);
        }
        screens.appendChild (screen, nullptr);
    }
    EXPECT_SAME_TEXT (kept.getText(), document, "built");

    // Deep inside a piece kept whole, on a start tag kept alone, a rename.
    screens.getChild (1).getChild (7).getChild (0).getChild (2).setProperty ("x", 0.1, nullptr);
    // The path is screen 1, slice 7, its inputRect, point 2. Only one attribute deep in the tree
    // changes.
    EXPECT_SAME_TEXT (kept.getText(), document, "a point moved");
    // Changes the start tag of a screen that holds 40 slices, leaving its children untouched.
    screens.getChild (2).setProperty ("enabled", false, nullptr);
    EXPECT_SAME_TEXT (kept.getText(), document, "a screen hidden");
    // Each odd text in turn, including the empty one right after a longer value, so the name
    // shrinks as well as grows.
    for (const auto& name : oddTexts)
    {
        screens.getChild (0).getChild (3).setProperty ("name", name, nullptr);
        EXPECT_SAME_TEXT (kept.getText(), document, "renamed to " + name);
    }

    // Numbers of every type, binary data, a property removed.
    auto slice = screens.getChild (0).getChild (5);
    // An int, an int64 beyond 32 bits, a tiny double and binary data: each var kind the writer
    // must format.
    slice.setProperty ("count", 7, nullptr);
    slice.setProperty ("big", juce::int64 (-9000000000), nullptr);
    slice.setProperty ("ratio", 1.0e-9, nullptr);
    // The size argument of 10 keeps the bytes after the leading zero byte, which a plain C string
    // would cut off.
    slice.setProperty ("blob", juce::var (juce::MemoryBlock ("\0\1\2 binary", 10)), nullptr);
    EXPECT_SAME_TEXT (kept.getText(), document, "typed values");
    // Removing an attribute, not just changing one.
    slice.removeProperty ("name", nullptr);
    EXPECT_SAME_TEXT (kept.getText(), document, "a property removed");

    // Children added, removed and moved, at every level; undone and redone.
    undo.beginNewTransaction();
    // These changes pass the undo manager, so they join one transaction that undo reverses
    // together.
    screens.getChild (0).removeChild (10, &undo);
    // Moves slice 0 to index 30 within screen 1.
    screens.getChild (1).moveChild (0, 30, &undo);
    // Moves the last screen to the front.
    screens.moveChild (2, 0, &undo);
    juce::ValueTree sequences ("sequences");
    sequences.setProperty ("last", 15, &undo);
    // The property was set before the append, and both steps are recorded. Undo therefore removes
    // the whole sequences element, and redo restores it.
    document.appendChild (sequences, &undo);
    EXPECT_SAME_TEXT (kept.getText(), document, "moved and removed");
    undo.undo();
    EXPECT_SAME_TEXT (kept.getText(), document, "undone");
    undo.redo();
    EXPECT_SAME_TEXT (kept.getText(), document, "redone");

    // A step growing from a few slices, kept whole, to thousands.
    juce::ValueTree step ("step");
    step.setProperty ("index", 0, nullptr);
    // The sequences element is looked up again by name in the document after undo and redo.
    document.getChildWithName ("sequences").appendChild (step, nullptr);
    // 3000 slice children, with the text checked at 6, 71 and 3000 children.
    for (int i = 0; i < 3000; ++i)
    {
        juce::ValueTree id ("slice");
        id.setProperty ("uniqueId", juce::int64 (1670085950000 + i), nullptr);
        step.appendChild (id, nullptr);
        if (i == 5 || i == 70 || i == 2999)
            EXPECT_SAME_TEXT (kept.getText(), document, "step of " + juce::String (i + 1));
    }
    // Removes all 3000 children in one call.
    step.removeAllChildren (nullptr);
    EXPECT_SAME_TEXT (kept.getText(), document, "step emptied");

    // The object made to refer to another tree (Load), and emptied (New).
    juce::ValueTree other ("Kintra");
    other.setProperty ("version", "3.0.0", nullptr);
    other.appendChild (screens.createCopy(), nullptr);
    // Assignment makes document refer to other's data. The checks expect kept to follow that
    // switch.
    document = other;
    EXPECT_SAME_TEXT (kept.getText(), document, "another document");
    document.getChild (0).getChild (1).getChild (0).setProperty ("enabled", false, nullptr);
    EXPECT_SAME_TEXT (kept.getText(), document, "edited after the switch");
    // createCopy made a deep copy, so the edit on the new document leaves screens unchanged.
    EXPECT_EQ (screens.getChild (1).getChild (0).getProperty ("enabled"), juce::var (false)) << "the copy is apart";
    document.removeAllChildren (nullptr);
    EXPECT_SAME_TEXT (kept.getText(), document, "emptied");
}

TEST (DocumentText, StaysTheFrameworksTextThroughRandomEdits)
{
    // Four fixed seeds make each random run reproducible.
    for (const auto seed : { 1, 2, 3, 4 })
    {
        juce::Random random (seed);
        juce::ValueTree document ("Kintra");
        DocumentText kept (document);
        juce::UndoManager undo;
        // The pool of trees that may be edited, starting with the root. Nodes that leave the
        // document are dropped only when they are picked.
        juce::Array<juce::ValueTree> nodes { document };

        const auto randomValue = [&]() -> juce::var
        {
            switch (random.nextInt (5))
            {
                case 0: return random.nextInt (2000) - 1000;
                case 1: return juce::int64 (random.nextInt64());
                case 2: return random.nextDouble() * std::pow (10.0, random.nextInt (14) - 7);
                case 3: return random.nextBool();
                default: return oddTexts[random.nextInt (oddTexts.size())];
            }
        };

        for (int round = 0; round < 3000; ++round)
        {
            auto node = nodes[random.nextInt (nodes.size())];
            // About half the edits are recorded for undo, so undo and redo can replay onto trees
            // also changed outside them.
            const auto u = random.nextBool() ? &undo : nullptr;

            // A node removed earlier, on its own or with an ancestor, is no longer in the
            // document. It leaves the pool instead of being edited.
            if (! node.isAChildOf (document) && node != document)
            {
                nodes.removeAllInstancesOf (node);
                continue;
            }

            // Eight outcomes: 0–1 set a property, 2 removes one, 3–4 add a child, 5 removes a
            // child, 6 moves one, and 7 undoes or redoes.
            switch (random.nextInt (8))
            {
                case 0:
                case 1:
                    // Only six names, p0 to p5, so sets both add new attributes and overwrite
                    // existing ones.
                    node.setProperty (juce::Identifier ("p" + juce::String (random.nextInt (6))), randomValue(), u);
                    break;
                case 2:
                    if (node.getNumProperties() > 0)
                        node.removeProperty (node.getPropertyName (random.nextInt (node.getNumProperties())), u);
                    break;
                case 3:
                case 4:
                {
                    juce::ValueTree child (random.nextBool() ? "slice" : "step");
                    child.setProperty ("uniqueId", juce::int64 (random.nextInt64()), nullptr);
                    // The count is drawn from 0–2 or 0–79. The --i >= 0 loop then runs exactly
                    // that many times, so a child may have no points.
                    for (int i = random.nextInt (random.nextBool() ? 3 : 80); --i >= 0;)
                        child.appendChild (juce::ValueTree ("point").setProperty ("x", random.nextFloat() * 100.0, nullptr), nullptr);
                    // The index ranges from 0 to numChildren inclusive; the top value appends.
                    node.addChild (child, random.nextInt (node.getNumChildren() + 1), u);
                    nodes.add (child);
                    break;
                }
                case 5:
                    if (node.getNumChildren() > 0)
                        node.removeChild (random.nextInt (node.getNumChildren()), u);
                    break;
                case 6:
                    if (node.getNumChildren() > 1)
                        node.moveChild (random.nextInt (node.getNumChildren()), random.nextInt (node.getNumChildren()), u);
                    break;
                default:
                    // Closing the current transaction first makes undo act on the edits recorded
                    // so far. Redo may find nothing to redo.
                    undo.beginNewTransaction();
                    if (random.nextBool()) undo.undo(); else undo.redo();
                    break;
            }

            // Every round is checked for the first 300, then every 25th, keeping the full
            // comparisons affordable.
            if (round < 300 || round % 25 == 0)
            {
                // ASSERT ends the test at the first seed and round that differ.
                ASSERT_EQ (kept.getText(), frameworkText (document))
                    << "seed " << seed << ", round " << round << " " << firstDifference (kept.getText(), frameworkText (document));
            }
        }

        EXPECT_SAME_TEXT (kept.getText(), document, "seed " + juce::String (seed));
    }
}

//==============================================================================
namespace
{
/** A controller that imported the setup laid under HOME, and the document
    file compared with the framework's text after every write. */
struct ImportedDocument
{
    // Loading settings imports the setup, and the first written document is checked at once.
    ImportedDocument()
    {
        controller.loadSettings();
        check ("imported");
    }

    // Starts the store's timer if it is stopped. The pending write is then forced out and must
    // report success before the file's bytes are compared with the framework's text of the live
    // tree.
    void check (const juce::String& what)
    {
        auto& store = controller.dataManager;
        if (! store.isTimerRunning())
            store.startTimer (1000);
        ASSERT_TRUE (store.flushPendingWrite()) << what;
        const auto written = fileBytes (store.documentFile);
        const auto expected = frameworkText (store.documentTree);
        EXPECT_TRUE (written == expected) << what << " " << firstDifference (written, expected);
    }

    ChaseController controller;
};

// Gathers the id of each slice of each screen, in screen order.
StepSlices allSliceIds (ChaseController& c)
{
    StepSlices ids;
    for (const auto& screen : c.getScreens())
        for (const auto& slice : screen.slices)
            ids.add (slice.uniqueId);
    return ids;
}

/** Every edit the user can make to the document, each followed by a write. */
void editEveryWay (ImportedDocument& doc)
{
    auto& c = doc.controller;
    const auto ids = allSliceIds (c);
    // An empty setup leaves nothing to edit, so the helper returns at once.
    ASSERT_FALSE (ids.isEmpty());

    c.setCurrentStep (ids);
    doc.check ("a step of every slice");
    // The first id appears twice, so a step with a repeated slice is written too.
    c.setCurrentStep ({ ids.getLast(), ids.getFirst(), ids.getFirst() });
    doc.check ("a step changed");
    c.skipToSequence (3);
    c.setLastStep (31);
    // Moving to sequence 3 and setting the last step to 31 gives 32 steps.
    doc.check ("another sequence, 32 steps");

    for (const auto& name : oddTexts)
    {
        // Renames through the controller's undo manager; save then writes the file.
        c.dataManager.getSequenceTree (3).setProperty ("name", name, &ChaseControllerTestAccess::undoManager (c));
        c.save();
        doc.check ("renamed to " + name);
    }

    // Picks the middle slice by index.
    c.sliceToggled (ids[ids.size() / 2], false, false);
    doc.check ("a slice hidden");
    // A direct tree edit with no undo record, written by the save below.
    c.dataManager.loadTree (DataIdentifiers::Screens).getChild (0).setProperty ("enabled", false, nullptr);
    c.save();
    doc.check ("a screen hidden");

    c.runFactory();
    c.setGridPattern ({});
    doc.check ("steps generated");

    auto& undo = ChaseControllerTestAccess::undoManager (c);
    // Undoes everything recorded so far, including the renames.
    while (undo.canUndo())
        undo.undo();
    c.save();
    doc.check ("everything undone");
}
} // namespace

TEST (DocumentText, WrittenDocumentOfRealSetupsIsTheFrameworksText)
{
    // Skips the test when the real-world setups are absent.
    KINTRA_SKIP_WITHOUT_REALWORLD();

    for (const auto* name : { "arena7_2faces_polygons_contours.xml", "arena7_amk_2screens_27slices_4000x8800.xml",
                              "arena7_decke_single_slice.xml", "arena7_dmx_3lumiverses_27dmxslices.xml" })
    {
        SCOPED_TRACE (name);
        // Each file gets its own temporary home, so the imports do not share a document.
        TemporaryHome home;
        // Makes the folder that holds the version 7 host settings file, then copies the setup
        // there for import.
        hostSettingsFile (7).getParentDirectory().createDirectory();
        ASSERT_TRUE (realworldFolder().getChildFile (name).copyFileTo (hostSettingsFile (7)));

        ImportedDocument doc;
        editEveryWay (doc);

        // Opened again at the next start: every number is text now.
        {
            // A second controller in the same home opens the file the first one wrote.
            ImportedDocument reopened;
            editEveryWay (reopened);
        }
    }
}

TEST (DocumentText, WrittenDocumentOfAGeneratedWallIsTheFrameworksText)
{
    // A wall of 1000 slices, which the count of 999 below relies on after one is cut out.
    const auto setup = layLedWallSetup (1000);
    ImportedDocument doc;
    editEveryWay (doc);

    // The host changed its setup: one slice fewer, renamed screens.
    auto text = setup.loadFileAsString().replace ("Screen 2", "Screen &quot;two&quot; &amp; more");
    // The cut runs from the Slice element with id first + 998 up to the Polygon element with id
    // first + 999, taking one slice out of the host's text.
    const auto from = text.indexOf ("<Slice uniqueId=\"" + juce::String (ledWallFirstSliceId + 998) + "\"");
    const auto to = text.indexOf ("<Polygon uniqueId=\"" + juce::String (ledWallFirstSliceId + 999) + "\"");
    text = text.replaceSection (from, to - from, {});
    setup.replaceWithText (text, false, false, nullptr);
    setup.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    doc.controller.handleSetupChange();
    // The import must take over the changed setup, leaving 999 slices.
    ASSERT_EQ (allSliceIds (doc.controller).size(), 999) << "taken over";
    doc.check ("taken over");

    // Load replaces the tree, New empties it.
    {
        auto& store = doc.controller.dataManager;
        // A second controller in the same home opens the same document file. Its parsed text
        // replaces store's tree by assignment.
        ImportedDocument other;
        store.documentTree = juce::ValueTree::fromXml (*juce::parseXML (other.controller.dataManager.documentFile));
        doc.check ("another document loaded");
        // New: the store empties the document, and the write is checked once more.
        store.createNewFile();
        doc.check ("new document");
    }
}

//==============================================================================
namespace
{
/** Every attribute name that occurs twice in one element of the text. */
juce::StringArray repeatedAttributes (const juce::XmlElement& element)
{
    // seen holds both the bare names and the "tag name" entries; repeated holds a "tag name" entry
    // for each repeat.
    juce::StringArray seen, repeated;

    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        const auto name = element.getAttributeName (i);
        (seen.contains (name) ? repeated : seen).add (element.getTagName() + " " + name);
        seen.add (name);
    }

    // Recurses, so repeats in any descendant are reported with their tag.
    for (auto* child : element.getChildIterator())
        repeated.addArray (repeatedAttributes (*child));

    return repeated;
}
} // namespace

TEST (DocumentText, AttributesInBase64OrReadTwiceAreWrittenOnceAfterAnEdit)
{
    // What a file edited by hand may hold on an element. The framework's
    // reader keeps a name beside its base64 form as two properties of one
    // name; a value it cannot decode stays text under the prefixed name.
    const auto show = juce::MemoryBlock ("Show", 4).toBase64Encoding();
    struct Case { juce::String attributes; const char* what; };
    // Each case is the attribute list placed on the single sequence element of a hand-written
    // file.
    const Case cases[] = {
        { "name=\"Show\" base64:name=\"" + show + "\"", "a name beside its base64 form" },
        { "base64:name=\"" + show + "\" name=\"Other\"", "the base64 form first" },
        { "name=\"Show\" base64:name=\"" + show + "\" name=\"Other\"", "a name twice beside its base64 form" },
        { "base64:=\"" + show + "\"", "a lone base64: prefix" },
        { "base64:name=\"not base64 at all!\" name=\"Show\"", "a base64 value that is not base64" },
        { "name=\"Show\" base64:name=\"U2hvdw==\"", "standard base64, which the framework does not read" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TemporaryHome home;
        const auto document = documents().getChildFile ("Kintra/chase.xml");
        // A minimal document: one sequence with no steps, carrying the case's attributes.
        writeFile (document, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kintra version=\"3.2.0\">\n  <sequences last=\"0\">\n"
                             "    <sequence index=\"0\" " + c.attributes + ">\n      <steps count=\"0\"/>\n    </sequence>\n"
                             "  </sequences>\n</Kintra>\n");
        // The preferences name the document as the last used file, so the controller opens it at
        // start.
        writeFile (FileLess::getPrefFile(), "<preferences>\n  <lastusedfile fullpathname=\"" + document.getFullPathName()
                                                + "\"/>\n  <app version=\"3.2.0.d\"/>\n</preferences>\n");

        // Opened, and one step more.
        ChaseController controller;
        // The controller must have opened exactly that file.
        ASSERT_EQ (controller.dataManager.documentFile, document);
        // One edit, so the file below is written from the tree after an edit, not copied from the
        // hand-written one.
        controller.setCurrentStep ({ 42 });
        ASSERT_TRUE (controller.dataManager.flushPendingWrite());

        const auto written = fileBytes (document);
        const auto expected = frameworkText (controller.dataManager.documentTree);
        EXPECT_TRUE (written == expected) << firstDifference (written, expected);

        // The new step's slice is written as a self-closing element.
        EXPECT_TRUE (juce::String (written).contains ("<slice uniqueId=\"42\"/>")) << written;
        const auto parsed = juce::XmlDocument::parse (juce::String (written));
        ASSERT_NE (parsed, nullptr) << written;
        // No element of the written file may carry any attribute name twice.
        EXPECT_EQ (repeatedAttributes (*parsed), juce::StringArray()) << written;
    }
}
