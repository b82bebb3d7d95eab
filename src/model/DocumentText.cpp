#include "model/DocumentText.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace
{
// The framework's default text format.
constexpr const char* newLine = "\r\n";
constexpr int lineWrapLength = 60;
constexpr const char* declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

// A subtree of at most this many nodes is kept as one piece: a slice with
// its outline, a point, a step's slice.
constexpr int wholePieceLimit = 64;

// The pieces of a document just opened are made this long after: the
// window's first paint comes first, the user's first edit later.
constexpr int preparePiecesAfterMs = 500;

/** The characters the framework's writer copies as they are; every other
    one becomes an entity or a character reference. */
struct LegalCharacters
{
    LegalCharacters()
    {
        for (int c = 'a'; c <= 'z'; ++c) legal[c] = true;
        for (int c = 'A'; c <= 'Z'; ++c) legal[c] = true;
        for (int c = '0'; c <= '9'; ++c) legal[c] = true;

        for (const char c : std::string (" .,;:-()_+=?!$#@[]/|*%~{}'\\"))
            legal[(unsigned char) c] = true;
    }

    bool legal[128] = {};
};

const LegalCharacters legalCharacters;

template <typename Number>
void appendInteger (std::string& out, Number number)
{
    char buffer[24];
    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), number);
    out.append (buffer, result.ptr);
}

void appendEscaped (std::string& out, const juce::String& value)
{
    const char* bytes = value.toRawUTF8();

    for (;;)
    {
        const auto byte = (unsigned char) *bytes;

        if (byte == 0)
            return;

        if (byte < 0x80 && legalCharacters.legal[byte])
        {
            const auto* run = bytes;

            while (*bytes != 0 && (unsigned char) *bytes < 0x80 && legalCharacters.legal[(unsigned char) *bytes])
                ++bytes;

            out.append (run, bytes);
            continue;
        }

        if (byte < 0x80)
        {
            ++bytes;

            switch (byte)
            {
                case '&': out += "&amp;"; break;
                case '"': out += "&quot;"; break;
                case '>': out += "&gt;"; break;
                case '<': out += "&lt;"; break;
                default:
                    out += "&#";
                    appendInteger (out, (int) byte);
                    out += ';';
                    break;
            }

            continue;
        }

        // Decoded as the framework decodes it, malformed sequences included.
        juce::CharPointer_UTF8 character (bytes);
        const auto code = (juce::uint32) character.getAndAdvance();
        bytes = character.getAddress();

        if (code == 0)
            return;

        out += "&#";
        appendInteger (out, (int) code);
        out += ';';
    }
}

/** A double as the framework's `var` turns it into text, for the values
    between 1e-5 and 1e6 (all coordinates): fixed notation with as many
    decimals as the magnitude asks, trailing zeros dropped. The standard
    library's conversion is exact, as the stream the framework prints with,
    only without the stream. Anything else is left to the framework. */
bool appendDouble (std::string& out, double value)
{
    const auto magnitude = std::abs (value);

    if (! std::isfinite (value) || magnitude >= 1.0e6 || magnitude <= 1.0e-5)
        return false;

    char buffer[48];
    const auto whole = (int) value;

    if ((double) whole == value)
    {
        const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, 1);
        out.append (buffer, result.ptr);
        return true;
    }

    const int decimals = [magnitude]
    {
        if (magnitude < 1.0)
        {
            if (magnitude >= 1.0e-3)
            {
                if (magnitude >= 1.0e-1) return 16;
                if (magnitude >= 1.0e-2) return 17;
                return 18;
            }

            if (magnitude >= 1.0e-4) return 19;
            return 20;
        }

        if (magnitude < 1.0e3)
        {
            if (magnitude < 1.0e1) return 15;
            if (magnitude < 1.0e2) return 14;
            return 13;
        }

        if (magnitude < 1.0e4) return 12;
        if (magnitude < 1.0e5) return 11;
        return 10;
    }();

    const auto result = std::to_chars (buffer, buffer + sizeof (buffer), value, std::chars_format::fixed, decimals);

    if (result.ec != std::errc())
        return false;

    auto* end = result.ptr;

    while (end[-1] == '0')
        --end;

    if (end[-1] == '.')
        ++end; // one zero stays after the point

    out.append (buffer, end);
    return true;
}

int countUpTo (const juce::ValueTree& node, int limit)
{
    int count = 1;

    for (int i = 0; i < node.getNumChildren() && count <= limit; ++i)
        count += countUpTo (node.getChild (i), limit - count);

    return count;
}

void appendName (std::string& out, const juce::String& name, int* characters = nullptr)
{
    out += name.toRawUTF8();

    if (characters != nullptr)
        *characters = name.length();
}

