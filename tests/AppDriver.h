#pragma once

// Drives the real Kintra binary and its window under the test's X display:
// xdotool to find and click, ImageMagick's import for screenshots, and a
// WM_DELETE_WINDOW message for the close button (there is no window manager
// under Xvfb to send it for us).

#include <juce_graphics/juce_graphics.h>

#include <functional>

namespace kintra::test
{
/** Runs a command and returns its standard output, or an empty string. */
juce::String runCommand (const juce::StringArray& args, int timeoutMs = 10000);

/** Sleeps in short steps until the condition holds or the time is up; for
    waiting on another process (the test's own message loop is left alone). */
bool waitFor (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Window ids whose title matches the regular expression exactly. */
juce::StringArray findWindows (const juce::String& titleRegex);

/** The window's position and size on screen. */
juce::Rectangle<int> geometryOf (const juce::String& windowId);

/** Visible windows of the given size (the message dialogs and the host
    chooser, 800 x 450, have no title to search by). */
juce::StringArray windowsOfSize (int width, int height);

/** Creates the window-manager atoms on the display. The framework only looks
    them up (it never creates them) when it starts, and without a window
    manager nobody else has: without them the app never hears a close
    request, and in a test process a window property naming a missing atom
    ends the process. The test runner calls this once at start, before any
    window or app is opened. */
void prepareDisplay();

/** The framework ignores X errors only in a standalone application; in this
    test process Xlib's default handler would end the process on the first
    one, and without a window manager the framework's window setup raises
    some (properties for atoms nobody created). Ignore them as the app does;
    the test runner calls this once at start. */
void ignoreXErrors();

/** Asks the window to close, as the title bar's close button does. */
bool sendCloseRequest (const juce::String& windowId);

/** Saves a screenshot of the whole screen into the tests' artefact folder. */
juce::File saveScreenshot (const juce::String& name);

/** The folder (in the build tree) where screenshots are kept for a look. */
juce::File artefactFolder();
} // namespace kintra::test
