#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps window-system events from waiting unseen on Linux.

    The framework's loop sleeps in poll() on the X connection and reads
    events only when it is readable. When the X library itself reads events
    off the connection (a repaint after a long piece of work waits for the
    server's reply and queues whatever came before it), they sit in its queue
    while the connection looks idle: a close request sent during a long
    import stayed unanswered until the next mouse movement, for ever on a
    display nobody touches. Several times a second this looks at that queue
    and, when something waits in it, sends one of our windows an empty
    message, which wakes the loop to read the whole queue.

    Nothing to do elsewhere: there the class does nothing. Message thread only. */
class XEventQueueWaker : private juce::Timer
{
public:
    XEventQueueWaker();
    ~XEventQueueWaker() override;

private:
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XEventQueueWaker)
};