/** The start tag without its closing '>' or "/>", attributes wrapped as the
    framework wraps them: a new line once the attributes of the current line
    took more than 60 bytes, indented under the first attribute. */
void appendStartTag (std::string& out, const juce::ValueTree& node, int indent)
{
    out.append ((size_t) indent, ' ');
    out += '<';
    int typeLength = 0;
    appendName (out, node.getType().toString(), &typeLength);

    const auto attributeIndent = (size_t) (indent + typeLength + 1);
    int lineLength = 0;

    const auto appendAttribute = [&] (auto&& appendNameText, auto&& appendValueText)
    {
        if (lineLength > lineWrapLength)
        {
            out += newLine;
            out.append (attributeIndent, ' ');
            lineLength = 0;
        }

        const auto start = out.size();
        out += ' ';
        appendNameText();
        out += "=\"";
        appendValueText();
        out += '"';
        lineLength += (int) (out.size() - start);
    };

    const auto count = node.getNumProperties();
    bool onlyPlainValues = true;
    bool repeatedName = false;

    // Names by the text every identifier of that name shares (the
    // properties hold it), with their values: this runs for every element of
    // a wall's document, where copies of identifiers cost more than the rest.
    constexpr int held = 8;
    const char* names[held];
    const juce::var* values[held];

    const auto nameAt = [&] (int i) { return i < held ? names[i] : node.getPropertyName (i).getCharPointer().getAddress(); };

    for (int i = 0; i < count && ! repeatedName; ++i)
    {
        const auto name = node.getPropertyName (i);
        const auto* text = name.getCharPointer().getAddress();
        const auto* value = node.getPropertyPointer (name); // the first of that name

        onlyPlainValues = onlyPlainValues
                       && ! (value->isBinaryData() || value->isArray() || value->isObject() || value->isMethod());

        for (int j = 0; j < i && ! repeatedName; ++j)
            repeatedName = nameAt (j) == text;

        if (i < held)
        {
            names[i] = text;
            values[i] = value;
        }
    }

    if (! onlyPlainValues || repeatedName)
    {
        // Binary values are written base64 under a prefixed name, which may
        // even meet another property's name: the framework decides it all.
        // A file holding a name beside its "base64:" form reads as two
        // properties of one name, whose values are told apart only by their
        // place: a copy would keep one of them, so such an element goes
        // through the framework's writer as it is, with what lies below it
        // (only a file edited by hand holds one).
        std::unique_ptr<juce::XmlElement> xml;

        if (repeatedName)
        {
            xml = node.createXml();
        }
        else
        {
            juce::ValueTree shallow (node.getType());
            shallow.copyPropertiesFrom (node, nullptr);
            xml = shallow.createXml();
        }

        for (int i = 0; i < xml->getNumAttributes(); ++i)
            appendAttribute ([&] { appendName (out, xml->getAttributeName (i)); },
                             [&] { appendEscaped (out, xml->getAttributeValue (i)); });
        return;
    }

    for (int i = 0; i < count; ++i)
    {
        if (i < held)
        {
            appendAttribute ([&] { out += names[i]; },
                             [&] { DocumentText::appendAttributeValue (out, *values[i]); });
            continue;
        }

        const auto name = node.getPropertyName (i);
        appendAttribute ([&] { appendName (out, name.toString()); },
                         [&] { DocumentText::appendAttributeValue (out, *node.getPropertyPointer (name)); });
    }
}

void appendEndTag (std::string& out, const juce::ValueTree& node, int indent)
{
    out += newLine;
    out.append ((size_t) indent, ' ');
    out += "</";
    appendName (out, node.getType().toString());
    out += '>';
}

/** What follows the start tag: "/>" for an element without children,
    otherwise '>', each child on a line of its own, and the end tag. */
template <typename AppendChild>
void appendRest (std::string& out, const juce::ValueTree& node, int count, int indent, AppendChild&& appendChild)
{
    if (count == 0)
    {
        out += "/>";
        return;
    }

    out += '>';

    for (int i = 0; i < count; ++i)
    {
        out += newLine;
        appendChild (i);
    }

    appendEndTag (out, node, indent);
}

void appendElement (std::string& out, const juce::ValueTree& node, int indent)
{
    appendStartTag (out, node, indent);
    appendRest (out, node, node.getNumChildren(), indent,
                [&] (int i) { appendElement (out, node.getChild (i), indent + 2); });
}

/** Where a child is: first where the last lookup at that depth found one,
    or just after it (a sweep over many slices goes in order), then anywhere. */
