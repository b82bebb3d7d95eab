// The guarded parse shared by the readers of the host's files and of our own
// documents, and the C-style number readers.
#include <gtest/gtest.h>

#include "toolkit/ExternalXml.h"

#include <juce_data_structures/juce_data_structures.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

TEST (ExternalXml, SafetyCheckRefusesWhatTheParserMisreads)
{
    struct Case
    {
        const char* text;
        bool safe;
    };

    const Case cases[] = {
        { "<a/>", true },
        { "<?xml version=\"1.0\"?>\n<!-- c --><a b='1' c = \"2\"><b/>text &amp; &#x41; &#65; &unknown;<![CDATA[<<&]]></a> trailing <junk", true },
        { "<a><!-- <b> --></a>", true },
        { "<?pi?><!-- --><?pi?><a/>", true },
        { "<a><?pi?>text</a>", false },
        { "<a b=\"<c>\"></a>", true },
        { "<!DOCTYPE a><a/>", false },
        { "<a><!ELEMENT x></a>", false },
        { "<a b=c></a>", false },
        { "<a b></a>", false },
        { "< a></a>", false },
        { "<a\xc3\xa4></a>", false },
        { "<a b=\"&\"></a>", false },
        { "<a b=\"&x\" c=\";\"></a>", false },
        { "<a>&;</a>", false },
        { "<a>A & B</a>", false },
        { "<a><!-- open</a>", false },
        { "<a><![CDATA[ open</a>", false },
        { "<a></a", false },
        { "<a>", false },
        { "", false },
        // Markup hidden in overlong forms, which the framework takes for
        // UTF-8 and its decoder reads as '<'.
        { "<a>\xc0\xbc?pi?>text</a>", false },
        { "<a>\xe0\x80\xbc?pi?>text</a>", false },
        // Not UTF-8 at all: read as Windows-1252, where these are letters.
        { "<a>\xbc?pi?>text</a>", true },
        { "<a b=\"\xc3\"><?pi?>text\"/></a>", false },
        { "<a>\xc3\xa4 \xe2\x82\xac \xf0\x9f\x92\xa1</a>", true },
        { "<a>caf\xe9 bar</a>", true },
    };

    for (const auto& c : cases)
    {
        // As a file's bytes arrive: kept as they are, however malformed.
        const auto text = juce::String::createStringFromData (c.text, static_cast<int> (std::strlen (c.text)));
        EXPECT_EQ (ExternalXml::isSafeToParse (text), c.safe) << c.text;
        if (c.safe)
        {
            EXPECT_NE (ExternalXml::parse (text), nullptr) << c.text;
        }
    }
}

