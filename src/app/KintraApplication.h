#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "app/TerminationSignals.h"
#include "app/UserInstanceLock.h"
#include "toolkit/XEventQueueWaker.h"

/** The application object: one window, one instance. */
class KintraApplication : public juce::JUCEApplication
{
public:
    KintraApplication() = default;
    ~KintraApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override;
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;
    void systemRequestedQuit() override;

    //==============================================================================
    class MainWindow : public juce::DocumentWindow
    {
    public:
        explicit MainWindow (const juce::String& name);

        /** Asks the application to quit, as the system does. */
        void closeButtonPressed() override;

        /** Whether the application may end now: the chase is written first,
            and when that fails the user chooses (MainContentComponent::mayClose). */
        bool mayClose();

        /** The window hands the keyboard focus straight back to its content,
            which has to hold it for the keys to work. On Linux the framework
            can give the focus to the window itself after its first input
            event, and the window's own keyPressed would swallow every key. */
        void focusGained (FocusChangeType cause) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    std::unique_ptr<XEventQueueWaker> xEventQueueWaker;
    std::unique_ptr<MainWindow> mainWindow;

    // Taken before the window is built, released after it is gone (and the
    // document written): one instance per user, not per machine.
    std::unique_ptr<UserInstanceLock> instanceLock;
    std::unique_ptr<TerminationSignals> terminationSignals;
};
