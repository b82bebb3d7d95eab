#pragma once

/** Notices about document files that the menus share. */
class FileHelper
{
public:
    FileHelper() = delete;

    /** Tells the user that a file chosen for loading is not a chase document.
        Returns when the dialog is closed; changes nothing. */
    static void throwLoadError();
};
