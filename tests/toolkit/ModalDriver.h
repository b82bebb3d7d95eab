#pragma once

// Drives modal dialogs from inside their own modal loop: the test schedules
// steps on the message thread, and real clicks come from xdotool through the
// X server, started without waiting so that the loop keeps running and
// receives them as a user's clicks.

#include <juce_gui_basics/juce_gui_basics.h>

#include "AppDriver.h"
#include "TestSupport.h"

namespace kintra::test
{
class ModalDriver : private juce::Timer
{
public:
    /** A click that never arrives would leave a test waiting in its modal loop
        for ever: after this long, every modal dialog is ended with this result. */
    static constexpr int giveUpMs = 20000;
    static constexpr int gaveUp = -99;

    ModalDriver()
    {
        startTimer (giveUpMs);
    }

    ~ModalDriver() override
    {
        stopTimer();

        for (auto* process : clickers)
            process->waitForProcessToFinish (5000);
    }

    /** Runs the step on the message thread after the delay (inside whatever
        modal loop runs then), as long as the test that scheduled it runs. */
    static void after (int ms, std::function<void()> step)
    {
        afterDelay (ms, std::move (step));
    }

    /** Presses and releases the left button at the centre of the component, on screen. */
    void click (const juce::Component& component)
    {
        clickAt (component.getScreenBounds().getCentre());
    }

    void moveTo (const juce::Component& component)
    {
        start ({ "xdotool", "mousemove", juce::String (component.getScreenBounds().getCentreX()),
                 juce::String (component.getScreenBounds().getCentreY()) });
    }

    void clickAt (juce::Point<int> screenPoint)
    {
        // No --sync: it waits for ever when the pointer is already there.
        start ({ "xdotool", "mousemove", juce::String (screenPoint.x), juce::String (screenPoint.y), "sleep", "0.05",
                 "mousedown", "1", "sleep", "0.08", "mouseup", "1" });
    }

    /** Turns the mouse wheel down (towards the end of the content) over the component. */
    void wheelDown (const juce::Component& component, int clicks)
    {
        const auto centre = component.getScreenBounds().getCentre();
        start ({ "xdotool", "mousemove", juce::String (centre.x), juce::String (centre.y), "sleep", "0.05",
                 "click", "--repeat", juce::String (clicks), "--delay", "20", "5" });
    }

    /** Pressed but not released: for looking at the pressed state. */
    void pressAt (juce::Point<int> screenPoint)
    {
        start ({ "xdotool", "mousemove", juce::String (screenPoint.x), juce::String (screenPoint.y), "sleep", "0.05",
                 "mousedown", "1" });
    }

    void release()
    {
        start ({ "xdotool", "mouseup", "1" });
    }

    /** Every component on the desktop that is of the given type. */
    template <typename Type>
    static juce::Array<Type*> onDesktop()
    {
        juce::Array<Type*> found;
        auto& desktop = juce::Desktop::getInstance();

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = dynamic_cast<Type*> (desktop.getComponent (i)))
                found.add (c);

        return found;
    }

    template <typename Type>
    static Type* modal()
    {
        return dynamic_cast<Type*> (juce::Component::getCurrentlyModalComponent());
    }

private:
    juce::OwnedArray<juce::ChildProcess> clickers;

    void timerCallback() override
    {
        for (int i = 0; i < 10; ++i)
            if (auto* modal = juce::Component::getCurrentlyModalComponent())
                modal->exitModalState (gaveUp);
    }

    void start (const juce::StringArray& args)
    {
        auto* process = clickers.add (new juce::ChildProcess());
        process->start (args, 0);
    }
};
} // namespace kintra::test
