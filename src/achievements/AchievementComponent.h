#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The notice that an achievement was unlocked.

    Plain for now: it shows its lines in the active window for a while and then
    deletes itself (or at once when clicked); the styled, animated notice takes
    its place behind the same entry point, showInActiveWindow.
*/
class AchievementComponent : public juce::Component,
                             public juce::Timer
{
public:
    AchievementComponent (const juce::String& titleText, const juce::String& descriptionText);

    /** Makes a pop-up and puts it into the framework's active top-level window,
        which it leaves by itself. Returns false, leaving nothing behind, when
        there is no active top-level window. */
    static bool showInActiveWindow (const juce::String& titleText, const juce::String& descriptionText);

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

private:
    void placeIn (juce::Component& window);

    juce::String title;
    juce::String description;
    juce::int64 shownAtMs = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AchievementComponent)
};
