// Kept apart from the framework's headers: Xlib's macros (KeyPress, Window)
// clash with the framework's names.

#include "AppDriver.h"

#include <X11/Xlib.h>

namespace kintra::test
{
// Without a window manager these atoms do not exist, and the framework's first
// use of one (the window state, the window type) kills the process with a
// BadAtom error. Must run before the first window is made.
void prepareWindowManagerAtoms()
{
    prepareDisplay();

    // Kept open: a server without clients would reset and forget the atoms.
    static Display* keeper = XOpenDisplay (nullptr);

    if (keeper == nullptr)
        return;

    for (const auto* name : { "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE",
                              "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (keeper, name, False);

    XSync (keeper, False);
}
} // namespace kintra::test
