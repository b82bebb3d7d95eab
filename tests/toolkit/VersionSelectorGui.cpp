// The host chooser on a real X display, answered with real clicks.
#include <gtest/gtest.h>

#include "ModalDriver.h"
#include "TestSupport.h"
#include "toolkit/DialogManager.h"
#include "toolkit/VersionSelectorComponent.h"

using namespace kintra::test;

namespace
{
// Each test skips without an X display; the driver lives as long as the fixture, so its give-up
// timer ends any dialog that a lost click would leave open.
struct VersionSelectorGui : public ::testing::Test
{
    ModalDriver driver;

    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs an X display";
    }

    // Clears any responder a test installed, so the next test's ask opens the real dialog again.
    void TearDown() override { VersionSelectorComponent::setTestResponder (nullptr); }

    /** Asks the user, who clicks the given picture once the chooser is up. */
    int askAndClick (bool withMaverick, int picture, const juce::String& screenshot = {})
    {
        // The step runs half a second later inside ask's modal loop, when the chooser should be
        // the modal component; it saves a screenshot if one is named, then clicks the chosen
        // picture's centre.
        ModalDriver::after (500, [this, picture, screenshot] {
            auto* chooser = ModalDriver::modal<VersionSelectorComponent>();
            ASSERT_NE (chooser, nullptr);
            if (screenshot.isNotEmpty())
                saveScreenshot (screenshot);
            driver.click (*chooser->imageButtons[picture]);
        });
        // Blocks in the modal loop until the click ends it with the picture's index, or until the
        // driver's timer ends the modal state.
        return VersionSelectorComponent::ask (withMaverick);
    }

    static float brightnessAt (juce::Component& c, juce::Point<int> p)
    {
        // Renders a fresh snapshot of the component with its children at scale 1 and reads one
        // local pixel's perceived brightness, so the veils can be compared as numbers.
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f).getPixelAt (p.x, p.y).getPerceivedBrightness();
    }
};
} // namespace

TEST_F (VersionSelectorGui, IsATitledDialogWithARowOfPictures)
{
    for (const auto withMaverick : { false, true })
    {
        VersionSelectorComponent chooser (withMaverick);
        // Two pictures normally, a third with maverick.
        const auto n = withMaverick ? 3 : 2;

        EXPECT_EQ (chooser.getTitleLabel().getText(), "Choose your flavor...");
        EXPECT_TRUE (chooser.getMessageLabel().getText().isEmpty());
        EXPECT_TRUE (chooser.getButtons().isEmpty());
        ASSERT_EQ (chooser.imageButtons.size(), n);
        EXPECT_EQ (chooser.getWidth(), 800);
        EXPECT_EQ (chooser.getHeight(), 450);

        // The row (25, 150, 750, 100), items with a margin of 3, grown evenly to
        // fill it; their minimum height of 100 overflows the margins, and the
        // line, centred, keeps them on the row.
        const auto width = chooser.imageButtons[0]->getWidth();
        // 28 is the row's x of 25 plus the margin of 3.
        EXPECT_EQ (chooser.imageButtons[0]->getX(), 28);
        // Growing evenly gives each picture at least the row width divided by one more than the
        // count: 250 for two pictures, 187 for three.
        EXPECT_GE (width, 750 / (n + 1));
        for (auto* button : chooser.imageButtons)
        {
            EXPECT_TRUE (button->isVisible());
            EXPECT_EQ (button->getParentComponent(), &chooser);
            EXPECT_EQ (button->getY(), 150);
            EXPECT_EQ (button->getHeight(), 100);
            EXPECT_NEAR (button->getWidth(), width, 1);
        }
        // The last picture ends at the row's right edge, 775, less the margin of 3, give or take
        // rounding.
        EXPECT_NEAR (chooser.imageButtons[n - 1]->getRight(), 772, 1);
    }
}

TEST_F (VersionSelectorGui, PicturesAreTheEmbeddedImages)
{
    VersionSelectorComponent chooser (true);
    // Expected sizes by index, compared with the bottom-right corner because an image's bounds
    // start at the origin.
    const juce::Point<int> sizes[] = { { 512, 512 }, { 512, 512 }, { 256, 256 } };

    for (int i = 0; i < 3; ++i)
    {
        const auto image = chooser.imageButtons[i]->getNormalImage();
        EXPECT_EQ (image.getBounds().getBottomRight(), sizes[i]) << i;
        EXPECT_TRUE (image.hasAlphaChannel()) << i;
    }
}

