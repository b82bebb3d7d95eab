#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** One slice's row in the STAGE panel: a check box and the slice's name.
    A click flips the shown state and reports it; the owning panel talks to
    the controller. */
class SliceBrowserComponent : public juce::Component
{
public:
    SliceBrowserComponent (juce::int64 sliceUniqueId, bool isEnabled);
    ~SliceBrowserComponent() override;

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Called after every click with the new shown state. */
    std::function<void (bool)> onToggle;

    /** The slice is shown (not a ghost). */
    bool enabled { true };
    juce::int64 uniqueId { 0 };

    static constexpr int rowHeight = 20;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliceBrowserComponent)
};
