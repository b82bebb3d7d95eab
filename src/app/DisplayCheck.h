#pragma once

/** Whether the application can reach a display, asked before anything of the
    framework's desktop exists. Building the desktop already runs a theme
    query that writes into the home folder (gsettings creates
    ~/.cache/dconf/user), so without a display the application could not end
    untouched if it only asked the desktop. */
class DisplayCheck
{
public:
    DisplayCheck() = delete;

    /** Opens a connection to the display the environment names, and closes it
        again. Where the framework has another kind of desktop than X, true. */
    static bool displayCanBeOpened();
};
