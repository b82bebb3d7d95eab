#include "app/TerminationSignals.h"

#include <juce_events/juce_events.h>

#if JUCE_LINUX || JUCE_BSD

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Written by the signal handler, which may do nothing but async-signal-safe calls.
volatile std::sig_atomic_t writeEnd = -1;

void onSignal (int)
{
    if (writeEnd >= 0)
    {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write (writeEnd, &byte, 1);
    }
}

// SIGINT too: the framework's own handler for it (Ctrl+C in the terminal)
// quits at once, past the question asked when the chase cannot be written.
constexpr int handledSignals[] { SIGTERM, SIGHUP, SIGINT };
} // namespace

TerminationSignals::TerminationSignals (std::function<void()> onRequest)
    : callback (std::move (onRequest))
{
    if (::pipe2 (pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;

    writeEnd = pipeEnds[1];

    juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], [this] (int fd)
    {
        char bytes[16];
        while (::read (fd, bytes, sizeof (bytes)) > 0) {}

        if (callback != nullptr)
            callback();
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset (&action.sa_mask);
    action.sa_flags = SA_RESTART;

    for (const auto signalNumber : handledSignals)
        ::sigaction (signalNumber, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (pipeEnds[0] < 0)
        return;

    for (const auto signalNumber : handledSignals)
        std::signal (signalNumber, SIG_DFL);

    writeEnd = -1;
    juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);
    ::close (pipeEnds[0]);
    ::close (pipeEnds[1]);
}

#endif
