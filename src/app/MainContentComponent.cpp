#include "app/MainContentComponent.h"

#include "toolkit/Colors.h"

MainContentComponent::MainContentComponent()
{
    // Three quarters of the main display's user area.
    auto area = juce::Rectangle<int> (0, 0, 1280, 800);

    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        area = display->userArea;

    setSize (area.getWidth() * 3 / 4, area.getHeight() * 3 / 4);

    // Imports the host's setup when the document has none yet (the chooser may
    // come up here, before the window shows), then puts the cursor on the
    // first step, which arms the write of the document a second later.
    controller->loadSettings();
}

MainContentComponent::~MainContentComponent() = default;

void MainContentComponent::paint (juce::Graphics& g)
{
    g.fillAll (Colors::Greyscale::darker);
}
