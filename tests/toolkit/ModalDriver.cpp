/*
 * Replaces Xlib's error handler with one that reports nothing and returns zero.
 */
#include "ModalDriver.h"

#include <X11/Xlib.h>

namespace kintra::test
{
void ignoreXErrors()
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}
} // namespace kintra::test
