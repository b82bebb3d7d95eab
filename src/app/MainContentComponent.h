#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/ChaseController.h"

/** The main window's content. For now it owns the chase controller, so that a
    start opens the chase document and writes it a second later. */
class MainContentComponent : public juce::Component
{
public:
    MainContentComponent();
    ~MainContentComponent() override;

    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<ChaseController> controller { std::make_unique<ChaseController>() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