int indexNear (const juce::ValueTree& parent, const juce::ValueTree& child, int& hint)
{
    for (const auto guess : { hint, hint + 1 })
        if (guess >= 0 && guess < parent.getNumChildren() && parent.getChild (guess) == child)
            return hint = guess;

    return hint = parent.indexOf (child);
}
} // namespace

//==============================================================================
struct DocumentText::Element
{
    explicit Element (juce::ValueTree node) : tree (std::move (node)) {}

    juce::ValueTree tree;

    /** Kept whole: the element's whole text. Otherwise its start tag, and the
        children are kept one by one. */
    std::string piece;
    std::vector<std::unique_ptr<Element>> children;

    bool built = false;
    bool whole = false;
    bool upToDate = false;

    /** A structural change below could not be followed: the children are
        made again from the tree, none of their pieces reused. */
    bool childrenTrusted = true;

    /** Nothing was heard at or below this element since its text was last
        made. */
    bool unchanged = false;

    /** For an element whose children are all kept whole (a screen's slices,
        a step's slices): its whole text as last made, start tag to end tag,
        in one string. The children's pieces live in it (`inBlock`), not in
        strings of their own. An unchanged element is then copied in one go,
        without visiting its children: a write of a wall touches the
        screens' text and nothing else of them. */
    std::string block;

    /** Where this whole element's piece lies in its parent's block. */
    bool inBlock = false;
    size_t blockOffset = 0, blockLength = 0;
};

//==============================================================================
DocumentText::DocumentText (juce::ValueTree& documentToFollow)
    : document (documentToFollow)
{
    document.addListener (this);
    startTimer (preparePiecesAfterMs);
}

DocumentText::~DocumentText()
{
    stopTimer();
    document.removeListener (this);
}

void DocumentText::reset()
{
    root.reset();
    startTimer (preparePiecesAfterMs);
}

void DocumentText::timerCallback()
{
    stopTimer();

    // Only the pieces are wanted; the text made with them is let go.
    if (root == nullptr || root->tree != document)
        takeText();
}

void DocumentText::appendAttributeValue (std::string& out, const juce::var& value)
{
    if (value.isString())
        appendEscaped (out, value.toString());
    else if (value.isInt())
        appendInteger (out, static_cast<int> (value));
    else if (value.isInt64())
        appendInteger (out, static_cast<juce::int64> (value));
    else if (value.isBool())
        out += static_cast<bool> (value) ? '1' : '0';
    else if (value.isDouble() && appendDouble (out, static_cast<double> (value)))
        return;
    else
        appendEscaped (out, value.toString());
}

//==============================================================================
const std::string& DocumentText::getText()
{
    text = takeText (std::move (text));
    return text;
}

std::string DocumentText::takeText (std::string buffer)
{
    if (root == nullptr || root->tree != document)
        root = std::make_unique<Element> (document);

    text = std::move (buffer);
    text.clear();
    text.reserve (lastSize + lastSize / 8);
    text += declaration;
    write (*root, document, 0, nullptr);
    text += newLine;
    lastSize = text.size();
    return std::exchange (text, {});
}

void DocumentText::build (Element& element, int indent)
{
    element.piece.clear();

    if (! element.built || element.whole)
    {
        element.built = true;
        element.whole = countUpTo (element.tree, wholePieceLimit) <= wholePieceLimit;
        element.children.clear();

        if (element.whole)
            std::string().swap (element.block);
        else
            element.childrenTrusted = false; // made below, from the tree
    }

    if (element.whole)
        appendElement (element.piece, element.tree, indent);
    else
        appendStartTag (element.piece, element.tree, indent);

    element.upToDate = true;
}

