#include "toolkit/ExternalXml.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

//==============================================================================
// A numeric character reference ("&#65;", "&#x41;") reads as the framework's
// parser reads it whenever that gives a character or nothing. Anything else
// (digits it misreads, a code beyond Unicode or a lone surrogate half) would
// put an invalid character into the text, which the framework's writer then
// writes as something that reads otherwise, or ends the text early: such a
// reference reads as U+FFFD, the replacement character, at every read, in
// values and in text alike. The framework never writes one.
constexpr juce::juce_wchar replacementCharacter = 0xfffd;

/** What the reference between "&#" and ';' reads as; 0 for nothing. */
juce::juce_wchar numericReference (std::string_view digits)
{
    juce::uint64 code = 0;

    if (! digits.empty() && (digits[0] == 'x' || digits[0] == 'X'))
    {
        digits.remove_prefix (1);

        if (digits.size() > 8)
            return replacementCharacter;

        for (const auto c : digits)
        {
            const auto value = juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (c));

            if (value < 0)
                return replacementCharacter;

            code = (code << 4) | static_cast<juce::uint64> (value);
        }
    }
    else
    {
        if (digits.empty() || digits.size() > 12)
            return replacementCharacter;

        for (const auto c : digits)
        {
            if (c < '0' || c > '9')
                return replacementCharacter;

            code = code * 10 + static_cast<juce::uint64> (c - '0');
        }
    }

    // As the parser does: the code wraps round in 32 bits, and a zero adds
    // nothing (it would end the text).
    const auto character = static_cast<juce::uint32> (code);

    if (character > 0x10ffff || (character >= 0xd800 && character <= 0xdfff))
        return replacementCharacter;

    return static_cast<juce::juce_wchar> (character);
}

/** Whether the framework reads the numeric reference (between "&#" and ';')
    as numericReference does. */
bool frameworkReadsAlike (std::string_view digits)
{
    return numericReference (digits) != replacementCharacter || digits == "65533" || digits == "xfffd"
           || digits == "xFFFD" || digits == "Xfffd" || digits == "XFFFD";
}

/** The character reference or entity name between '&' and ';' appended as
    it reads; false for named entities but the five predefined ones. */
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

    if (const auto character = numericReference (name.substr (1)); character != 0)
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
bool isWellFormedUtf8 (const char* text, size_t length) noexcept
{
    const auto* end = reinterpret_cast<const unsigned char*> (text) + length;

    for (auto* p = reinterpret_cast<const unsigned char*> (text); *p != 0;)
    {
        // Eight plain ASCII bytes (no high bit, no zero) at a time: nearly
        // all of a setup file.
        juce::uint64 word;

        if (end - p >= 8 && (std::memcpy (&word, p, 8), (word & 0x8080808080808080ull) == 0)
            && ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) == 0)
        {
            p += 8;
            continue;
        }

        const auto lead = *p;

        if (lead < 0x80)
        {
            ++p;
            continue;
        }

        // No overlong forms, no surrogate halves (0xED 0xA0..), nothing
        // beyond U+10FFFF (0xF4 0x90..).
        int extra = 0;
        unsigned char lowestSecond = 0x80, highestSecond = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)       extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)  { extra = 2; lowestSecond = lead == 0xe0 ? 0xa0 : 0x80; highestSecond = lead == 0xed ? 0x9f : 0xbf; }
        else if (lead >= 0xf0 && lead <= 0xf4)  { extra = 3; lowestSecond = lead == 0xf0 ? 0x90 : 0x80; highestSecond = lead == 0xf4 ? 0x8f : 0xbf; }
        else                                    return false;

        for (int i = 1; i <= extra; ++i)
            if ((p[i] & 0xc0) != 0x80 || (i == 1 && (p[i] < lowestSecond || p[i] > highestSecond)))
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
    ends the parser's reading. What decodes to no character at all (a
    surrogate half, a code beyond U+10FFFF) reads as U+FFFD, as a character
    reference to one does: kept, it would be written back as something that
    reads otherwise. Well-formed text comes back as it is. */
