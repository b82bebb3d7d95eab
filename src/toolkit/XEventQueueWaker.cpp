// The framework's X layer (its display, symbols and lock) is visible only
// with its X headers, which this file alone includes.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "toolkit/XEventQueueWaker.h"

XEventQueueWaker::XEventQueueWaker()
{
   #if JUCE_LINUX
    startTimer (100);
   #endif
}

XEventQueueWaker::~XEventQueueWaker()
{
    stopTimer();
}

void XEventQueueWaker::timerCallback()
{
   #if JUCE_LINUX
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;

    if (display == nullptr || juce::ComponentPeer::getNumPeers() == 0)
        return;

    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock xLock;

    // Only what the library has queued already: data still unread on the
    // connection wakes the loop by itself.
    if (x.xEventsQueued (display, QueuedAlready) == 0)
        return;

    static const auto wakeAtom = x.xInternAtom (display, "KINTRA_WAKE", False);

    XEvent wake {};
    wake.xclient.type = ClientMessage;
    wake.xclient.window = (::Window) juce::ComponentPeer::getPeer (0)->getNativeHandle();
    wake.xclient.message_type = wakeAtom;
    wake.xclient.format = 32;

    // Sent to a window of ours, the server hands it back to us: the
    // connection turns readable, and the framework reads the queue, which it
    // drains whole. A client message of a type it does not know is ignored.
    x.xSendEvent (display, wake.xclient.window, False, NoEventMask, &wake);
    x.xFlush (display);
   #endif
}
