#include "app/MainContentComponent.h"

MainContentComponent::MainContentComponent()
{
    // Three quarters of the main display's user area.
    auto area = juce::Rectangle<int> (0, 0, 1280, 800);

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        area = display->userArea;

    setSize (area.getWidth() * 3 / 4, area.getHeight() * 3 / 4);

    // The cursor reset of a real start arms the write; until the editing views
    // exist, arm it here so the document and preferences go out a second later.
    if (! dataManager.isTimerRunning())
        dataManager.startTimer (1000);
}

MainContentComponent::~MainContentComponent() = default;

void MainContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff16222d));
}