TEST_F (VersionSelectorGui, ClickingAPictureEndsWithItsNumber)
{
    // Four rounds, with and without the third picture, each expected to return the clicked index;
    // two of them also save screenshots named after the layout.
    EXPECT_EQ (askAndClick (false, 0, "host-chooser"), 0);
    EXPECT_EQ (askAndClick (false, 1), 1);
    EXPECT_EQ (askAndClick (true, 2, "host-chooser-maverick"), 2);
    EXPECT_EQ (askAndClick (true, 1), 1);
    EXPECT_TRUE (ModalDriver::onDesktop<VersionSelectorComponent>().isEmpty()) << "destroyed after each answer";
}

TEST_F (VersionSelectorGui, ChooserHasTheManagersColours)
{
    VersionSelectorComponent chooser (false);
    // Applies the manager's colours directly, without showing the dialog, then checks the title's
    // text colour and the background pixel at (5, 5).
    DialogManager::getInstance()->applyColours (chooser);
    EXPECT_EQ (chooser.getTitleLabel().findColour (juce::Label::textColourId), juce::Colour (0xffffad40));
    EXPECT_EQ (chooser.createComponentSnapshot (chooser.getLocalBounds()).getPixelAt (5, 5), juce::Colour (0xff065380));
}

TEST_F (VersionSelectorGui, PictureShowsAWhiteVeilUnderThePointerAndABlackOneWhilePressed)
{
    float normal = 0, over = 0, pressed = 0;

    // Three nested steps, half a second apart inside one modal loop: read the tile at rest and
    // move over the picture, read it under the pointer and press, then read it while held and
    // release.
    ModalDriver::after (400, [&] {
        auto* chooser = ModalDriver::modal<VersionSelectorComponent>();
        ASSERT_NE (chooser, nullptr);
        auto& picture = *chooser->imageButtons[1];
        // A point on the dark tile of the picture, away from the figure.
        const auto tile = juce::Point<int> (picture.getWidth() / 2 - 35, picture.getHeight() / 2 - 40);
        normal = brightnessAt (picture, tile);
        driver.moveTo (picture);

        ModalDriver::after (500, [&, tile] {
            auto& button = *ModalDriver::modal<VersionSelectorComponent>()->imageButtons[1];
            // isOver() guards the reading: if the move hasn't arrived yet, -1 is stored and the
            // brightness checks below fail.
            over = button.isOver() ? brightnessAt (button, tile) : -1.0f;
            driver.pressAt (button.getScreenBounds().getCentre());

            ModalDriver::after (500, [&, tile] {
                auto& held = *ModalDriver::modal<VersionSelectorComponent>()->imageButtons[1];
                pressed = held.isDown() ? brightnessAt (held, tile) : -1.0f;
                driver.release();
            });
        });
    });

    // Releasing over the same picture ends the loop with index 1; only then are the readings
    // compared: the white veil must brighten by more than 0.02 and the black one darken by more
    // than 0.005, and pressed must have been read at all.
    EXPECT_EQ (VersionSelectorComponent::ask (false), 1) << "releasing over the picture chooses it";
    EXPECT_GT (over, normal + 0.02f);
    EXPECT_GE (pressed, 0.0f);
    EXPECT_LT (pressed, normal - 0.005f);
}

TEST_F (VersionSelectorGui, TestResponderAnswersWithoutAWindow)
{
    juce::Array<bool> asked;
    // The responder stands in for the dialog: it records each request and must find no chooser on
    // the desktop while it answers.
    VersionSelectorComponent::setTestResponder ([&] (bool withMaverick) {
        asked.add (withMaverick);
        EXPECT_TRUE (ModalDriver::onDesktop<VersionSelectorComponent>().isEmpty());
        return withMaverick ? 2 : 0;
    });

    EXPECT_EQ (VersionSelectorComponent::ask (true), 2);
    EXPECT_EQ (VersionSelectorComponent::ask (false), 0);
    // The requests arrive in call order, each with its own flag.
    EXPECT_EQ (asked, juce::Array<bool> ({ true, false }));
}
