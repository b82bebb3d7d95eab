// The document store tells the user through the dialog manager when a write
// fails. The fuzz targets build no GUI (and run no message loop that would
// show one): a manager that shows nothing stands in for it.
#include "toolkit/DialogManager.h"

DialogManager* DialogManager::getInstance()
{
    static DialogManager manager;
    return &manager;
}

int DialogManager::show (juce::String, juce::String, juce::StringArray)
{
    return -1;
}

void DialogManager::showLater (juce::String, juce::String)
{
}
