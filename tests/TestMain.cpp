// Test runner: one GUI-capable JUCE environment for the whole process, and a
// fresh temporary HOME for every single test so that no test ever touches the
// real user's folders or sees another test's files.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "AppDriver.h"
#include "TestSupport.h"

namespace
{
class FreshHomeListener final : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart (const ::testing::TestInfo&) override
    {
        home = std::make_unique<kintra::test::TemporaryHome>();
    }

    void OnTestEnd (const ::testing::TestInfo&) override
    {
        home.reset();
    }

private:
    std::unique_ptr<kintra::test::TemporaryHome> home;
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

    ::testing::UnitTest::GetInstance()->listeners().Append (new FreshHomeListener());
    return RUN_ALL_TESTS();
}
