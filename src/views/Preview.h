#pragma once

#include "model/UpdateableComponent.h"
#include "toolkit/ZoomportComponent.h"
#include "views/SliceButton.h"

#include <memory>
#include <vector>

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
    void childrenChanged() override;
    void childBoundsChanged (juce::Component* child) override;

    /** A sweep ended on the button that started it: writes the toggled-on
        slices as the current step and counts the click's achievements. */
    void buttonClicked (juce::Button* button) override;

    /** A lasso ended in the zoom port; the area is in the source's coordinates. */
    void areaSelected (juce::Component* source, juce::Rectangle<int> area, juce::ModifierKeys mods) override;

    /** Keeps the pointer's exact point for the slices' hit tests that follow. */
    void pointerLookedUp (juce::Component* source, juce::Point<int> point) override;

    void updateStep() override;
    void updateStage() override;
    void updateSlices() override;

    ChaseController* controller = nullptr;
    juce::OwnedArray<SliceButton> sliceButtons;
    bool factoryActive = false;

private:
    class RepaintGate;

    /** Where the slices draw: finds the slices that meet a dirty area
        without visiting every one of them. */
    class SliceIndex;

    /** Holds back every repaint from the buttons while it lives, and
        (unless told otherwise) repaints the preview once at its end: for
        bulk changes one full paint is cheaper than thousands of small dirty
        areas. */
    class BulkChange;

    void deleteButtons();

    /** What the framework's paint of the preview and its children draws, but
        visiting only the slices whose drawn area meets the clip, in the same
        order. */
    void paintSlicesInClip (juce::Graphics& g);

    /** Repaints the areas of the given buttons: each on its own when they
        are few, else the area they share in each part of the preview. */
    void repaintButtons (const std::vector<SliceButton*>& changed);

    /** Above this many changed buttons their areas are merged before repainting. */
    static constexpr int maxSingleRepaints = 100;

    SliceButton::Pointer pointer;
    RepaintGate* gate = nullptr;
    std::unique_ptr<SliceIndex> sliceIndex;
    std::vector<int> visits;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Preview)
};
