#include "toolkit/ExternalXml.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <unordered_set>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace
{
//==============================================================================
/** An attribute value with character references, decoded by the scan: the
    element's position among all start tags, the attribute's position in it. */
struct DecodedValue
{
    size_t element;
    int attribute;
    juce::String value;
};

/** The character reference or entity name between '&' and ';' appended as the
    framework's parser reads it; false for anything but the five predefined
    names and well-formed decimal or hexadecimal references. */
bool appendReference (juce::MemoryOutputStream& result, std::string_view name)
{
    static constexpr std::pair<const char*, char> predefined[] {
        { "amp", '&' }, { "quot", '"' }, { "apos", '\'' }, { "lt", '<' }, { "gt", '>' }
    };

    for (const auto& [entity, character] : predefined)
        if (name.size() == std::strlen (entity) && ::strncasecmp (name.data(), entity, name.size()) == 0)
        {
            result.writeByte (character);
            return true;
        }

    if (name.empty() || name[0] != '#')
        return false;

    juce::int64 code = 0;

    if (name.size() > 1 && (name[1] == 'x' || name[1] == 'X'))
    {
        const auto digits = name.substr (2);

        if (digits.size() > 8)
            return false;

        for (const auto c : digits)
        {
            const auto value = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (c));

            if (value < 0)
                return false;

            code = (code << 4) | value;
        }
    }
    else
    {
        const auto digits = name.substr (1);

        if (digits.empty() || digits.size() > 12)
            return false;

        for (const auto c : digits)
        {
            if (c < '0' || c > '9')
                return false;

            code = code * 10 + (c - '0');
        }
    }

    // As the parser does: a code that does not fit a character wraps round,
    // and a zero adds nothing (it would end the text).
    if (const auto character = static_cast<juce::juce_wchar> (code); character != 0)
        result.appendUTF8Char (character);

    return true;
}

/** An attribute value (without its quotes) as the framework's parser reads it,
    references replaced; nothing when it holds a reference the parser reads in
    its own odd ways. Linear in the length of the value. */
std::optional<juce::String> decodeValue (const char* begin, const char* end)
{
    // Decoded, a reference never takes more bytes than it was written with.
    juce::MemoryOutputStream result (static_cast<size_t> (end - begin) + 1);
    const char* run = begin;

    for (const char* q = begin; q < end; ++q)
    {
        if (*q != '&')
            continue;

        result.write (run, static_cast<size_t> (q - run));
        const auto* semicolon = static_cast<const char*> (std::memchr (q, ';', static_cast<size_t> (end - q)));

        if (semicolon == nullptr || ! appendReference (result, std::string_view (q + 1, static_cast<size_t> (semicolon - q - 1))))
            return std::nullopt;

        q = semicolon;
        run = semicolon + 1;
    }

    result.write (run, static_cast<size_t> (end - run));
    return result.toUTF8();
}

//==============================================================================
/** Whether every byte sequence is well-formed UTF-8 without overlong forms:
    then the framework's decoder reads it as the byte-wise scan does. */
bool isWellFormedUtf8 (const char* text) noexcept
{
    for (auto* p = reinterpret_cast<const unsigned char*> (text); *p != 0;)
    {
        const auto lead = *p;

        if (lead < 0x80)
        {
            ++p;
            continue;
        }

        int extra = 0;
        unsigned char lowestSecond = 0x80;

        if (lead >= 0xc2 && lead <= 0xdf)       extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)  { extra = 2; lowestSecond = lead == 0xe0 ? 0xa0 : 0x80; }
        else if (lead >= 0xf0 && lead <= 0xf4)  { extra = 3; lowestSecond = lead == 0xf0 ? 0x90 : 0x80; }
        else                                    return false;

        for (int i = 1; i <= extra; ++i)
            if ((p[i] & 0xc0) != 0x80 || (i == 1 && p[i] < lowestSecond))
                return false;

        p += extra + 1;
    }

    return true;
}

