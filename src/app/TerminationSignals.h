#pragma once

#include <functional>

/** Turns the signals that ask a process to end in an orderly way (SIGTERM,
    as sent at logout or by `kill`, SIGHUP, when the terminal that started it
    closes, and SIGINT, Ctrl+C in that terminal) into a call on the message
    thread, so that the application quits as if its window had been closed
    and writes what is still unsaved. Without this the process would end at
    once, or (SIGINT) quit without asking. One object at a time. */
class TerminationSignals
{
public:
    explicit TerminationSignals (std::function<void()> onRequest);
    ~TerminationSignals();

private:
    std::function<void()> callback;
    int pipeEnds[2] { -1, -1 };

    TerminationSignals (const TerminationSignals&) = delete;
    TerminationSignals& operator= (const TerminationSignals&) = delete;
};
