#include "achievements/AchievementsFile.h"

#include <cstring>
#include <limits>

namespace
{
// The file holds two levels; the framework's parser recurses once per level and
// runs out of stack somewhere below a hundred thousand, so a hand-edited or
// damaged file nested that deep is treated as unreadable instead.
constexpr int maxNesting = 256;

bool startsWith (const char* text, const char* end, const char* prefix) noexcept
{
    for (; *prefix != 0; ++text, ++prefix)
        if (text >= end || *text != *prefix)
            return false;

    return true;
}

const char* skipPast (const char* text, const char* end, const char* terminator) noexcept
{
    for (; text < end; ++text)
        if (startsWith (text, end, terminator))
            return text + std::strlen (terminator);

    return end;
}

/** The end of a tag, honouring quoted attribute values; sets selfClosing for "/>". */
const char* skipTag (const char* text, const char* end, bool& selfClosing) noexcept
{
    char quote = 0;
    char previous = 0;

    for (; text < end; previous = *text, ++text)
    {
        if (quote != 0)
        {
            if (*text == quote)
                quote = 0;
        }
        else if (*text == '"' || *text == '\'')
        {
            quote = *text;
        }
        else if (*text == '>')
        {
            selfClosing = (previous == '/');
            return text + 1;
        }
    }

    return end;
}

bool nestsTooDeep (const juce::MemoryBlock& content) noexcept
{
    auto* text = static_cast<const char*> (content.getData());
    auto* end = text + content.getSize();
    int depth = 0;

    while (text < end)
    {
        if (*text != '<')
            ++text;
        else if (startsWith (text, end, "<!--"))
            text = skipPast (text, end, "-->");
        else if (startsWith (text, end, "<![CDATA["))
            text = skipPast (text, end, "]]>");
        else if (startsWith (text, end, "<?"))
            text = skipPast (text, end, "?>");
        else if (startsWith (text, end, "<!"))
            text = skipPast (text, end, ">");
        else if (startsWith (text, end, "</"))
        {
            text = skipPast (text, end, ">");
            --depth;
        }
        else
        {
            bool selfClosing = false;
            text = skipTag (text, end, selfClosing);

            if (! selfClosing && ++depth > maxNesting)
                return true;
        }
    }

    return false;
}

bool isCWhiteSpace (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

namespace AchievementsFile
{
std::unique_ptr<juce::XmlElement> read (const juce::File& file)
{
    juce::MemoryBlock content;

    if (! file.existsAsFile() || ! file.loadFileAsData (content) || nestsTooDeep (content))
        return nullptr;

    // Decoded as the framework decodes a file: UTF-8, or UTF-16 after a byte-order mark.
    return juce::XmlDocument::parse (juce::String::createStringFromData (content.getData(), (int) content.getSize()));
}

bool write (const juce::XmlElement& root, const juce::File& file)
{
    return root.writeTo (file, juce::XmlElement::TextFormat());
}

int readId (const juce::XmlElement& element)
{
    return readLeadingInt (element.getStringAttribute ("id"));
}

int readLeadingInt (const juce::String& text) noexcept
{
    auto p = text.getCharPointer();

    while (isCWhiteSpace (*p))
        ++p;

    const bool negative = (*p == '-');

    if (*p == '-' || *p == '+')
        ++p;

    // Saturate rather than overflow: a hand-edited count of twenty digits must
    // neither wrap round into a small number nor be undefined.
    constexpr juce::int64 limit = juce::int64 (std::numeric_limits<int>::max()) + 1;
    juce::int64 value = 0;

    for (; *p >= '0' && *p <= '9'; ++p)
        value = juce::jmin (limit, value * 10 + (*p - '0'));

    value = negative ? -value : value;
    return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}
} // namespace AchievementsFile
