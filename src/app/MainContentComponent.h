#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/DataManager.h"

/** The main window's content. For now it owns the document store, so that a
    start opens the chase document and writes it a second later. */
class MainContentComponent : public juce::Component
{
public:
    MainContentComponent();
    ~MainContentComponent() override;

    void paint (juce::Graphics& g) override;

    DataManager& getDataManager() noexcept { return dataManager; }

private:
    DataManager dataManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
