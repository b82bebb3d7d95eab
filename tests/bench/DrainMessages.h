// What the benchmarks of the views run between two measured rounds.
#pragma once

#include <juce_events/juce_events.h>

namespace kintra::bench
{
/** Lets the message loop handle everything queued so far, without waiting
    for anything more: the time it takes is the queued work's own. */
inline void drainMessages()
{
    bool done = false;
    juce::MessageManager::callAsync ([&done] { done = true; });

    while (! done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
}
} // namespace kintra::bench
