#pragma once

#include "model/UpdateableComponent.h"
#include "toolkit/ZoomportComponent.h"
#include "views/SliceButton.h"

class ChaseController;

/** The main step editor: every slice of every screen as a SliceButton in its
    place, on a component exactly as large as the composition. Sweeping and
    clicking write the current step; a lasso in the zoom port edits it by its
    modifiers, or with Alt hides and shows slices. */
class Preview : public juce::Component,
                public juce::Button::Listener,
                public UpdateableComponent,
                public ZoomportComponent::MouseActionFollower
{
public:
    explicit Preview (ChaseController* controllerToUse);
    ~Preview() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** A sweep ended on the button that started it: writes the toggled-on
        slices as the current step and counts the click's achievements. */
    void buttonClicked (juce::Button* button) override;

    /** A lasso ended in the zoom port; the area is in the source's coordinates. */
    void areaSelected (juce::Component* source, juce::Rectangle<int> area, juce::ModifierKeys mods) override;

    void updateStep() override;
    void updateStage() override;
    void updateSlices() override;

    ChaseController* controller = nullptr;
    juce::OwnedArray<SliceButton> sliceButtons;
    bool factoryActive = false;

private:
    class RepaintGate;

    /** Holds back every repaint from the buttons while it lives, and
        (unless told otherwise) repaints the preview once at its end: for
        bulk changes one full paint is cheaper than thousands of small dirty
        areas. */
    class BulkChange;

    void deleteButtons();

    /** Above this many changed buttons the whole preview is repainted once. */
    static constexpr int maxSingleRepaints = 100;

    RepaintGate* gate = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preview)
};
