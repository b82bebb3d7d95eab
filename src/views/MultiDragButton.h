#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A button that sweeps: while it is held, every button of the same kind the
    pointer enters in its parent flips its toggle state (this one first, at
    the first movement), and on release this button clicks wherever the
    pointer is. Subclasses draw themselves. */
class MultiDragButton : public juce::Button
{
public:
    explicit MultiDragButton (const juce::String& buttonName);
    ~MultiDragButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The button the current sweep flipped last; meaningful only between a
        press and its release. Safe against the button going away meanwhile. */
    juce::Component::SafePointer<MultiDragButton> lastFlipped;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiDragButton)
};
