#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>
#include <string>
#include <vector>

/** The chase document's XML text, kept ready piece by piece.

    The plug-ins read the document as the framework writes it
    (`ValueTree::createXml`, then `XmlElement::writeTo` with the default text
    format: declaration, CR LF, attributes wrapped after 60 columns, numbers
    in the framework's own format). Making that text anew from a document of
    ten thousand slices takes a large part of a second, nearly all of it in
    the screens' geometry, which only an import, a takeover or a hide
    changes. So the text of every element is kept, and a change to the tree
    (heard as a listener of the document) marks only the elements it touched;
    the next write makes those again and copies the rest.

    Small subtrees (a slice with its outline, a step's slice) are kept as
    one piece of text; larger ones as their start tag and their children, so
    a change deep inside rewrites only the small piece around it. An element
    whose children are all kept whole (a screen's slices) keeps its whole
    text in one string, copied as it is while nothing below it changes, so a
    write does not walk the wall's slices at all. Before a piece is used,
    the element it belongs to is checked against the tree (a block against
    its number of children), so a structural change that was somehow missed
    costs time, never a wrong file.

    A document just opened (or followed anew) has no pieces yet: they are
    made half a second later (after the window's first paint), so that the
    first write after an open costs what any later one costs instead of
    stalling the user's first edit.

    Message thread only, as the document itself.
*/
class DocumentText : private juce::ValueTree::Listener,
                     private juce::Timer
{
public:
    /** Follows the given tree object: also when it is made to refer to
        another document (Load), since the listener stays with the object. */
    explicit DocumentText (juce::ValueTree& documentToFollow);
    ~DocumentText() override;

    /** The whole file, byte for byte what the framework's writer makes of
        the document. */
    const std::string& getText();

    /** The same text, made in the given buffer (its memory is reused) and
        handed over, for a writer that owns it from then on. */
    std::string takeText (std::string buffer = {});

    /** Forgets every piece: the next text is made from scratch. */
    void reset();

    /** The framework's text of one attribute value (a number as `var`
        turns it into text), escaped as its writer escapes attributes. */
    static void appendAttributeValue (std::string& out, const juce::var& value);

private:
    struct Element;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int oldIndex, int newIndex) override;
    void valueTreeRedirected (juce::ValueTree&) override;

    /** Makes the pieces of a document that has none yet. */
    void timerCallback() override;

    /** The element kept for that node, or nullptr when it lies inside a
        piece kept whole (which is then marked to be made again) or is not
        kept at all. */
    Element* find (const juce::ValueTree& node);

    /** Appends the element's text; `parentBlock` is its parent's block as
        last made, where a child kept in it finds its piece. */
    void write (Element& element, const juce::ValueTree& node, int indent, const std::string* parentBlock);
    void build (Element& element, int indent);

    juce::ValueTree& document;
    std::unique_ptr<Element> root;
    std::string text;
    size_t lastSize = 0;
    std::vector<int> indexHints;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DocumentText)
};
