#pragma once

// A sequence bar on a parent component with a real controller, as the main
// content holds it; shared by the bar's window and layout tests.

#include "model/ChaseController.h"
#include "model/DataIdentifiers.h"
#include "views/Sequencer.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kintra::test
{
/** Writes down the cursor's step at every step notification. */
struct CursorLog : UpdateableComponent
{
    void updateStep() override { steps.add (controller->currentStep); }
    juce::Array<int> steps;
};

/** The controller and the bar, registered; the bar is placed on `parent`
    at the given bounds and refreshed once, as a start does. */
struct BarOnParent
{
    BarOnParent (juce::Component& parent, juce::Rectangle<int> bounds)
    {
        controller.addListener (&bar);
        controller.addListener (&cursor);
        parent.addAndMakeVisible (bar);
        bar.setBounds (bounds);
        bar.updateStep();
    }

    ~BarOnParent()
    {
        controller.listeners.clear();
    }

    StepperButton& step (int index) { return *bar.stepper->buttons[index]; }

    ChaseController controller;
    Sequencer bar;
    CursorLog cursor;
};

/** A step of a sequence as the document file on disk holds it; empty when
    the file, the sequence or the step is missing. */
inline StepSlices stepOnDisk (const juce::File& document, int sequence, int step)
{
    StepSlices ids;
    const auto root = juce::XmlDocument::parse (document);

    if (root == nullptr)
        return ids;

    for (auto* sequences : root->getChildWithTagNameIterator ("sequences"))
        for (auto* s : sequences->getChildWithTagNameIterator ("sequence"))
            if (s->getIntAttribute ("index", -1) == sequence)
                for (auto* steps : s->getChildWithTagNameIterator ("steps"))
                    for (auto* st : steps->getChildWithTagNameIterator ("step"))
                        if (st->getIntAttribute ("index", -1) == step)
                            for (auto* slice : st->getChildIterator())
                                ids.add (slice->getStringAttribute ("uniqueId").getLargeIntValue());

    return ids;
}

/** The name of a sequence as the document file on disk holds it. */
inline juce::String sequenceNameOnDisk (const juce::File& document, int sequence)
{
    if (const auto root = juce::XmlDocument::parse (document))
        for (auto* sequences : root->getChildWithTagNameIterator ("sequences"))
            for (auto* s : sequences->getChildWithTagNameIterator ("sequence"))
                if (s->getIntAttribute ("index", -1) == sequence)
                    return s->getStringAttribute ("name");

    return {};
}
} // namespace kintra::test
