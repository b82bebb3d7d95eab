#include "host/AdvancedOutputReader.h"

#include "toolkit/ExternalXml.h"
#include "host/FileStamp.h"

#include <algorithm>
#include <map>

namespace
{
const juce::Point<int> defaultResolution { 1920, 1080 };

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
    auto& entry = (*activeCache)[stamp.path];

    if (! entry.read || entry.stamp != stamp)
        entry = { true, stamp, ExternalXml::parse (file) };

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

    if (preset.isEmpty())
        return settings;

    // The preset name goes through getChildFile whole, so a "/" or ".." in
    // it moves between folders just as it does for the host.
    return hostFolder.getChildFile ("Presets/Advanced Output/" + preset + ".xml");
}

juce::Point<int> AdvancedOutputReader::getResolution (juce::File setupFile)
{
    const auto root = parseSetup (setupFile);

    if (root == nullptr)
        return defaultResolution;

    auto* setup = ExternalXml::firstChild (root.get(), "ScreenSetup");

    if (setup == nullptr && ExternalXml::hasTag (*root, "ScreenSetup"))
        setup = root.get();

    const auto* size = ExternalXml::firstChild (setup, "CurrentCompositionTextureSize");

    if (size == nullptr)
        return defaultResolution;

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

    if (const auto* list = ExternalXml::firstChild (setup, "screens"))
        for (const auto* element : list->getChildIterator())
            if (isOneOf (*element, { "Screen", "DmxScreen" }))
                result.add (readScreen (*element));

    return result;
}

void AdvancedOutputReader::addPointToSlice (juce::XmlElement* v, juce::Array<juce::Point<float>>& points)
{
    if (v != nullptr)
        points.add ({ ExternalXml::getFloatAttribute (*v, "x", 0.0f),
                      ExternalXml::getFloatAttribute (*v, "y", 0.0f) });
}

//==============================================================================
Screen AdvancedOutputReader::readScreen (const juce::XmlElement& element)
{
    Screen screen;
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
    readSliceParams (element, slice);

    if (const auto* inputRect = ExternalXml::firstChild (&element, "InputRect"))
    {
        slice.inputOrientation = ExternalXml::getFloatAttribute (*inputRect, "orientation", 0.0f);
        addPoints (inputRect, slice.inputRect);
    }

    if (const auto* outputRect = ExternalXml::firstChild (&element, "OutputRect"))
    {
        slice.outputOrientation = ExternalXml::getFloatAttribute (*outputRect, "orientation", 0.0f);
        addPoints (outputRect, slice.outputRect);
    }

    // A slice's outline is its mask contour followed by its input contour.
    addPoints (ExternalXml::firstChildPath (&element, { "SliceMask", "ShapeObject", "Shape", "Contour", "points" }), slice.mask);
    addPoints (ExternalXml::firstChildPath (&element, { "InputContour", "points" }), slice.mask);
    addPoints (ExternalXml::firstChildPath (&element, { "OutputContour", "points" }), slice.outputContour);
    return slice;
}

void AdvancedOutputReader::readSliceParams (const juce::XmlElement& element, Slice& slice)
{
    const bool isDmx = ExternalXml::hasTag (element, "DmxSlice");

    for (const auto* params : element.getChildIterator())
    {
        if (! ExternalXml::hasTag (*params, "Params"))
            continue;

        const auto group = params->getStringAttribute ("name");

        for (const auto* param : params->getChildIterator())
        {
            const bool isParam = ExternalXml::hasTag (*param, "Param");

            if (group == "Common" && isParam && hasName (*param, "Name"))
                slice.name = param->getStringAttribute ("value", "Slice");
            else if (group == "Common" && isParam && hasName (*param, "Enabled"))
                slice.enabled = ExternalXml::getIntAttribute (*param, "value", 1) != 0;
            else if (group == "Output" && isParam && hasName (*param, "Flip"))
                slice.flip = ExternalXml::getIntAttribute (*param, "value", 0);
            else if (group == "Input" && isDmx && hasName (*param, "Fixture"))
                // A DMX slice's fixture is a choice, so any tag carries it.
                slice.fixture = param->getStringAttribute ("value");
        }
    }
}

void AdvancedOutputReader::addPoints (const juce::XmlElement* parent, juce::Array<juce::Point<float>>& points)
{
    if (parent != nullptr)
        for (auto* v : parent->getChildIterator())
            if (ExternalXml::hasTag (*v, "v"))
                addPointToSlice (v, points);
}
