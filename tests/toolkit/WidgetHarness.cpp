/*
 * Implements the harness window and the real-input helpers. open puts the window on the desktop,
 * pumps the message loop until it is showing with a peer, then asks for the keyboard focus until
 * it holds. Every input call runs xdotool, which acts through the X server, and then pumps the
 * loop so that the resulting events reach the components. keyPressed consumes and records every
 * key, and saveWindowShot crops the window's screen area out of a capture of the root window.
 */
#include "toolkit/WidgetHarness.h"

#include "AppDriver.h"
#include "TestSupport.h"

namespace kintra::test
{
//==============================================================================
HarnessWindow::HarnessWindow (int width, int height)
{
    setWantsKeyboardFocus (true);
    // The screen position is fixed, so tests can work out screen coordinates from screenX and
    // screenY.
    setBounds (screenX, screenY, width, height);
}

HarnessWindow::~HarnessWindow()
{
    // Only a window that open() put on the desktop has a peer to remove.
    if (isOnDesktop())
        removeFromDesktop();
}

bool HarnessWindow::open()
{
    // Without a display the window stays off the desktop and the caller learns that it couldn't
    // open.
    if (! hasDisplay())
        return false;

    addToDesktop (0);
    setVisible (true);
    toFront (true);

    // Fails if the window never becomes showing with a native peer.
    if (! pumpUntil ([this] { return isShowing() && getPeer() != nullptr; }))
        return false;

    // There is no window manager on the virtual display: ask for the focus
    // until the server has handed it over.
    return giveFocusTo (*this);
}

// Succeeds only when the focus holds across two 150 ms pumps in a row, so a late focus event that
// takes it back forces another attempt; after 20 attempts, 3 to 6 seconds, it gives up.
bool giveFocusTo (juce::Component& c)
{
    // The server's focus events arrive a little later and can make the
    // framework hand the focus back to the window; ask until it stays.
    for (int attempt = 0; attempt < 20; ++attempt)
    {
        if (! c.hasKeyboardFocus (false))
            c.grabKeyboardFocus();

        pumpFor (150);

        if (c.hasKeyboardFocus (false))
        {
            pumpFor (150);

            if (c.hasKeyboardFocus (false))
                return true;
        }
    }

    return false;
}

void HarnessWindow::paint (juce::Graphics& g)
{
    g.fillAll (background);
}

void HarnessWindow::resized()
{
    if (onResized)
        onResized();
}

bool HarnessWindow::keyPressed (const juce::KeyPress& key)
{
    // Returning true consumes the key, so every key that reaches the window stops here.
    keysReceived.add (key);
    return true;
}

//==============================================================================
namespace input
{
namespace
{
void xdotool (juce::StringArray args)
{
    args.insert (0, "xdotool");
    runCommand (args);
}

juce::String coordinate (int v)
{
    return juce::String (v);
}
} // namespace

void settle (int ms)
{
    pumpFor (ms);
}

void moveTo (juce::Point<int> screen)
{
    // xdotool's --sync waits for the pointer to move, which it never does
    // when it is already there.
    const auto now = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();

    if (now == screen)
    {
        settle (40);
        return;
    }

    xdotool ({ "mousemove", "--sync", coordinate (screen.x), coordinate (screen.y) });
    settle (40);
}

void press (int button)
{
    xdotool ({ "mousedown", juce::String (button) });
    settle (40);
}

void release (int button)
{
    xdotool ({ "mouseup", juce::String (button) });
    settle (60);
}

void click (juce::Point<int> screen, int button)
{
    // Move, press and release each wait for xdotool and then settle, so the component sees the
    // pointer arrive before the button goes down.
    moveTo (screen);
    press (button);
    release (button);
}

void drag (juce::Point<int> from, juce::Point<int> to, int steps)
{
    moveTo (from);
    press();

    // Each step interpolates with integer division: from (0, 0) to (10, 0) in 8 steps visits x =
    // 1, 2, 3, 5, 6, 7, 8, 10, ending exactly on to.
    for (int i = 1; i <= steps; ++i)
        moveTo (from + (to - from) * i / steps);

    release();
}

void wheel (int notches)
{
    // X buttons 4 and 5 are the wheel's up and down: positive notches scroll up, negative ones
    // down, and zero sends nothing.
    const auto button = notches > 0 ? "4" : "5";

    for (int i = 0; i < std::abs (notches); ++i)
    {
        xdotool ({ "click", button });
        settle (40);
    }

    settle (60);
}

void key (const juce::String& keys)
{
    xdotool ({ "key", keys });
    // Uses the default settle of 120 ms, longer than the waits after mouse calls.
    settle();
}

void keyDown (const juce::String& keys)
{
    xdotool ({ "keydown", keys });
    settle();
}

void keyUp (const juce::String& keys)
{
    xdotool ({ "keyup", keys });
    settle();
}

void type (const juce::String& text)
{
    // xdotool pauses 30 ms between characters, and the loop settles once after the whole text.
    xdotool ({ "type", "--delay", "30", text });
    settle();
}
} // namespace input

//==============================================================================
juce::Point<int> onScreen (const juce::Component& c, juce::Point<int> local)
{
    return c.localPointToGlobal (local);
}

juce::Point<int> centreOnScreen (const juce::Component& c)
{
    return onScreen (c, c.getLocalBounds().getCentre());
}

juce::File saveWindowShot (const juce::Component& window, const juce::String& name, int settleMs)
{
    // Pumps first so that pending repaints are on screen before the capture.
    pumpFor (settleMs);
    const auto area = window.getScreenBounds();
    auto file = artefactFolder().getChildFile (name + ".png");
    // ImageMagick's import captures the root window cropped as WIDTHxHEIGHT+X+Y from the window's
    // screen bounds, e.g. 200x100+40+40 for a 200 x 100 harness window; +repage drops the crop
    // offset from the saved PNG.
    runCommand ({ "import", "-window", "root", "-crop",
                  juce::String (area.getWidth()) + "x" + juce::String (area.getHeight())
                      + "+" + juce::String (area.getX()) + "+" + juce::String (area.getY()),
                  "+repage", file.getFullPathName() });
    return file;
}
} // namespace kintra::test