void DocumentText::write (Element& element, const juce::ValueTree& node, int indent, const std::string* parentBlock)
{
    if (element.inBlock)
    {
        if (element.upToDate && parentBlock != nullptr
            && element.blockOffset + element.blockLength <= parentBlock->size())
        {
            text.append (*parentBlock, element.blockOffset, element.blockLength);
            return;
        }

        // Changed, or its text is no longer at hand: made again below.
        element.inBlock = false;
        element.upToDate = false;
    }

    if (! element.upToDate)
        build (element, indent);

    if (element.whole)
    {
        text += element.piece;
        return;
    }

    const auto count = node.getNumChildren();

    if (element.unchanged && element.childrenTrusted && ! element.block.empty()
        && element.children.size() == (size_t) count)
    {
        text += element.block;
        return;
    }

    const auto start = text.size();
    text += element.piece;

    if (! element.childrenTrusted)
    {
        element.children.clear();
        element.childrenTrusted = true;
    }

    auto& children = element.children;

    for (int i = 0; i < count; ++i)
    {
        const auto child = node.getChild (i);

        if ((size_t) i < children.size() && children[(size_t) i]->tree == child)
            continue;

        // Out of step with the tree: keep what is still there (looked for a
        // little way ahead), make the rest anew.
        size_t found = (size_t) i + 1;
        const auto end = std::min (children.size(), (size_t) i + 16);

        while (found < end && children[found]->tree != child)
            ++found;

        if (found < end)
            children.erase (children.begin() + i, children.begin() + (std::ptrdiff_t) found);
        else
            children.insert (children.begin() + i, std::make_unique<Element> (child));
    }

    children.resize ((size_t) count);

    const auto* oldBlock = element.block.empty() ? nullptr : &element.block;
    bool allWhole = count > 0;

    appendRest (text, node, count, indent,
                [&] (int i)
                {
                    auto& child = *children[(size_t) i];
                    const auto at = text.size();
                    write (child, child.tree, indent + 2, oldBlock);
                    child.blockOffset = at - start;
                    child.blockLength = text.size() - at;
                    allWhole = allWhole && child.whole;
                });

    std::string block;

    if (allWhole)
    {
        // The children's pieces move into the new block.
        block.assign (text, start, text.size() - start);

        for (auto& child : children)
        {
            child->inBlock = true;
            std::string().swap (child->piece);
        }
    }
    else
    {
        // Pieces that lived in the old block get strings of their own again.
        for (auto& child : children)
        {
            if (child->inBlock)
            {
                child->piece.assign (text, start + child->blockOffset, child->blockLength);
                child->inBlock = false;
            }
        }
    }

    element.block.swap (block);
    element.unchanged = true;
}

//==============================================================================
DocumentText::Element* DocumentText::find (const juce::ValueTree& node)
{
    if (root == nullptr || root->tree != document)
        return nullptr;

    // The way down from the document to the node.
    std::vector<juce::ValueTree> path;

    for (auto step = node; step != document; step = step.getParent())
    {
        if (! step.isValid())
            return nullptr;

        path.push_back (step);
    }

    if (indexHints.size() < path.size())
        indexHints.resize (path.size(), 0);

    // Whatever changes at or below an element, its text must be made again.
    // False where the way down ends: an element not made yet, or one kept
    // whole (then made again as a whole).
    const auto passThrough = [] (Element& e)
    {
        e.unchanged = false;

        if (e.built && e.whole)
            e.upToDate = false;

        return e.built && ! e.whole;
    };

    auto* element = root.get();
    auto parent = document;

    for (size_t depth = 0; depth < path.size(); ++depth)
    {
        if (! passThrough (*element) || ! element->childrenTrusted)
            return nullptr;

        const auto& child = path[path.size() - 1 - depth];
        const auto index = indexNear (parent, child, indexHints[depth]);

        if (index < 0 || (size_t) index >= element->children.size()
            || element->children[(size_t) index]->tree != child)
        {
            element->childrenTrusted = false;
            return nullptr;
        }

        element = element->children[(size_t) index].get();
        parent = child;
    }

    return passThrough (*element) ? element : nullptr;
}

void DocumentText::valueTreePropertyChanged (juce::ValueTree& node, const juce::Identifier&)
{
    if (auto* element = find (node))
        element->upToDate = false;
}

void DocumentText::valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child)
{
    auto* element = find (parent);

    if (element == nullptr || ! element->childrenTrusted)
        return;

    const auto last = parent.getNumChildren() - 1;
    const auto index = parent.getChild (last) == child ? last : parent.indexOf (child);
    auto& children = element->children;

    if (index >= 0 && (size_t) index <= children.size())
        children.insert (children.begin() + index, std::make_unique<Element> (child));
    else
        element->childrenTrusted = false;
}

void DocumentText::valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index)
{
    auto* element = find (parent);

    if (element == nullptr || ! element->childrenTrusted)
        return;

    auto& children = element->children;

    if (index >= 0 && (size_t) index < children.size() && children[(size_t) index]->tree == child)
        children.erase (children.begin() + index);
    else
        element->childrenTrusted = false;
}

void DocumentText::valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex)
{
    auto* element = find (parent);

    if (element == nullptr || ! element->childrenTrusted)
        return;

    auto& children = element->children;
    const auto size = (int) children.size();

    if (oldIndex < 0 || oldIndex >= size || newIndex < 0 || newIndex >= size)
    {
        element->childrenTrusted = false;
        return;
    }

    auto moved = std::move (children[(size_t) oldIndex]);
    children.erase (children.begin() + oldIndex);
    children.insert (children.begin() + newIndex, std::move (moved));

    if (children[(size_t) newIndex]->tree != parent.getChild (newIndex))
        element->childrenTrusted = false;
}

void DocumentText::valueTreeRedirected (juce::ValueTree&)
{
    reset();
}