/** The text as the framework's parser reads it. Its UTF-8 decoder reads a
    stray or overlong sequence as another character (0xC0 0xBC, or a lone
    0xBC, as '<') and steps over the bytes after a lead byte whatever they
    are (a quote, a '<'), so a byte-wise scan of such text would see other
    markup than the parser. Decoded here the framework's way and written
    again as plain UTF-8, the two agree; a decoded zero ends the text, as it
    ends the parser's reading. Well-formed text comes back as it is. */
juce::String asTheParserReadsIt (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();

    if (isWellFormedUtf8 (raw))
        return text;

    juce::MemoryOutputStream out;

    for (auto* p = raw; *p != 0;)
    {
        const auto character = *juce::CharPointer_UTF8 (p);

        if (character == 0)
            break;

        out.appendUTF8Char (character);

        // Steps as the framework's decoder steps, but never past the end.
        int step = 1;
        if (static_cast<unsigned char> (*p) >= 0x80)
            for (unsigned char bit = 0x40; (static_cast<unsigned char> (*p) & bit) != 0 && bit > 0x8; bit >>= 1)
                ++step;

        for (int i = 0; i < step && *p != 0; ++i)
            ++p;
    }

    return out.toUTF8();
}

//==============================================================================
// The framework's XML parser recurses once per nesting level, expands DTD
// entities recursively (and from other files), copies an attribute value at
// every character reference in it and pools every distinct tag and attribute
// name in a sorted global array. So a hostile or broken file can overflow the
// stack or take hours. This scan walks the text the way the parser will and
// refuses anything where the two could disagree.
//
// It also decodes every attribute value that holds references and hands the
// parser that value empty, to be filled in afterwards: the framework writes
// each non-ASCII letter as a reference, so a long name in another script
// would otherwise cost the parser time in the square of its length.
class SafetyScan
{
public:
    explicit SafetyScan (const char* textToScan) : p (textToScan), copiedUpTo (textToScan) {}

    /** The text for the parser: decoded values emptied. Call after a safe scan. */
    std::string takeParserText()
    {
        parserText.append (copiedUpTo);
        return std::move (parserText);
    }

    std::vector<DecodedValue> decodedValues;
    size_t elementCount = 0;

    bool documentIsSafe()
    {
        for (;;)
        {
            if (*p == 0)
                return false; // the document element never ended: it would not parse anyway

            if (*p == '&')
            {
                if (! skipEntity())
                    return false;

                continue;
            }

            if (*p != '<')
            {
                ++p;
                continue;
            }

            if (! skipMarkup())
                return false;

            if (depth == 0 && documentElementSeen)
                return true; // the parser stops here and never reads what follows
        }
    }

private:
    static constexpr size_t maxDistinctNames = 4096;
    static constexpr juce::uint64 maxEntityCost = 1 << 26;

    const char* p;
    const char* copiedUpTo;
    std::string parserText;
    int depth = 0;
    int attributeIndex = 0;
    bool documentElementSeen = false;
    std::unordered_set<std::string_view> names;

    static bool isNameChar (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
               || c == '_' || c == '-' || c == ':' || c == '.';
    }