TEST (ExternalXml, ClampedIntegersReadTheCWay)
{
    const struct { const char* text; int value; } cases[] = {
        { "42", 42 }, { "  \t\r\n\v\f42", 42 }, { "+42", 42 }, { "-42", -42 }, { "42.9", 42 }, { "0x10", 0 },
        { "- 4", 0 }, { "", 0 }, { "x1", 0 }, { "2147483647", 2147483647 }, { "2147483648", 2147483647 },
        { "-2147483648", std::numeric_limits<int>::min() }, { "00000000000000000000017", 17 },
        { "744038265", 744038265 }, { "-1883004279", -1883004279 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ExternalXml::readIntClamped (c.text), c.value) << c.text;
}

TEST (ExternalXml, FloatsReadAsTheFrameworksReaderReadsThem)
{
    // Plain numbers take a quicker road than the framework's reader: they
    // must come out the same, to the bit.
    juce::StringArray texts { "0", "-0", "1", "-1", "0.5", ".5", "5.", "-.5", "007", "3434.07373046875",
                              "-1.5707700252532958984", "0.4000000000000000222", "1e-05", "1E5", "-2.5e+3",
                              "3.4028235e38", "3.4028236e38", "1e39", "1.17549435e-38", "1e-45", "1e-50", "1e-400",
                              "12345678901234567", "123456789012345678", "0.000000000000000000001234", " 42", "+42",
                              "42abc", "4.2.1", "1e", "-", ".", "", "nan", "inf", "0x10", "1,5" };

    juce::Random random (7);

    for (int i = 0; i < 20000; ++i)
    {
        const auto f = (random.nextFloat() - 0.5f) * std::pow (10.0f, static_cast<float> (random.nextInt (60) - 30));
        char text[64];
        texts.add (juce::String (text, static_cast<size_t> (std::to_chars (text, text + sizeof (text), static_cast<double> (f)).ptr - text)));
        texts.add (juce::String (static_cast<double> (f), 17));
    }

    for (const auto& text : texts)
    {
        auto s = text.getCharPointer();
        const auto framework = juce::CharacterFunctions::readDoubleValue (s);
        const auto ours = ExternalXml::readFloat (text);

        if (! std::isfinite (framework) || std::abs (framework) > std::numeric_limits<float>::max())
        {
            EXPECT_FALSE (ours.has_value()) << text;
            continue;
        }

        ASSERT_TRUE (ours.has_value()) << text;
        EXPECT_EQ (*ours, static_cast<float> (framework) + 0.0f) << text;
    }
}

TEST (ExternalXml, CharacterReferencesReadAsTheFrameworkReadsThem)
{
    // Whatever the one-pass decoding does, the framework's own parser must
    // agree on every value that gives characters.
    const char* values[] = {
        "plain", "&amp;&lt;&gt;&quot;&apos;", "&AMP;&Lt;", "&#65;&#x42;&#X43;&#x;", "a&#10;b&#13;&#9;c",
        "&#1069;&#x43a;&#x1F600;", "&#0;x", "&#4294967361;", "&#x10FFFF;", "&#65533;",
        "\xd0\xad&#1082;\xd1\x80", "&lt;b&gt;&amp;amp;", "'&quot;'",
    };

    for (const auto* value : values)
    {
        const auto v = juce::String::fromUTF8 (value);
        const auto text = "<a x=\"1\" v=\"" + v + "\"><b w=\"" + v + "\">&#1069;&amp;" + v + "</b></a>";
        const auto ours = ExternalXml::parse (text);
        const auto framework = juce::XmlDocument::parse (text);
        ASSERT_NE (ours, nullptr) << value;
        ASSERT_NE (framework, nullptr) << value;
        EXPECT_TRUE (ours->isEquivalentTo (framework.get(), false)) << value;
        EXPECT_EQ (ours->getStringAttribute ("v"), framework->getStringAttribute ("v")) << value;
    }

    // A named entity the framework does not know is left to it, as long as
    // it stays cheap.
    const auto ours = ExternalXml::parse (juce::String ("<a v=\"&nbsp;\"/>"));
    ASSERT_NE (ours, nullptr);
    EXPECT_TRUE (ours->isEquivalentTo (juce::XmlDocument::parse (juce::String ("<a v=\"&nbsp;\"/>")).get(), false));
}

TEST (ExternalXml, ReferencesTheFrameworkMisreadsReadAsTheReplacementCharacterAndWriteBackSo)
{
    // The framework would make invalid characters of these (or read digits
    // it should not), and then write something that reads otherwise or ends
    // the text: in a value and in text they read as U+FFFD, every time.
    const juce::String replacement = juce::String::charToString (0xfffd);

    for (const auto* reference : { "&#999999999999;", "&#xFFFFFFFF;", "&#xD800;", "&#x110000;", "&#12a;",
                                   "&#x123456789;", "&#1234567890123;", "&#x62000300000000000000000000000;" })
    {
        const auto text = juce::String ("<a v=\"<") + reference + ">\">t " + reference + " u</a>";
        const auto first = ExternalXml::parse (text);
        ASSERT_NE (first, nullptr) << reference;
        EXPECT_EQ (first->getStringAttribute ("v"), "<" + replacement + ">") << reference;
        EXPECT_EQ (first->getAllSubText(), "t " + replacement + " u") << reference;

        const auto again = ExternalXml::parse (first->toString());
        ASSERT_NE (again, nullptr) << reference;
        EXPECT_TRUE (again->isEquivalentTo (first.get(), false)) << reference;

        // Beside a named entity the framework alone may know, and as bytes
        // that decode to no character (a surrogate half, beyond U+10FFFF).
        for (const auto* value : { "&nbsp;", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf9\xbf\x83\x9e" })
        {
            const auto odd = juce::String ("<a v=\"") + reference + value + "\"/>";
            const auto bytes = juce::String::createStringFromData (odd.toRawUTF8(), static_cast<int> (odd.getNumBytesAsUTF8()));
            const auto read = ExternalXml::parse (bytes);
            ASSERT_NE (read, nullptr) << reference << value;
            EXPECT_TRUE (read->getStringAttribute ("v").startsWith (replacement)) << reference << value;

            const auto reread = ExternalXml::parse (read->toString());
            ASSERT_NE (reread, nullptr) << reference << value;
            EXPECT_TRUE (reread->isEquivalentTo (read.get(), false)) << reference << value;
        }
    }
}

TEST (ExternalXml, ARepeatedAttributeNameKeepsTheFirstAndWritesBackReadable)
{
    // Whatever the values hold (references decoded by us, references left to
    // the framework, none), the first of a repeated name counts, the others
    // are gone, and what the framework writes from the tree reads back equal.
    const struct { const char* text; const char* v; int attributes; } cases[] = {
        { "<a v=\"\" v=\"&#0l;\"/>", "", 1 },
        { "<a v=\"1\" v=\"&#65;\"/>", "1", 1 },
        { "<a v=\"&#65;\" v=\"2\" w='&#66;'/>", "A", 2 },
        { "<a w=\"&amp;\" v='1' w=\"2\" v=\"&#0l;\" x=\"&#67;\"><b v=\"3\" v=\"4\"/></a>", "1", 3 },
    };

    for (const auto& c : cases)
    {
        for (const bool own : { false, true })
        {
            const auto text = juce::String (c.text);
            const auto first = own ? ExternalXml::parseOwn (text) : ExternalXml::parse (text);
            ASSERT_NE (first, nullptr) << c.text;
            EXPECT_EQ (first->getStringAttribute ("v"), c.v) << c.text;
            EXPECT_EQ (first->getNumAttributes(), c.attributes) << c.text;
            EXPECT_EQ (juce::ValueTree::fromXml (*first).getProperty ("v").toString(), c.v) << c.text;

            if (auto* child = first->getFirstChildElement())
            {
                EXPECT_EQ (child->getStringAttribute ("v"), "3");
            }

            const auto written = first->toString();
            const auto again = own ? ExternalXml::parseOwn (written) : ExternalXml::parse (written);
            ASSERT_NE (again, nullptr) << written;
            EXPECT_TRUE (again->isEquivalentTo (first.get(), false)) << written;
        }
    }
}

TEST (ExternalXml, LongValuesOfReferencesParseInLinearTime)
{
    // 2,000,000 references in one value: the framework's parser alone would
    // copy the value at each of them.
    const auto value = juce::String::repeatedString ("&#1069;&amp;", 1000000);
    const auto start = juce::Time::getMillisecondCounterHiRes();
    const auto root = ExternalXml::parse ("<a v=\"" + value + "\"/>");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("v").length(), 2000000);
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 5000.0);
}

TEST (ExternalXml, OwnFilesRefuseBinaryValuesThatClaimMoreThanTheyCarry)
{
    juce::MemoryBlock bytes ("0123456789", 10);
    const auto honest = bytes.toBase64Encoding();

    const struct { juce::String value; bool accepted; } cases[] = {
        { honest, true },
        { "0.", true },
        { "no dot at all", true }, // the tree reader keeps it as text
        { "7." + honest.fromFirstOccurrenceOf (".", false, false), true },
        { "11." + honest.fromFirstOccurrenceOf (".", false, false), false },
        { "1666869860.0", false },
        { "-1.AAAA", false },
        { "+1.AAAA", false },
        { " 1.AAAA", false },
        { "4294967297.AAAA", false },
        { "99999999999999999999999.AAAA", false },
        { ".AAAA", false },
    };

    for (const auto& c : cases)
    {
        const auto text = "<Kintra version=\"3.2.0\"><screens><screen base64:note=\"" + c.value + "\"/></screens></Kintra>";
        EXPECT_EQ (ExternalXml::parseOwn (text) != nullptr, c.accepted) << c.value;
        EXPECT_NE (ExternalXml::parse (text), nullptr) << c.value << ": no tree is built from a host file";
    }
}
