/*
 * Declines every key press, so arrow and page keys never scroll.
 */
#include "toolkit/NoKeyViewport.h"

bool NoKeyViewport::keyPressed (const juce::KeyPress&)
{
    return false;
}
