/*
 * Reads the host's Advanced Output XML and turns it into the setup file location, the composition
 * size, and screens with their slices. Every public read goes through parseSetup, which parses the
 * file directly or, while a ScopedParseCache is alive, reuses one parse per path and file stamp.
 * readScreen gathers slice elements through readSlice. readSlice walks a slice's children once,
 * hands each "Params" block to readSliceParams and keeps the first of each geometry element for
 * addPoints. The cache is a file-level map that only the outermost scope creates and deletes.
 */
#include "host/AdvancedOutputReader.h"

#include "toolkit/ExternalXml.h"
#include "host/FileStamp.h"

#include <algorithm>
#include <map>

namespace
{
// Returned when the setup cannot be parsed or names no CurrentCompositionTextureSize.
const juce::Point<int> defaultResolution { 1920, 1080 };

// True when the element's tag matches any of the given tags; an empty list always gives false.
bool isOneOf (const juce::XmlElement& element, std::initializer_list<const char*> tags)
{
    for (const auto* tag : tags)
        if (ExternalXml::hasTag (element, tag))
            return true;

    return false;
}

bool hasName (const juce::XmlElement& element, juce::StringRef name)
{
    return element.getStringAttribute ("name") == name;
}
// A cache entry. "read" tells a freshly inserted default entry apart from a finished parse,
// because a null root also records a failed parse of a missing or unreadable file.
struct ParsedFile
{
    bool read = false;
    FileStamp stamp;
    std::shared_ptr<juce::XmlElement> root; // nullptr: missing or unreadable
};

/** The parses of the outermost live ScopedParseCache, by path. */
std::map<juce::String, ParsedFile>* activeCache = nullptr;
} // namespace

//==============================================================================
AdvancedOutputReader::ScopedParseCache::ScopedParseCache()
{
    // Only the first scope creates the map. Nested scopes keep outermost false, so they share the
    // map and never delete it.
    if (activeCache == nullptr)
    {
        activeCache = new std::map<juce::String, ParsedFile>();
        outermost = true;
    }
}

AdvancedOutputReader::ScopedParseCache::~ScopedParseCache()
{
    if (outermost)
    {
        // Inner scopes never reach this point, so the map lives until the scope that created it
        // ends; this needs the scopes to nest.
        delete activeCache;
        activeCache = nullptr;
    }
}

std::shared_ptr<juce::XmlElement> AdvancedOutputReader::parseSetup (const juce::File& file)
{
    if (activeCache == nullptr)
        return ExternalXml::parse (file);

    // Stamped before reading: a file that changes while it is read gets a
    // new stamp at the next call and is read again.
    const auto stamp = FileStamp::of (file);
    // For a path not seen before, operator[] inserts a default entry with read false, so the check
    // below parses it.
    auto& entry = (*activeCache)[stamp.path];

    if (! entry.read || entry.stamp != stamp)
        entry = { true, stamp, ExternalXml::parse (file) };

    // A failed parse stays cached as nullptr, so canParse and the getters give the same answer
    // until the file's stamp changes.
    return entry.root;
}

bool AdvancedOutputReader::canParse (juce::File setupFile)
{
    return parseSetup (setupFile) != nullptr;
}

//==============================================================================
juce::File AdvancedOutputReader::getAssFile (juce::File hostFolder)
{
    const auto settings = hostFolder.getChildFile ("Preferences/AdvancedOutput.xml");
    const auto root = parseSetup (settings);

    if (root == nullptr)
        return {};

    const auto preset = root->getStringAttribute ("presetFile");

    // Without a presetFile attribute, the preferences file itself is the setup in use.
    if (preset.isEmpty())
        return settings;

    // The preset name goes through getChildFile whole, so a "/" or ".." in
    // it moves between folders just as it does for the host. A name too long
    // for any path names no file.
    return ExternalXml::fileNamedIn ("Presets/Advanced Output/" + preset + ".xml", hostFolder);
}

juce::Point<int> AdvancedOutputReader::getResolution (juce::File setupFile)
{
    const auto root = parseSetup (setupFile);

    if (root == nullptr)
        return defaultResolution;

    // A ScreenSetup child is preferred; the root is used only when it has no such child and is
    // itself a ScreenSetup.
    auto* setup = ExternalXml::firstChild (root.get(), "ScreenSetup");

    if (setup == nullptr && ExternalXml::hasTag (*root, "ScreenSetup"))
        setup = root.get();

    const auto* size = ExternalXml::firstChild (setup, "CurrentCompositionTextureSize");

    if (size == nullptr)
        return defaultResolution;

    // Each axis falls back on its own. For example, a size element with only width 1280 gives 1280
    // x 1080.
    return { ExternalXml::getIntAttribute (*size, "width", defaultResolution.x),
             ExternalXml::getIntAttribute (*size, "height", defaultResolution.y) };
}

juce::Array<Screen> AdvancedOutputReader::getScreens (juce::File setupFile)
{
    juce::Array<Screen> result;
    const auto root = parseSetup (setupFile);

    if (root == nullptr)
        return result;

    const auto* setup = ExternalXml::hasTag (*root, "ScreenSetup") ? root.get()
                                                                     : ExternalXml::firstChild (root.get(), "ScreenSetup");

    // Only Screen and DmxScreen children of the first "screens" element become screens; other tags
    // are skipped.
    if (const auto* list = ExternalXml::firstChild (setup, "screens"))
        for (const auto* element : list->getChildIterator())
            if (isOneOf (*element, { "Screen", "DmxScreen" }))
                result.add (readScreen (*element));

    return result;
}