    static bool isBlank (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    bool startsWith (const char* prefix) const noexcept
    {
        return std::strncmp (p, prefix, std::strlen (prefix)) == 0;
    }

    bool skipPast (size_t prefixLength, const char* terminator)
    {
        if (const char* end = std::strstr (p + prefixLength, terminator))
        {
            p = end + std::strlen (terminator);
            return true;
        }

        return false;
    }

    bool skipMarkup()
    {
        if (startsWith ("<!--"))      return skipPast (4, "-->");
        if (startsWith ("<![CDATA[")) return skipPast (9, "]]>");
        // Inside an element the parser loops for ever on a processing
        // instruction followed by text, so they are allowed only before it.
        if (startsWith ("<?"))        return depth == 0 && ! documentElementSeen && skipPast (2, "?>");
        if (p[1] == '!')              return false; // a DTD or another declaration

        if (p[1] == '/')
            return skipPast (2, ">") && --depth >= 0;

        return readStartTag();
    }

    // Only "&name;" with letters, digits and '#': the parser then consumes
    // exactly this run and nothing of the structure around it.
    bool skipEntity()
    {
        const char* q = p + 1;

        while (std::isalnum (static_cast<unsigned char> (*q)) || *q == '#')
            ++q;

        if (q == p + 1 || *q != ';')
            return false;

        p = q + 1;
        return true;
    }

    bool readName()
    {
        const char* start = p;

        while (isNameChar (*p))
            ++p;

        if (p == start)
            return false;

        names.insert (std::string_view (start, static_cast<size_t> (p - start)));
        return names.size() <= maxDistinctNames;
    }

    void skipBlanks() noexcept
    {
        while (isBlank (*p))
            ++p;
    }

    bool readStartTag()
    {
        ++p;

        if (! readName())
            return false;

        ++elementCount;
        attributeIndex = 0;

        for (;;)
        {
            skipBlanks();

            if (p[0] == '/' && p[1] == '>')
            {
                p += 2;
                documentElementSeen = true;
                return true;
            }

            if (*p == '>')
            {
                ++p;
                documentElementSeen = true;
                return ++depth <= ExternalXml::maxDepth;
            }

            if (! readName())
                return false;

            skipBlanks();

            if (*p != '=')
                return false;

            ++p;
            skipBlanks();

            if (! readQuotedValue())
                return false;

            ++attributeIndex;
        }
    }

    bool readQuotedValue()
    {
        const char quote = *p;

        if (quote != '"' && quote != '\'')
            return false;

        const char* start = ++p;
        juce::uint64 entities = 0;

        while (*p != quote)
        {
            if (*p == 0)
                return false;

            if (*p == '&')
            {
                if (! skipEntity())
                    return false;

                ++entities;
                continue;
            }

            ++p;
        }

        const char* end = p++;

        if (entities == 0)
            return true;

        if (auto decoded = decodeValue (start, end))
        {
            parserText.append (copiedUpTo, start);
            copiedUpTo = end;
            decodedValues.push_back ({ elementCount - 1, attributeIndex, std::move (*decoded) });
            return true;
        }

        // Left to the parser, every reference makes it copy the value read so
        // far: the cost grows with the square of one value. Only references
        // the framework never writes get here.
        return entities * static_cast<juce::uint64> (end - start) <= maxEntityCost;
    }
};

//==============================================================================
bool isCBlank (juce::juce_wchar c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

struct CInteger
{
    juce::int64 value; // clamped to the range asked for
    bool fits;
};

/** The number at the start of the text as atoll reads it, clamped to
    [minimum, maximum], and whether it lies within. */
CInteger readCInteger (const juce::String& text, juce::int64 minimum, juce::int64 maximum)
{
    auto s = text.getCharPointer();

    while (isCBlank (*s))
        ++s;

    const bool negative = *s == '-';

    if (*s == '-' || *s == '+')
        ++s;

    const auto limit = negative ? static_cast<juce::uint64> (-(minimum + 1)) + 1
                                : static_cast<juce::uint64> (maximum);
    juce::uint64 value = 0;

    for (; *s >= '0' && *s <= '9'; ++s)
    {
        const auto digit = static_cast<juce::uint64> (*s - '0');

        if (value > (limit - digit) / 10)
            return { negative ? minimum : maximum, false };

        value = value * 10 + digit;
    }

    if (negative)
        return { value == 0 ? 0 : -static_cast<juce::int64> (value - 1) - 1, true };

    return { static_cast<juce::int64> (value), true };
}

/** Whether the element's "base64:" attributes (binary properties, which the
    framework's tree reader sizes by the count written in front of the data)
    carry at least as many bytes as they claim. */
bool binaryValuesAreWhole (const juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
    {
        if (! element.getAttributeName (i).startsWith ("base64:"))
            continue;

        const auto& value = element.getAttributeValue (i);
        const auto dot = value.indexOfChar ('.');

        if (dot < 0)
            continue; // the tree reader keeps such a value as text

        const auto count = value.substring (0, dot);

        // The framework writes the count as plain digits; a sign, a blank or
        // anything its own reader could take as a huge size is refused.
        if (count.isEmpty() || ! count.containsOnly ("0123456789"))
            return false;

        juce::uint64 sixBitGroups = 0;

        for (auto c = value.getCharPointer() + dot + 1; ! c.isEmpty(); ++c)
            if (*c >= 43 && *c < 43 + 80) // the framework's decoding table
                ++sixBitGroups;

        const auto claimed = readCInteger (count, 0, std::numeric_limits<int>::max());

        if (! claimed.fits || static_cast<juce::uint64> (claimed.value) > sixBitGroups * 6 / 8)
            return false;
    }

    for (auto* child : element.getChildIterator())
        if (! binaryValuesAreWhole (*child))
            return false;

    return true;
}

/** The parsed elements in the order of their start tags, text elements left out. */
void collectElements (juce::XmlElement& element, std::vector<juce::XmlElement*>& ordered)
{
    ordered.push_back (&element);

    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            collectElements (*child, ordered);
}

/** Puts the decoded values in place; false when the tree does not match the scan. */
bool restoreDecodedValues (juce::XmlElement& root, const SafetyScan& scan)
{
    if (scan.decodedValues.empty())
        return true;

    std::vector<juce::XmlElement*> ordered;
    collectElements (root, ordered);

    if (ordered.size() != scan.elementCount)
        return false;

    for (const auto& decoded : scan.decodedValues)
    {
        auto& element = *ordered[decoded.element];

        if (decoded.attribute >= element.getNumAttributes())
            return false;

        // The value is set by name: a name given twice in one element (which
        // the framework never writes) could set the wrong one.
        const auto name = element.getAttributeName (decoded.attribute);

        for (int earlier = 0; earlier < decoded.attribute; ++earlier)
            if (element.getAttributeName (earlier) == name)
                return false;

        element.setAttribute (name, decoded.value);
    }

    return true;
}

/** True when the text's exponent has so many digits that the framework's
    reader would overflow its int accumulator. Such a value is 0 or out of
    range anyway. */
bool hasAbsurdExponent (const juce::String& text)
{
    auto s = text.getCharPointer();

    while (s.isWhitespace())
        ++s;

    if (*s == '-' || *s == '+')
        ++s;

    while (s.isDigit())
        ++s;

    if (*s == '.')
        for (++s; s.isDigit();)
            ++s;

    if (*s != 'e' && *s != 'E')
        return false;

    ++s;

    if (*s == '-' || *s == '+')
        ++s;

    while (*s == '0')
        ++s;

    int digits = 0;

    for (; s.isDigit(); ++s)
        if (++digits > 4)
            return true;

    return false;
}

std::optional<float> readCFloat (const juce::String& text)
{
    if (hasAbsurdExponent (text))
        return std::nullopt;

    auto s = text.getCharPointer();
    const double value = juce::CharacterFunctions::readDoubleValue (s);

    if (! std::isfinite (value) || std::abs (value) > static_cast<double> (std::numeric_limits<float>::max()))
        return std::nullopt;

    return static_cast<float> (value) + 0.0f; // + 0 turns -0 into 0
}
} // namespace

//==============================================================================
bool ExternalXml::isPlainFile (const juce::File& file)
{
   #if JUCE_WINDOWS
    return file.existsAsFile();
   #else
    // Not a pipe or a device: opening a pipe blocks until someone writes to it.
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #endif
}

std::unique_ptr<juce::XmlElement> ExternalXml::parse (const juce::File& file)
{
    if (! isPlainFile (file) || file.getSize() > maxFileSize)
        return {};

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return {};

    // The file may have grown since its size was checked.
    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, static_cast<ssize_t> (maxFileSize) + 1);
    const auto size = data.getSize();