juce::String asTheParserReadsIt (const juce::String& text)
{
    const auto* raw = text.toRawUTF8();

    if (isWellFormedUtf8 (raw, text.getNumBytesAsUTF8()))
        return text;

    juce::MemoryOutputStream out;

    for (auto* p = raw; *p != 0;)
    {
        const auto character = *juce::CharPointer_UTF8 (p);

        if (character == 0)
            break;

        const bool invalid = character > 0x10ffff || (character >= 0xd800 && character <= 0xdfff);
        out.appendUTF8Char (invalid ? replacementCharacter : character);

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
/** The distinct tag and attribute names of one document, and for each the
    element whose attributes named it last. An open-addressed table: this is
    asked once for every name in the file, so it must cost little more than
    reading the name. */
class NameTable
{
public:
    static constexpr size_t maxNames = 4096;

    /** The entry of this name, added when new; nullptr beyond maxNames names. */
    size_t* lastAttributeElement (std::string_view name)
    {
        // FNV-1a: names are short, and this is cheaper than the library's hash.
        juce::uint32 hash = 2166136261u;

        for (const auto c : name)
            hash = (hash ^ static_cast<unsigned char> (c)) * 16777619u;

        for (auto index = hash & (capacity - 1);; index = (index + 1) & (capacity - 1))
        {
            auto& slot = slots[index];

            if (slot.name.data() == nullptr)
            {
                if (++count > maxNames)
                    return nullptr;

                slot.name = name;
                return &slot.lastAttributeElement;
            }

            if (slot.name == name)
                return &slot.lastAttributeElement;
        }
    }

private:
    static constexpr juce::uint32 capacity = 8192; // twice maxNames: short probes

    struct Slot
    {
        std::string_view name;
        size_t lastAttributeElement = 0;
    };

    std::vector<Slot> slots = std::vector<Slot> (capacity);
    size_t count = 0;
};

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
//
// An attribute whose name the same element already gave is cut out of the
// parser's text: the first one counts. The framework's parser would keep
// both, its element reader would return the first and its tree reader the
// last, and its writer would write both back, which a later read could then
// take otherwise. Decided here once, every read of every file agrees, and a
// file we write from what we read reads back the same.
class SafetyScan
{
public:
    /** The text must end with a zero at textToScan[length]. */
    SafetyScan (const char* textToScan, size_t length)
        : p (textToScan), end (textToScan + length), copiedUpTo (textToScan) {}

    /** Whether the parser must read takeParserText() rather than the text. */
    bool textWasEdited() const noexcept { return edited; }

    /** The text for the parser: decoded values emptied, repeated attributes
        cut out. Call after a safe scan. */
    std::string takeParserText()
    {
        parserText.append (copiedUpTo);
        return std::move (parserText);
    }

    std::vector<DecodedValue> decodedValues;
    size_t elementCount = 0;

    /** Whether some attribute name starts with "base64:" (a binary property
        of the framework's tree). */
    bool sawBinaryName = false;

    bool documentIsSafe()
    {
        for (;;)
        {
            // Text between markup: only '<' and '&' matter here.
            skipUntil ('<', '&');

            if (*p == 0)
                return false; // the document element never ended: it would not parse anyway

            if (*p == '&')
            {
                const char* reference = p;

                if (! skipEntity())
                    return false;

                // In text the framework reads references itself: one it would
                // misread is handed to it as the replacement character.
                if (reference[1] == '#' && ! frameworkReadsAlike (std::string_view (reference + 2, static_cast<size_t> (p - reference - 3))))
                    replace (reference, p, "&#65533;");

                continue;
            }

            if (! skipMarkup())
                return false;

            if (depth == 0 && documentElementSeen)
                return true; // the parser stops here and never reads what follows
        }
    }

private:
    static constexpr juce::uint64 maxEntityCost = 1 << 26;

    const char* p;
    const char* const end;
    const char* copiedUpTo;
    std::string parserText;
    bool edited = false;
    int depth = 0;
    int attributeIndex = 0;
    bool documentElementSeen = false;
    NameTable names;

    static bool isNameChar (char c) noexcept
    {
        static const auto table = []
        {
            std::array<bool, 256> chars {};

            for (int i = 0; i < 256; ++i)
                chars[static_cast<size_t> (i)] = (i >= 'a' && i <= 'z') || (i >= 'A' && i <= 'Z') || (i >= '0' && i <= '9')
                                                 || i == '_' || i == '-' || i == ':' || i == '.';
            return chars;
        }();

        return table[static_cast<unsigned char> (c)];
    }

    /** Moves p to the next a, b or zero byte, eight bytes at a time where
        the text lasts that long: most of a file is values and indentation. */
    void skipUntil (char a, char b) noexcept
    {
        constexpr juce::uint64 ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
        const auto hasZero = [] (juce::uint64 w) { return ((w - ones) & ~w & highs) != 0; };

        while (end - p >= 8)
        {
            juce::uint64 word;
            std::memcpy (&word, p, 8);

            if (hasZero (word) || hasZero (word ^ (ones * static_cast<unsigned char> (a)))
                || hasZero (word ^ (ones * static_cast<unsigned char> (b))))
                break;

            p += 8;
        }

        while (*p != a && *p != b && *p != 0)
            ++p;
    }

    static bool isBlank (char c) noexcept { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    bool skipPast (size_t prefixLength, const char* terminator)
    {
        if (const char* found = std::strstr (p + prefixLength, terminator))
        {
            p = found + std::strlen (terminator);
            return true;
        }

        return false;
    }

    /** Leaves [from, to) out of the parser's text. */
    void cut (const char* from, const char* to)
    {
        replace (from, to, "");
    }

    /** Gives the parser other text in place of [from, to). */
    void replace (const char* from, const char* to, const char* replacement)
    {
        parserText.append (copiedUpTo, from);
        parserText.append (replacement);
        copiedUpTo = to;
        edited = true;
    }

    bool skipMarkup()
    {
        if (p[1] == '/')
        {
            // An end tag: the parser reads up to its '>'.
            const char* close = std::strchr (p + 2, '>');

            if (close == nullptr)
                return false;

            p = close + 1;
            return --depth >= 0;
        }

        if (p[1] == '!')
        {
            if (std::strncmp (p, "<!--", 4) == 0)       return skipPast (4, "-->");
            if (std::strncmp (p, "<![CDATA[", 9) == 0)  return skipPast (9, "]]>");
            return false; // a DTD or another declaration
        }

        // Inside an element the parser loops for ever on a processing
        // instruction followed by text, so they are allowed only before it.
        if (p[1] == '?')
            return depth == 0 && ! documentElementSeen && skipPast (2, "?>");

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

    /** Reads a name; its table entry, or nullptr when there is no name or too many. */
    size_t* readName()
    {
        const char* start = p;

        while (isNameChar (*p))
            ++p;

        if (p == start)
            return nullptr;

        return names.lastAttributeElement (std::string_view (start, static_cast<size_t> (p - start)));
    }

    void skipBlanks() noexcept
    {
        while (isBlank (*p))
            ++p;
    }

    bool readStartTag()
    {
        ++p;

        if (readName() == nullptr)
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

            const char* attributeStart = p;
            auto* lastElement = readName();

            if (lastElement == nullptr)
                return false;

            const bool repeated = *lastElement == elementCount;
            *lastElement = elementCount;
            sawBinaryName = sawBinaryName || (*attributeStart == 'b' && std::strncmp (attributeStart, "base64:", 7) == 0);

            skipBlanks();

            if (*p != '=')
                return false;

            ++p;
            skipBlanks();

            if (! readQuotedValue (! repeated))
                return false;

            if (repeated)
                cut (attributeStart, p);
            else
                ++attributeIndex;
        }
    }

    bool readQuotedValue (bool kept)
    {
        const char quote = *p;

        if (quote != '"' && quote != '\'')
            return false;

        const char* start = ++p;
        juce::uint64 entities = 0;

        for (;;)
        {
            skipUntil (quote, '&');

            if (*p == 0)
                return false;

            if (*p == quote)
                break;

            if (! skipEntity())
                return false;

            ++entities;
        }

        const char* valueEnd = p++;

        if (entities == 0 || ! kept)
            return true;

        if (auto decoded = decodeValue (start, valueEnd))
        {
            cut (start, valueEnd);
            decodedValues.push_back ({ elementCount - 1, attributeIndex, std::move (*decoded) });
            return true;
        }

        // Left to the parser (a named entity it may know from elsewhere), as
        // in text: the numeric references it would misread are handed to it
        // as the replacement character.
        for (const char* q = start; q < valueEnd; ++q)
        {
            if (*q != '&')
                continue;

            const auto* semicolon = static_cast<const char*> (std::memchr (q, ';', static_cast<size_t> (valueEnd - q)));

            if (q[1] == '#' && ! frameworkReadsAlike (std::string_view (q + 2, static_cast<size_t> (semicolon - q - 2))))
                replace (q, semicolon + 1, "&#65533;");

            q = semicolon;
        }

        // Every reference makes the parser copy the value read so far: the
        // cost grows with the square of one value. Only references the
        // framework never writes get here.
        return entities * static_cast<juce::uint64> (valueEnd - start) <= maxEntityCost;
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

/** Our bytes handed to the framework's parser as they lie: given a String it
    would copy the whole text once more and decode it character by character. */
class BytesSource final : public juce::InputSource
{
public:
    BytesSource (const char* textToParse, size_t textLength) : text (textToParse), length (textLength) {}

    juce::InputStream* createInputStream() override { return new juce::MemoryInputStream (text, length, false); }
    juce::InputStream* createInputStreamFor (const juce::String&) override { return nullptr; }
    juce::int64 hashCode() const override { return static_cast<juce::int64> (length); }

private:
    const char* text;
    size_t length;
};

std::unique_ptr<juce::XmlElement> parseWithTheFramework (const char* text, size_t length)
{
    juce::XmlDocument document { juce::String() };
    document.setInputSource (new BytesSource (text, length)); // the document owns it
    return document.getDocumentElement();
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

        // Set by name: the scan left no name twice in one element.
        element.setAttribute (element.getAttributeName (decoded.attribute), decoded.value);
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

/** A plain decimal number of at most 17 significant digits, as the host
    and the framework write them ("-3434.07373046875", "1e-05"), read by the
    standard library's exact reader. The framework's reader hands such a
    number to strtod digit for digit, so both give the same double, this one
    at a tenth of the cost (setups hold hundreds of thousands). False for
    any other text, which the framework's reader then reads. */
bool readPlainNumber (const juce::String& text, double& value)
{
    const auto* begin = text.toRawUTF8();
    const auto* end = begin + text.getNumBytesAsUTF8();
    const auto* p = begin + (*begin == '-' ? 1 : 0);

    // Counted as the framework's reader counts the digits it keeps: those
    // of the integer part after its leading zeros, and every digit after
    // the point (it keeps 18).
    int digits = 0, kept = 0;

    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits)
        if (kept > 0 || *p != '0')
            ++kept;

    if (p < end && *p == '.')
        for (++p; p < end && *p >= '0' && *p <= '9'; ++p, ++digits)
            ++kept;

    if (digits == 0 || kept > 17)
        return false;

    const auto result = std::from_chars (begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
}

std::optional<float> readCFloat (const juce::String& text)
{
    if (hasAbsurdExponent (text))
        return std::nullopt;

    double value = 0.0;

    if (! readPlainNumber (text, value))
    {
        auto s = text.getCharPointer();
        value = juce::CharacterFunctions::readDoubleValue (s);
    }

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
    return parseFile (file, maxFileSize, false);
}

std::unique_ptr<juce::XmlElement> ExternalXml::parseOwnFile (const juce::File& file)
{
    // No size limit: a chase of many long sequences is large.
    return parseFile (file, std::numeric_limits<juce::int64>::max(), true);
}

std::unique_ptr<juce::XmlElement> ExternalXml::parseOwn (const juce::String& text)
{
    const auto readable = asTheParserReadsIt (text);
    return parseText (readable.toRawUTF8(), readable.getNumBytesAsUTF8(), true);
}

std::unique_ptr<juce::XmlElement> ExternalXml::parse (const juce::String& text)
{
    const auto readable = asTheParserReadsIt (text);
    return parseText (readable.toRawUTF8(), readable.getNumBytesAsUTF8(), false);
}

bool ExternalXml::isSafeToParse (const juce::String& text)
{
    const auto readable = asTheParserReadsIt (text);
    return SafetyScan (readable.toRawUTF8(), readable.getNumBytesAsUTF8()).documentIsSafe();
}

//==============================================================================
std::unique_ptr<juce::XmlElement> ExternalXml::parseFile (const juce::File& file, juce::int64 sizeLimit, bool ownFile)
{
    if (! isPlainFile (file) || file.getSize() > sizeLimit)
        return {};

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return {};

    // Read in one piece into a block that has room for the terminating zero
    // the scan and the parser stop at: growing a block of a setup's size
    // afterwards would copy it all once more.
    juce::MemoryBlock data;
    const auto expected = in.getTotalLength();
    size_t size = 0;

    if (expected >= 0 && expected < std::numeric_limits<int>::max())
    {
        data.setSize (static_cast<size_t> (expected) + 1);
        size = static_cast<size_t> (juce::jmax (0, in.read (data.getData(), static_cast<int> (expected))));
    }

    if (static_cast<juce::int64> (size) != expected || ! in.isExhausted())
    {
        // The file changed while it was read: read what it holds now.
        const auto readLimit = sizeLimit < std::numeric_limits<ssize_t>::max() ? static_cast<ssize_t> (sizeLimit) + 1 : -1;
        in.setPosition (0);
        data.reset();
        in.readIntoMemoryBlock (data, readLimit);
        size = data.getSize();
        data.append ("", 1);
    }

    if (static_cast<juce::int64> (size) > sizeLimit)
        return {};

    static_cast<char*> (data.getData())[size] = 0;
    const auto* text = static_cast<const char*> (data.getData());
    const auto* body = size >= 3 && juce::CharPointer_UTF8::isByteOrderMark (text) ? text + 3 : text;

    // Well-formed UTF-8 (as the host and the framework write it) goes to the
    // scan and the parser as it lies in memory. Anything else is first made
    // the text the framework would make of it (Windows-1252 when it is no
    // UTF-8, a UTF-16 file decoded), as it makes the text of any file.
    if (size > 2 && ! juce::CharPointer_UTF16::isByteOrderMarkBigEndian (text)
        && ! juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (text) && isWellFormedUtf8 (body, size - static_cast<size_t> (body - text)))
        return parseText (body, size - static_cast<size_t> (body - text), ownFile);

    const auto decoded = asTheParserReadsIt (juce::String::createStringFromData (text, static_cast<int> (size)));
    return parseText (decoded.toRawUTF8(), decoded.getNumBytesAsUTF8(), ownFile);
}

std::unique_ptr<juce::XmlElement> ExternalXml::parseText (const char* text, size_t length, bool ownFile)
{
    SafetyScan scan (text, length);

    if (! scan.documentIsSafe())
        return {};

    std::unique_ptr<juce::XmlElement> root;

    if (scan.textWasEdited())
    {
        const auto parserText = scan.takeParserText();
        root = parseWithTheFramework (parserText.data(), parserText.size());
    }
    else
    {
        root = parseWithTheFramework (text, length);
    }

    if (root == nullptr || ! restoreDecodedValues (*root, scan))
        return {};

    // Our files go into the framework's tree reader, which trusts the size
    // written in front of a binary property.
    if (ownFile && scan.sawBinaryName && ! binaryValuesAreWhole (*root))
        return {};

    return root;
}
//==============================================================================
juce::File ExternalXml::fileNamedIn (const juce::String& path, const juce::File& base)
{
    // Measured before any juce::File is made of it: the length alone is cheap.
    const auto bytes = path.getNumBytesAsUTF8() + 1;

    if (base == juce::File())
    {
        if (bytes > static_cast<size_t> (maxPathBytes) || ! juce::File::isAbsolutePath (path))
            return {};

        return juce::File (path);
    }

    if (bytes + base.getFullPathName().getNumBytesAsUTF8() + 1 > static_cast<size_t> (maxPathBytes))
        return {};

    return base.getChildFile (path);
}

//==============================================================================
bool ExternalXml::hasTag (const juce::XmlElement& element, juce::StringRef tag)
{
    // String::equalsIgnoreCase, with the library's case mapping (a call per
    // character) only for letters beyond ASCII: readers ask this of every
    // element of a setup, most often of tags that differ at once.
    auto a = element.getTagName().getCharPointer();
    auto b = tag.text;

    for (;;)
    {
        const auto ca = a.getAndAdvance();
        const auto cb = b.getAndAdvance();

        if (ca == cb)
        {
            if (ca == 0)
                return true;

            continue;
        }

        if (ca < 0x80 && cb < 0x80)
        {
            const auto upper = [] (juce::juce_wchar c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; };

            if (upper (ca) != upper (cb))
                return false;
        }
        else if (juce::CharacterFunctions::toUpperCase (ca) != juce::CharacterFunctions::toUpperCase (cb))
        {
            return false;
        }
    }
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
