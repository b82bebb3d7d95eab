#include "host/ExternalXml.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_set>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

namespace
{
//==============================================================================
// The framework's XML parser recurses once per nesting level, expands DTD
// entities recursively (and from other files), grows attribute values by a
// few bytes per entity and pools every distinct tag and attribute name in a
// sorted global array. So a hostile or broken file can overflow the stack or
// take hours. This scan walks the text the way the parser will and refuses
// anything where the two could disagree.
class SafetyScan
{
public:
    explicit SafetyScan (const char* textToScan) : p (textToScan) {}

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
    int depth = 0;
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

        // Every entity makes the parser copy the value read so far, so the
        // cost grows with the square of one value; many ordinary values (our
        // own documents write every non-ASCII letter as an entity) are cheap.
        const auto cost = entities * static_cast<juce::uint64> (p - start);
        ++p;
        return cost <= maxEntityCost;
    }
};

//==============================================================================
bool isCBlank (juce::juce_wchar c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/** The number at the start of the text as atoll reads it; nullopt when it
    lies outside [minimum, maximum]. */
std::optional<juce::int64> readCInteger (const juce::String& text, juce::int64 minimum, juce::int64 maximum)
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
            return std::nullopt;

        value = value * 10 + digit;
    }

    if (negative)
        return value == 0 ? 0 : -static_cast<juce::int64> (value - 1) - 1;

    return static_cast<juce::int64> (value);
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

    return parse (file.loadFileAsString());
}

std::unique_ptr<juce::XmlElement> ExternalXml::parse (const juce::String& text)
{
    if (! isSafeToParse (text))
        return {};

    return juce::XmlDocument (text).getDocumentElement();
}

bool ExternalXml::isSafeToParse (const juce::String& text)
{
    return SafetyScan (text.toRawUTF8()).documentIsSafe();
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

    const auto value = readCInteger (element.getStringAttribute (name),
                                     std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max());
    return value.has_value() ? static_cast<int> (*value) : whenMissing;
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
    return readCInteger (text, std::numeric_limits<juce::int64>::min(), std::numeric_limits<juce::int64>::max());
}

std::optional<float> ExternalXml::readFloat (const juce::String& text)
{
    return readCFloat (text);
}