void AdvancedOutputReader::addPointToSlice (juce::XmlElement* v, juce::Array<juce::Point<float>>& points)
{
    // A null element adds no point.
    if (v != nullptr)
        points.add ({ ExternalXml::getFloatAttribute (*v, "x", 0.0f),
                      ExternalXml::getFloatAttribute (*v, "y", 0.0f) });
}

//==============================================================================
Screen AdvancedOutputReader::readScreen (const juce::XmlElement& element)
{
    Screen screen;
    // A missing uniqueId reads 0.
    screen.uniqueId = ExternalXml::getInt64Attribute (element, "uniqueId", 0);
    screen.name = element.getStringAttribute ("name");

    // Only the first "Params" of a screen holds its own settings.
    if (const auto* params = ExternalXml::firstChild (&element, "Params"))
        for (const auto* param : params->getChildIterator())
            if (ExternalXml::hasTag (*param, "Param") && hasName (*param, "Hidden"))
                screen.enabled = ExternalXml::getIntAttribute (*param, "value", 0) == 0;

    if (const auto* layers = ExternalXml::firstChild (&element, "layers"))
    {
        for (const auto* child : layers->getChildIterator())
            if (isOneOf (*child, { "Slice", "Polygon", "DmxSlice" }))
                screen.slices.add (readSlice (*child));

        // Appended and turned round once: inserting each at the front costs
        // quadratic time on setups of thousands of slices.
        std::reverse (screen.slices.begin(), screen.slices.end());
    }

    return screen;
}

Slice AdvancedOutputReader::readSlice (const juce::XmlElement& element)
{
    Slice slice;
    slice.uniqueId = ExternalXml::getInt64Attribute (element, "uniqueId", 0);

    // One pass over the slice's children (a host slice has a dozen, its
    // parameter blocks and warper among them): every "Params" in order, and
    // the first of each geometry element.
    const bool isDmx = ExternalXml::hasTag (element, "DmxSlice");
    const juce::XmlElement* inputRect = nullptr;
    const juce::XmlElement* outputRect = nullptr;
    const juce::XmlElement* sliceMask = nullptr;
    const juce::XmlElement* inputContour = nullptr;
    const juce::XmlElement* outputContour = nullptr;

    // Returns true only when the child has this tag and is the first of it. A later duplicate
    // returns false here, falls through the remaining checks, and is ignored.
    const auto takeFirst = [] (const juce::XmlElement*& found, const juce::XmlElement& child, const char* tag)
    {
        if (found != nullptr || ! ExternalXml::hasTag (child, tag))
            return false;

        found = &child;
        return true;
    };

    for (const auto* child : element.getChildIterator())
    {
        // Every "Params" block is read wherever it sits, so a later block can overwrite values set
        // by an earlier one.
        if (ExternalXml::hasTag (*child, "Params"))
            readSliceParams (*child, isDmx, slice);
        else if (! takeFirst (inputRect, *child, "InputRect")
                 && ! takeFirst (outputRect, *child, "OutputRect")
                 && ! takeFirst (sliceMask, *child, "SliceMask")
                 && ! takeFirst (inputContour, *child, "InputContour"))
            takeFirst (outputContour, *child, "OutputContour");
    }

    if (inputRect != nullptr)
    {
        slice.inputOrientation = ExternalXml::getFloatAttribute (*inputRect, "orientation", 0.0f);
        // The rectangle's corners are its direct "v" children, appended in document order.
        addPoints (inputRect, slice.inputRect);
    }

    if (outputRect != nullptr)
    {
        slice.outputOrientation = ExternalXml::getFloatAttribute (*outputRect, "orientation", 0.0f);
        addPoints (outputRect, slice.outputRect);
    }

    // A slice's outline is its mask contour followed by its input contour.
    addPoints (ExternalXml::firstChildPath (sliceMask, { "ShapeObject", "Shape", "Contour", "points" }), slice.mask);
    addPoints (ExternalXml::firstChild (inputContour, "points"), slice.mask);
    addPoints (ExternalXml::firstChild (outputContour, "points"), slice.outputContour);
    return slice;
}

void AdvancedOutputReader::readSliceParams (const juce::XmlElement& params, bool isDmx, Slice& slice)
{
    const auto& group = params.getStringAttribute ("name");
    // "Common" and "Output" apply to every slice; "Input" is considered only for DMX slices, and
    // any other group is ignored.
    const bool common = group == "Common";
    const bool output = group == "Output";
    const bool input = isDmx && group == "Input";

    if (! (common || output || input))
        return;

    for (const auto* param : params.getChildIterator())
    {
        if (input)
        {
            // A DMX slice's fixture is a choice, so any tag carries it.
            if (hasName (*param, "Fixture"))
                slice.fixture = param->getStringAttribute ("value");

            // An Input block yields only the fixture; the Param checks below never run for it.
            continue;
        }

        if (! ExternalXml::hasTag (*param, "Param"))
            continue;

        const auto& name = param->getStringAttribute ("name");

        // A missing value gives the name "Slice", Enabled true and Flip 0. When a name repeats,
        // the last param wins.
        if (common && name == "Name")
            slice.name = param->getStringAttribute ("value", "Slice");
        else if (common && name == "Enabled")
            slice.enabled = ExternalXml::getIntAttribute (*param, "value", 1) != 0;
        else if (output && name == "Flip")
            slice.flip = ExternalXml::getIntAttribute (*param, "value", 0);
    }
}

void AdvancedOutputReader::addPoints (const juce::XmlElement* parent, juce::Array<juce::Point<float>>& points)
{
    // Only direct "v" children become points; other tags and deeper elements are skipped.
    if (parent != nullptr)
        for (auto* v : parent->getChildIterator())
            if (ExternalXml::hasTag (*v, "v"))
                addPointToSlice (v, points);
}
