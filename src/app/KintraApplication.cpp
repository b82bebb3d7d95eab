#include "app/KintraApplication.h"

#include "app/DisplayCheck.h"
#include "app/MainContentComponent.h"
#include "model/DataIdentifiers.h"
#include "toolkit/Colors.h"

#include <iostream>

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
   #if JUCE_LINUX || JUCE_BSD
    // The framework's lock here is one for the whole machine: the user
    // instance lock taken in initialise keeps one instance per user instead.
    return true;
   #else
    return false;
   #endif
}

void KintraApplication::initialise (const juce::String&)
{
    // Without a display there is no screen to put the window on (the framework
    // then has no display at all, and sizing the window would crash): say so
    // and end before anything is read or written. The display is asked for
    // before the desktop is built, which already writes into the home folder.
    if (! DisplayCheck::displayCanBeOpened()
        || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        std::cerr << "Kintra needs a display and could not open one (is DISPLAY set, and is its X server running?)."
                  << std::endl;
        setApplicationReturnValue (1);
        quit();
        return;
    }

   #if JUCE_LINUX || JUCE_BSD
    instanceLock = std::make_unique<UserInstanceLock>();

    if (instanceLock->anotherInstanceRuns())
    {
        quit();
        return;
    }

    terminationSignals = std::make_unique<TerminationSignals> ([this] { systemRequestedQuit(); });
   #endif

    // Before the window: a close request must be heard even while the start
    // or a takeover keeps the message thread busy.
    xEventQueueWaker = std::make_unique<XEventQueueWaker>();

    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void KintraApplication::shutdown()
{
    // Deleting the content deletes the document store, which writes what is
    // still unsaved.
    mainWindow.reset();
    terminationSignals.reset();
    instanceLock.reset();
}

void KintraApplication::anotherInstanceStarted (const juce::String&)
{
}

void KintraApplication::systemRequestedQuit()
{
    if (mainWindow != nullptr && ! mainWindow->mayClose())
        return;

    quit();
}

//==============================================================================
KintraApplication::MainWindow::MainWindow (const juce::String& name)
    : DocumentWindow (name, juce::Colours::black, DocumentWindow::allButtons, false)
{
    setUsingNativeTitleBar (true);

    // The content is built before the window reaches the desktop: it may ask
    // the user (host chooser, notices) and take long to import, and a window
    // already on the desktop showed meanwhile as a small black stray at the
    // screen's corner beside the chooser.
    setContentOwned (new MainContentComponent(), true);
    addToDesktop();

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

bool KintraApplication::MainWindow::mayClose()
{
    if (auto* content = dynamic_cast<MainContentComponent*> (getContentComponent()))
        return content->mayClose();

    return true;
}

void KintraApplication::MainWindow::focusGained (FocusChangeType)
{
    if (auto* content = getContentComponent())
        content->grabKeyboardFocus();
}
