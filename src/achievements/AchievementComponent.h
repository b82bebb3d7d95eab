#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

//==============================================================================
/** The pop-up that announces an unlocked achievement.

    It slides in from the left edge of the active window and stays for ten
    seconds; then it fades out and deletes itself two seconds later, or at once
    when clicked. Nobody owns it: once placed it looks after itself.
*/
class AchievementComponent : public juce::Component,
                             public juce::Timer
{
public:
    AchievementComponent (const juce::String& titleText, const juce::String& descriptionText);
    ~AchievementComponent() override;

    /** Makes a pop-up and puts it on top of the framework's active top-level
        window. Returns false, leaving nothing behind, when there is no active
        top-level window. */
    static bool showInActiveWindow (const juce::String& titleText, const juce::String& descriptionText);

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    /** The trophy; made when the pop-up is placed. */
    std::unique_ptr<juce::Component> icon;
    juce::String title;
    juce::String description;
    /** Wall-clock time when the slide-in started; 0 before. */
    juce::int64 shownAtMs { 0 };
    bool fading { false };

    static constexpr int width = 600;
    static constexpr int height = 120;
    /** Where it rests: 20 px lie outside the window, so its left corners do not show. */
    static constexpr int restingX = -20;
    static constexpr int topY = 400;

private:
    void placeIn (juce::Component& window);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AchievementComponent)
};
