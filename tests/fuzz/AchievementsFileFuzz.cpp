// Arbitrary bytes as the achievements file, through the round trip every
// counted event makes: read, update one record, write, and read again at
// the next start. What was read once must read again after our write, with
// the same content.
#include "FuzzHome.h"
#include "achievements/AchievementsFile.h"

#include <utility>

namespace
{
juce::String withNewLines (const juce::String& text)
{
    return text.replace ("\r\n", "\n").replace ("\r", "\n");
}

/** The tree as a reader sees it: tags, attributes in order, and the text
    between elements. The framework's parser gives a run of text broken by a
    CDATA section or a comment as several text elements, which its writer
    writes as one, and keeps the line ends inside a CDATA section, which it
    writes as plain text, where its reader turns "\r\n" and "\r" into "\n":
    such a run is compared as the one text it is, with "\n" line ends. Our
    readers take nothing from text. */
juce::String content (const juce::XmlElement& element)
{
    juce::String result ("<" + element.getTagName());

    for (int i = 0; i < element.getNumAttributes(); ++i)
        result << " " << element.getAttributeName (i) << "=[" << element.getAttributeValue (i) << "]";

    result << ">";
    juce::String text;

    for (auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
        {
            text << child->getText();
            continue;
        }

        if (text.isNotEmpty())
            result << "text[" << withNewLines (std::exchange (text, {})) << "]";

        result << content (*child);
    }

    if (text.isNotEmpty())
        result << "text[" << withNewLines (text) << "]";

    return result + "</>";
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto file = kintra::fuzz::ownFolder ("achievements").getChildFile ("achievements.xml");
    file.replaceWithData (data, size);

    auto root = AchievementsFile::read (file);

    if (root == nullptr)
        return 0; // refused: the next event starts a new file

    // The record of the first element's id (an existing element updated in
    // place) and one of an id that is not there yet (appended).
    const auto* first = root->getFirstChildElement();
    const int existing = first != nullptr && ! first->isTextElement() ? AchievementsFile::readId (*first) : 0;

    AchievementsFile::storeRecord (*root, existing, 3, true, "Tweaker");
    AchievementsFile::storeRecord (*root, 744038265, 1, false, "Tweaker");

    if (! AchievementsFile::write (*root, file))
        return 0;

    const auto again = AchievementsFile::read (file);

    if (again == nullptr)
        kintra::fuzz::finding ("the file written from an accepted one was refused");

    if (content (*again) != content (*root))
    {
        std::fprintf (stderr, "written:\n%s\nread back:\n%s\n", content (*root).toRawUTF8(), content (*again).toRawUTF8());
        kintra::fuzz::finding ("the file written reads back otherwise");
    }

    return 0;
}