    if (size > static_cast<size_t> (maxFileSize))
        return {};

    data.append ("", 1); // a terminating zero: the text decoder may look one character ahead
    return parse (juce::String::createStringFromData (data.getData(), static_cast<int> (size)));
}

std::unique_ptr<juce::XmlElement> ExternalXml::parseOwnFile (const juce::File& file)
{
    if (! isPlainFile (file))
        return {};

    return parseOwn (file.loadFileAsString());
}

std::unique_ptr<juce::XmlElement> ExternalXml::parseOwn (const juce::String& text)
{
    auto root = parse (text);

    if (root == nullptr || ! binaryValuesAreWhole (*root))
        return {};

    return root;
}

std::unique_ptr<juce::XmlElement> ExternalXml::parse (const juce::String& textAsGiven)
{
    const auto text = asTheParserReadsIt (textAsGiven);
    SafetyScan scan (text.toRawUTF8());

    if (! scan.documentIsSafe())
        return {};

    std::unique_ptr<juce::XmlElement> root;

    if (scan.decodedValues.empty())
    {
        root = juce::XmlDocument (text).getDocumentElement();
    }
    else
    {
        const auto parserText = scan.takeParserText();
        root = juce::XmlDocument (juce::String::fromUTF8 (parserText.data(), static_cast<int> (parserText.size())))
                   .getDocumentElement();
    }

    if (root == nullptr || ! restoreDecodedValues (*root, scan))
        return {};

    return root;
}

