#include "toolkit/OutlineComponent.h"

#include "toolkit/Colors.h"

OutlineComponent::OutlineComponent (int marginToUse)
    : margin (marginToUse)
{
}

OutlineComponent::~OutlineComponent() = default;

void OutlineComponent::setContent (juce::Component* newChild)
{
    // Handed the child it already owns: keep it (resetting would delete it).
    if (newChild != child.get())
        child.reset (newChild);

    if (child == nullptr)
        return;

    addAndMakeVisible (*child);
    child->setTopLeftPosition (margin, margin);

    // A child already at (margin, margin) reports no move: size up here too.
    fitAroundChild();
}

void OutlineComponent::paint (juce::Graphics& g)
{
    g.setColour (Colors::Greyscale::darker.withAlpha ((juce::uint8) 0xbf));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), (float) margin);
}

void OutlineComponent::resized()
{
    if (child != nullptr)
        child->setBounds (getLocalBounds().reduced (margin));
}

void OutlineComponent::childBoundsChanged (juce::Component*)
{
    fitAroundChild();
}

void OutlineComponent::fitAroundChild()
{
    if (child != nullptr)
        setSize (child->getWidth() + 2 * margin, child->getHeight() + 2 * margin);
}
