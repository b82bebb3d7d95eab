// The "Can't update plugins" question on a real X display, answered with real
// clicks while the installer waits in the dialog's modal loop.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/HostFileSupport.h"
#include "host/PluginInstaller.h"
#include "toolkit/DialogComponent.h"
#include "toolkit/ModalDriver.h"

#include <cstdlib>

using namespace kintra::test;

namespace
{
/** Presses the scripted button of every new message dialog, one per dialog;
    noClick ends the dialog without a click, as the framework does when the
    application quits while it asks. */
class DialogAnswerer : private juce::Timer
{
public:
    static constexpr int noClick = -1;

    DialogAnswerer (ModalDriver& d, juce::Array<int> buttonsToPress)
        : driver (d), script (std::move (buttonsToPress))
    {
        startTimer (100);
    }

    ~DialogAnswerer() override { stopTimer(); }

    struct Seen
    {
        juce::String title, message;
        juce::StringArray buttons;
    };

    juce::Array<Seen> seen;

private:
    void timerCallback() override
    {
        auto* dialog = ModalDriver::modal<DialogComponent>();

        // The next dialog may be built where the last one was: only a deleted
        // one counts as answered.
        if (dialog == nullptr || ! dialog->isShowing() || answered != nullptr || seen.size() >= script.size())
            return;

        Seen entry { dialog->getTitleLabel().getText(), dialog->getMessageLabel().getText(), {} };
        for (auto* button : dialog->getButtons())
            entry.buttons.add (button->getButtonText());
        seen.add (entry);

        if (seen.size() == 1)
            saveScreenshot ("plugin-update-dialog");

        answered = dialog;
        const auto button = script[seen.size() - 1];

        if (button == noClick)
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        else
            driver.click (*dialog->getButtons()[button]);
    }

    ModalDriver& driver;
    juce::Array<int> script;
    juce::Component::SafePointer<DialogComponent> answered;
};
/** The installed plug-ins of host 7 in a folder that refuses the move, as
    they are while the host runs. */
class PluginInstallerGui : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";

        if (! ScopedFolderPermissions::bind())
            GTEST_SKIP() << "folder permissions cannot bind this process";

        environment.unset ("XDG_DATA_HOME");

        for (const auto& name : PluginInstaller::getPluginNames())
            writeFile (effects.getChildFile (name + ".bundle/Contents/PLACEHOLDER.txt"), "old " + name);

        setMode (effects, 0555);
        before = snapshot (effects);
    }

    void TearDown() override { setMode (effects, 0755); }

    ScopedFolderPermissions permissions;
    ScopedEnvironment environment;
    const juce::File effects = documents().getChildFile ("Resolume Arena/Extra Effects");
    std::map<juce::String, juce::String> before;
    ModalDriver driver;
};
} // namespace

TEST_F (PluginInstallerGui, OkAsksAgainAndTheSecondButtonGoesOnWithoutUpdating)
{
    DialogAnswerer answerer (driver, { 0, 1 });
    const auto started = juce::Time::getMillisecondCounter();

    PluginInstaller::installAtStart (true);

    const auto tookMs = juce::Time::getMillisecondCounter() - started;
    setMode (effects, 0755);

    ASSERT_EQ (answerer.seen.size(), 2) << "OK must bring the question back while the move fails";
    EXPECT_LT (tookMs, static_cast<juce::uint32> (ModalDriver::giveUpMs)) << "ended by the test's time limit, not by a click";

    for (const auto& dialog : answerer.seen)
    {
        EXPECT_EQ (dialog.title, "Can't update plugins");
        EXPECT_EQ (dialog.message, "This usually happens when Resolume is running, so please close Resolume and hit OK");
        EXPECT_EQ (dialog.buttons, juce::StringArray ({ "OK", "Continue without updating" }));
    }

    EXPECT_TRUE (ModalDriver::onDesktop<DialogComponent>().isEmpty());
    EXPECT_EQ (snapshot (effects), before) << "gave up: the host's plug-ins stay as they were";
}

TEST_F (PluginInstallerGui, TheQuestionEndedWithoutAClickGivesUpAtOnce)
{
    // Not an "OK": once the app quits, asking again would never end.
    DialogAnswerer answerer (driver, { DialogAnswerer::noClick, 1 });
    PluginInstaller::installAtStart (true);
    setMode (effects, 0755);

    EXPECT_EQ (answerer.seen.size(), 1) << "the question came back";
    EXPECT_EQ (snapshot (effects), before) << "gave up: the host's plug-ins stay as they were";
}
