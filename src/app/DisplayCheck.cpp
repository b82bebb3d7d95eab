#include "app/DisplayCheck.h"

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
 #include <X11/Xlib.h>
#endif

bool DisplayCheck::displayCanBeOpened()
{
   #if JUCE_LINUX || JUCE_BSD
    // The framework's windows on Linux are X windows, on the display that
    // DISPLAY names.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return false;

    XCloseDisplay (display);
   #endif

    return true;
}
