#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

/** Reading XML that other applications wrote (the host's output setup), and
    our own files, which users edit by hand, copy and keep.

    Such files are read, never trusted: a file the host is writing at this
    moment, a hand-edited one or a stray binary must give the caller's
    defaults, never a crash, a hang or a huge allocation. Elements are found by
    tag without regard to letter case, attributes by their exact name, and
    numbers are read the way the C library reads them.
*/
class ExternalXml
{
public:
    ExternalXml() = delete;

    /** Files of the other applications larger than this are not read at all.
        An LED wall in the host's full layout (warpers and parameter blocks)
        takes about 6 KB a slice: 30,000 slices are 180 MB and took 2.8 s
        and 1.0 GB of memory to import on the 8-core machine they were
        measured on, 50,000 slices 300 MB, 4.9 s and 1.7 GB. This limit
        takes walls of about 85,000 slices (some 3 GB while they are read)
        and refuses only what no installation writes. */
    static constexpr juce::int64 maxFileSize = 512 * 1024 * 1024;

    /** The longest path the system can open, in bytes, with its terminating
        zero (PATH_MAX). */
    static constexpr int maxPathBytes = 4096;

    /** Elements nested deeper than this make a document unreadable. */
    static constexpr int maxDepth = 512;

    //==============================================================================
    /** An existing regular file, or a link to one: not a folder, a pipe or a
        device, which would block or never end when read. */
    static bool isPlainFile (const juce::File& file);

    /** Parses a file with the framework's XML parser; nullptr when the file is
        missing, a folder, too large, unsafe to parse or not parseable. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::File& file);

    /** Parses one of our own files (the chase document, the preferences, the
        achievements). They can still be damaged or edited by hand, so the
        parse is guarded and a pipe or a device in the file's place is not
        read at all (it might never end); but there is no size limit, as a
        chase of many long sequences is large. */
    static std::unique_ptr<juce::XmlElement> parseOwnFile (const juce::File& file);

    /** The text of one of our own files, parsed as parseOwnFile does. Our
        files go into the framework's tree reader, which sizes a binary
        ("base64:") property by the count written in front of its data: a file
        whose binary property claims more bytes than it carries is refused. */
    static std::unique_ptr<juce::XmlElement> parseOwn (const juce::String& text);

    /** Parses text; nullptr when it is unsafe to parse or not parseable.
        Character references are decoded in one pass (the framework's parser
        alone would take time in the square of a value's length), so any
        document the framework wrote opens again, however long its values. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

    /** True when the framework's parser can be given this text without risk:
        no DTD (its entity expansion recurses without bound), nesting within
        maxDepth, and markup plain enough that the parser reads it as this
        check does. Real host files and every file the framework writes pass. */
    static bool isSafeToParse (const juce::String& text);

    /** The file that a path read out of a file names, resolved from `base`
        when one is given (as juce::File::getChildFile does) and otherwise
        only when it is absolute. An empty juce::File when it names none: a
        relative path without a base, or a path longer than the system allows
        (maxPathBytes), which could name no file and would cost the
        framework's path normalisation time in the square of its length. */
    static juce::File fileNamedIn (const juce::String& path, const juce::File& base = {});

    //==============================================================================
    static bool hasTag (const juce::XmlElement& element, juce::StringRef tag);

    /** The first child whose tag matches, or nullptr. */
    static juce::XmlElement* firstChild (const juce::XmlElement* parent, juce::StringRef tag);

    /** Follows a chain of first children, e.g. { "points", "v" }; nullptr at
        the first missing link. */
    static juce::XmlElement* firstChildPath (const juce::XmlElement* parent,
                                             std::initializer_list<const char*> tags);

    //==============================================================================
    /** Integers as atoi and atoll read them: leading blanks, a sign, then the
        leading digits; 0 when the text does not start with a number. The
        attribute readers give `whenMissing` when the attribute is absent or
        its number does not fit the type (where the C library is undefined). */
    static int getIntAttribute (const juce::XmlElement& element, juce::StringRef name, int whenMissing);
    static juce::int64 getInt64Attribute (const juce::XmlElement& element, juce::StringRef name, juce::int64 whenMissing);

    /** A floating-point value read by juce::CharacterFunctions::readDoubleValue
        and stored as float. "nan", infinities and values beyond the range of
        a float give `whenMissing`; -0 reads as 0. */
    static float getFloatAttribute (const juce::XmlElement& element, juce::StringRef name, float whenMissing);

    /** The same readings of a piece of text (an element's content); nothing
        when the number does not fit its type or is not finite. */
    static std::optional<juce::int64> readInt64 (const juce::String& text);
    static std::optional<float> readFloat (const juce::String& text);

    /** An int read the same way, a number beyond the range of int clamped to
        its nearest end (a hand-edited count of twenty digits must neither
        wrap round nor be undefined). */
    static int readIntClamped (const juce::String& text) noexcept;

private:
    static std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, juce::int64 sizeLimit, bool ownFile);
    static std::unique_ptr<juce::XmlElement> parseText (const char* text, size_t length, bool ownFile);
};
