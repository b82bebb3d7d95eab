#pragma once

// A bare top-level window for driving one widget with real X input events
// (xdotool) under the tests' virtual display. Used only by the tests.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kintra::test
{
//==============================================================================
/** A top-level window at a fixed screen position that takes the keyboard
    focus and records the keys that reach it, the way the main window's
    content consumes every key that nothing else used. */
class HarnessWindow : public juce::Component
{
public:
    HarnessWindow (int width, int height);
    ~HarnessWindow() override;

    /** Puts the window on screen and waits until it has the keyboard focus. */
    bool open();

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    std::function<void()> onResized;
    juce::Array<juce::KeyPress> keysReceived;
    juce::Colour background { 0xff202020 };

    static constexpr int screenX = 40;
    static constexpr int screenY = 40;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarnessWindow)
};

//==============================================================================
// Real input through the X server. Positions are screen pixels; every call
// waits for xdotool and then lets the message loop handle what arrived.
namespace input
{
void moveTo (juce::Point<int> screen);
void press (int button = 1);
void release (int button = 1);
void click (juce::Point<int> screen, int button = 1);
/** Presses at from, moves in the given number of steps to to, releases. */
void drag (juce::Point<int> from, juce::Point<int> to, int steps = 8);
void wheel (int notches);
void key (const juce::String& keys);
void keyDown (const juce::String& keys);
void keyUp (const juce::String& keys);
void type (const juce::String& text);
/** Lets the message loop run so that queued X events reach the components. */
void settle (int ms = 120);
} // namespace input

/** Gives the keyboard focus to a component on screen and waits until it stays. */
bool giveFocusTo (juce::Component& c);

/** The screen point of a local point of a component on screen. */
juce::Point<int> onScreen (const juce::Component& c, juce::Point<int> local);
juce::Point<int> centreOnScreen (const juce::Component& c);

/** Saves a screenshot of the window's area of the screen as an artefact. */
juce::File saveWindowShot (const juce::Component& window, const juce::String& name, int settleMs = 150);
} // namespace kintra::test
