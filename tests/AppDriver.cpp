/*
 * Helpers that drive another process's windows on the test's X display, partly by running
 * command-line tools and reading their output, partly through Xlib directly. Window lookups return
 * xdotool's decimal window ids, which geometryOf and sendCloseRequest take back as strings.
 * prepareDisplay and ignoreXErrors change process-wide X state.
 */
#include "AppDriver.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>

namespace kintra::test
{
juce::String runCommand (const juce::StringArray& args, int timeoutMs)
{
    juce::ChildProcess process;

    // A command that cannot start yields an empty string, so callers see no windows or a zero
    // geometry instead of an error.
    if (! process.start (args, juce::ChildProcess::wantStdOut))
        return {};

    auto output = process.readAllProcessOutput();
    // Runs only after all output has been read, so the timeout bounds just the wait for the exit.
    process.waitForProcessToFinish (timeoutMs);
    return output;
}

bool waitFor (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    // The condition is tested before the deadline, so it runs at least once even with a timeout of
    // 0; after that it is polled every 20 ms.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::Thread::sleep (20);
    }
    return true;
}

juce::StringArray findWindows (const juce::String& titleRegex)
{
    juce::StringArray ids;
    ids.addLines (runCommand ({ "xdotool", "search", "--onlyvisible", "--name", titleRegex }));
    // Drops the empty line that the output's final newline leaves.
    ids.removeEmptyStrings();
    return ids;
}

juce::Rectangle<int> geometryOf (const juce::String& windowId)
{
    juce::StringPairArray values;
    // Each "KEY=value" line becomes one pair; a key that is absent reads as 0 below.
    for (const auto& line : juce::StringArray::fromLines (runCommand ({ "xdotool", "getwindowgeometry", "--shell", windowId })))
        values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));

    return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(), values["HEIGHT"].getIntValue() };
}

juce::StringArray windowsOfSize (int width, int height)
{
    juce::StringArray found;
    // Lists every visible window, then starts one geometry query per window.
    for (const auto& id : findWindows (".*"))
        if (const auto area = geometryOf (id); area.getWidth() == width && area.getHeight() == height)
            found.add (id);
    return found;
}

void prepareDisplay()
{
    // The connection stays open on purpose: an X server with no clients left
    // resets itself and forgets every atom created so far.
    static Display* keeper = XOpenDisplay (nullptr);

    if (keeper != nullptr)
    {
        // Passing False as only_if_exists makes the server create each atom that is missing.
        for (const auto* name : { "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_TAKE_FOCUS", "_NET_WM_PING",
                                  "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE",
                                  "_NET_WM_STATE_HIDDEN" })
            XInternAtom (keeper, name, False);

        // Waits until the server has processed every request, so the atoms exist when the call
        // returns.
        XSync (keeper, False);
    }
}

void ignoreXErrors()
{
    // Replaces the handler for every connection in the process; Xlib ignores the returned value.
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}

bool sendCloseRequest (const juce::String& windowId)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XEvent event {};
    event.xclient.type = ClientMessage;
    // The id arrives as decimal text from xdotool.
    event.xclient.window = static_cast<Window> (windowId.getLargeIntValue());
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    // Format 32 makes data.l hold the protocol atom and a timestamp, the layout of WM_PROTOCOLS
    // messages.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long> (XInternAtom (display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;

    // With no event mask, the event goes to the client that created the window. true only means
    // Xlib accepted the request, not that the app acted on it.
    const auto sent = XSendEvent (display, event.xclient.window, False, NoEventMask, &event) != 0;
    XFlush (display);
    XCloseDisplay (display);
    return sent;
}

juce::File artefactFolder()
{
    // The folder is named at compile time; createDirectory leaves an existing folder as it is.
    auto folder = juce::File (KINTRA_ARTEFACT_DIR);
    folder.createDirectory();
    return folder;
}

juce::File saveScreenshot (const juce::String& name)
{
    auto file = artefactFolder().getChildFile (name + ".png");
    // Captures the root window, that is the whole screen; nothing checks that the file was
    // written.
    runCommand ({ "import", "-window", "root", file.getFullPathName() });
    return file;
}
} // namespace kintra::test