bool ExternalXml::isSafeToParse (const juce::String& text)
{
    return SafetyScan (asTheParserReadsIt (text).toRawUTF8()).documentIsSafe();
}

//==============================================================================
bool ExternalXml::hasTag (const juce::XmlElement& element, juce::StringRef tag)
{
    return element.getTagName().equalsIgnoreCase (tag);
}

juce::XmlElement* ExternalXml::firstChild (const juce::XmlElement* parent, juce::StringRef tag)
{
    if (parent != nullptr)
        for (auto* child : parent->getChildIterator())
            if (hasTag (*child, tag))
                return child;

    return nullptr;
}

juce::XmlElement* ExternalXml::firstChildPath (const juce::XmlElement* parent,
                                               std::initializer_list<const char*> tags)
{
    auto* element = const_cast<juce::XmlElement*> (parent);

    for (const auto* tag : tags)
        element = firstChild (element, tag);

    return element;
}

//==============================================================================
int ExternalXml::getIntAttribute (const juce::XmlElement& element, juce::StringRef name, int whenMissing)
{
    if (! element.hasAttribute (name))
        return whenMissing;

    const auto read = readCInteger (element.getStringAttribute (name),
                                    std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max());
    return read.fits ? static_cast<int> (read.value) : whenMissing;
}

juce::int64 ExternalXml::getInt64Attribute (const juce::XmlElement& element, juce::StringRef name, juce::int64 whenMissing)
{
    if (! element.hasAttribute (name))
        return whenMissing;

    return readInt64 (element.getStringAttribute (name)).value_or (whenMissing);
}

float ExternalXml::getFloatAttribute (const juce::XmlElement& element, juce::StringRef name, float whenMissing)
{
    if (! element.hasAttribute (name))
        return whenMissing;

    return readFloat (element.getStringAttribute (name)).value_or (whenMissing);
}

std::optional<juce::int64> ExternalXml::readInt64 (const juce::String& text)
{
    const auto read = readCInteger (text, std::numeric_limits<juce::int64>::min(), std::numeric_limits<juce::int64>::max());

    if (! read.fits)
        return std::nullopt;

    return read.value;
}

int ExternalXml::readIntClamped (const juce::String& text) noexcept
{
    return static_cast<int> (readCInteger (text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).value);
}

std::optional<float> ExternalXml::readFloat (const juce::String& text)
{
    return readCFloat (text);
}
