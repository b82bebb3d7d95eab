#include "toolkit/WindowMenuBar.h"

void WindowMenuBar::mouseExit (const juce::MouseEvent& e)
{
    // Outside every title, whatever the event says the pointer's position is.
    juce::MenuBarComponent::mouseExit (e.withNewPosition (juce::Point<float> (-1.0f, -1.0f)));
}
