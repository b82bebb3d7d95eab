#include "views/MultiDragButton.h"

MultiDragButton::MultiDragButton (const juce::String& buttonName)
    : juce::Button (buttonName)
{
}

MultiDragButton::~MultiDragButton() = default;

void MultiDragButton::mouseDown (const juce::MouseEvent& e)
{
    lastFlipped = nullptr;
    juce::Button::mouseDown (e);
}

void MultiDragButton::mouseDrag (const juce::MouseEvent& e)
{
    // The framework's own drag handling is left out on purpose: it would take
    // the down state away once the pointer leaves this button, and the
    // release must click this button wherever the sweep ends.
    auto* parent = getParentComponent();

    if (parent == nullptr)
        return;

    const auto position = e.getEventRelativeTo (parent).getPosition();
    auto* under = dynamic_cast<MultiDragButton*> (parent->getComponentAt (position));

    if (under == nullptr || under == lastFlipped.getComponent())
        return;

    under->setToggleState (! under->getToggleState(), juce::dontSendNotification);
    lastFlipped = under;
}

void MultiDragButton::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);
}
