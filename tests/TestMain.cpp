// Test runner: one GUI-capable JUCE environment for the whole process, and a
// fresh temporary HOME for every single test so that no test ever touches the
// real user's folders or sees another test's files.
//
// Every test also ends clean for the one after it, whatever it left behind:
// dialogs still open are closed, callbacks it queued run (a dialog they ask
// for is answered without a window and noted), and the environment and the
// working folder go back to what they were when the test started.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "AppDriver.h"
#include "TestSupport.h"
#include "toolkit/DialogManager.h"
#include "toolkit/VersionSelectorComponent.h"

#include <iostream>
#include <map>
#include <memory>
#include <string>

extern char** environ;

namespace
{
using Environment = std::map<std::string, std::string>;

Environment currentEnvironment()
{
    Environment vars;

    for (auto** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    {
        const std::string text (*entry);
        const auto equals = text.find ('=');

        if (equals != std::string::npos)
            vars[text.substr (0, equals)] = text.substr (equals + 1);
    }

    return vars;
}

/** Makes the environment equal to the one given, noting what had to change. */
void restoreEnvironment (const Environment& wanted, const std::string& testName)
{
    for (const auto& [name, value] : currentEnvironment())
        if (wanted.find (name) == wanted.end())
        {
            std::cerr << "note: " << testName << " left " << name << " set; unset again\n";
            ::unsetenv (name.c_str());
        }

    const auto now = currentEnvironment();

    for (const auto& [name, value] : wanted)
        if (auto found = now.find (name); found == now.end() || found->second != value)
        {
            std::cerr << "note: " << testName << " changed " << name << "; restored\n";
            ::setenv (name.c_str(), value.c_str(), 1);
        }
}

class CleanTestListener final : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart (const ::testing::TestInfo&) override
    {
        home = std::make_unique<kintra::test::TemporaryHome>();
        environment = currentEnvironment();
        workingFolder = juce::File::getCurrentWorkingDirectory();
        windows = juce::Desktop::getInstance().getNumComponents();
    }

    void OnTestEnd (const ::testing::TestInfo& info) override
    {
        const auto name = std::string (info.test_suite_name()) + "." + info.name();

        // Steps the test scheduled for later must not run inside the next one.
        ++kintra::test::finishedTests();

        for (int i = 0; i < 10 && juce::Component::getCurrentlyModalComponent() != nullptr; ++i)
        {
            std::cerr << "note: " << name << " left a modal component open; closed\n";
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            kintra::test::pumpFor (50);
        }

        // A dialog that comes only now was asked for by the test that just
        // ended; a real one would wait for a click that never comes.
        DialogManager::getInstance()->setTestResponder ([name] (const juce::String& title, const juce::String& message,
                                                                const juce::StringArray&)
        {
            std::cerr << "note: a dialog queued by " << name << " came after its end: " << title << " "
                      << message.replaceCharacter ('\n', ' ') << "\n";
            return 0;
        });
        VersionSelectorComponent::setTestResponder ([name] (bool)
        {
            std::cerr << "note: a host chooser queued by " << name << " came after its end\n";
            return -1;
        });

        kintra::test::runQueuedMessages (3);

        DialogManager::getInstance()->setTestResponder (nullptr);
        VersionSelectorComponent::setTestResponder (nullptr);

        if (juce::Desktop::getInstance().getNumComponents() > windows)
            std::cerr << "note: " << name << " left a window on the desktop\n";

        restoreEnvironment (environment, name);

        // The framework's file choosers move the process into the folder they
        // start in, often inside the home that is about to go.
        if (const auto now = juce::File::getCurrentWorkingDirectory(); now != workingFolder)
        {
            std::cerr << "note: " << name << " left the working folder at "
                      << (now == juce::File() ? juce::String ("a folder since removed") : now.getFullPathName())
                      << "; restored\n";
            workingFolder.setAsCurrentWorkingDirectory();
        }

        home.reset();
    }

private:
    std::unique_ptr<kintra::test::TemporaryHome> home;
    Environment environment;
    juce::File workingFolder;
    int windows = 0;
};
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Even the JUCE initialisation must not see the real HOME.
    kintra::test::TemporaryHome processHome;
    juce::ScopedJuceInitialiser_GUI juce;

    // Windows opened by tests need what a window manager would provide.
    if (kintra::test::hasDisplay())
    {
        kintra::test::ignoreXErrors();
        kintra::test::prepareDisplay();
    }

    ::testing::UnitTest::GetInstance()->listeners().Append (new CleanTestListener());
    return RUN_ALL_TESTS();
}
