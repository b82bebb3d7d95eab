#include "achievements/AchievementsFile.h"

#include "host/ExternalXml.h"

#include <limits>

namespace
{
bool isCWhiteSpace (juce::juce_wchar c) noexcept
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

namespace AchievementsFile
{
std::unique_ptr<juce::XmlElement> read (const juce::File& file)
{
    return ExternalXml::parseOwnFile (file);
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
