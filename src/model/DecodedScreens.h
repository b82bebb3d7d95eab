#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "model/Screen.h"

#include <vector>

/** The screens of the document, decoded once and kept until the document
    changes under its "screens" node.

    Decoding is the costly part of every view update at LED-wall scale (every
    coordinate is text after a document was read). The cache follows the
    document through a listener: hiding and showing only re-reads the
    "enabled" flags, any other change under the screens decodes them anew,
    and a document replaced as a whole (or a screens node that is not the one
    decoded) is decoded from scratch. */
class DecodedScreens : private juce::ValueTree::Listener
{
public:
    /** Watches the document for as long as it lives; the tree must outlive it. */
    explicit DecodedScreens (juce::ValueTree& documentToWatch);
    ~DecodedScreens() override;

    /** Every child of the node as Screen::fromValueTree reads it, in order. */
    const juce::Array<Screen>& of (const juce::ValueTree& screensNode);

private:
    bool isUnderScreens (juce::ValueTree tree) const;
    void forget() noexcept { decoded = false; }

    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override;
    void valueTreeRedirected (juce::ValueTree&) override { forget(); }

    void readFlag (const juce::ValueTree& changed);

    juce::ValueTree& document;
    juce::ValueTree node;
    juce::Array<Screen> screens;
    bool decoded = false;

    /** The screen and slice nodes whose "enabled" changed since the last
        call, while they are few; past that every flag is read again. */
    std::vector<juce::ValueTree> flagsChanged;
    bool allFlagsChanged = false;
    static constexpr size_t maxFlagsToFollow = 16;

    JUCE_DECLARE_NON_COPYABLE (DecodedScreens)
};
