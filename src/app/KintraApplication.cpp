#include "app/KintraApplication.h"

#include "app/MainContentComponent.h"
#include "model/DataIdentifiers.h"
#include "toolkit/Colors.h"

KintraApplication::~KintraApplication()
{
    mainWindow.reset();
}

const juce::String KintraApplication::getApplicationName()
{
    return "Kintra";
}

const juce::String KintraApplication::getApplicationVersion()
{
    return KintraVersion::current;
}

bool KintraApplication::moreThanOneInstanceAllowed()
{
    return false;
}

void KintraApplication::initialise (const juce::String&)
{
    // Before the window: a close request must be heard even while the start
    // or a takeover keeps the message thread busy.
    xEventQueueWaker = std::make_unique<XEventQueueWaker>();
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void KintraApplication::shutdown()
{
    mainWindow.reset();
}

void KintraApplication::anotherInstanceStarted (const juce::String&)
{
}

void KintraApplication::systemRequestedQuit()
{
    quit();
}

//==============================================================================
KintraApplication::MainWindow::MainWindow (const juce::String& name)
    : DocumentWindow (name, juce::Colours::black, DocumentWindow::allButtons, true)
{
    setUsingNativeTitleBar (true);

    // The content is built while the window is still invisible: it may ask the
    // user (host chooser, notices) before any window of ours shows.
    setContentOwned (new MainContentComponent(), true);

    setBackgroundColour (Colors::Greyscale::darker);

   #if JUCE_MAC
    getLookAndFeel().setUsingNativeAlertWindows (true);
   #endif

    centreWithSize (getWidth(), getHeight());
    setResizable (true, true);
    setVisible (true);
}

void KintraApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

void KintraApplication::MainWindow::focusGained (FocusChangeType)
{
    if (auto* content = getContentComponent())
        content->grabKeyboardFocus();
}
