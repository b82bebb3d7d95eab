/*
 * Shows the shared load-error dialog through DialogManager with a single Ok button.
 */
#include "app/FileHelper.h"

#include "toolkit/DialogManager.h"

void FileHelper::throwLoadError()
{
    DialogManager::getInstance()->show ("Oh no! Load error...",
                                        juce::String ("I couldn't read that file. Are you sure it's a valid ")
                                            + "Kintra" + " document?",
                                        { "Ok" });
}
