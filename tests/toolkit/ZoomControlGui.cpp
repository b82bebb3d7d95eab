// The zoom bar over a zoom port in a real window, clicked and typed into with
// real input events.

#include <gtest/gtest.h>

#include <limits>

#include "TestSupport.h"
#include "toolkit/Colors.h"
#include "toolkit/WidgetHarness.h"
#include "toolkit/ZoomControlComponent.h"
#include "toolkit/ZoomportFixtures.h"

using namespace kintra::test;

namespace
{
class ClickCounter : public juce::Button::Listener
{
public:
    void buttonClicked (juce::Button*) override { ++clicks; }
    int clicks = 0;
};

class ZoomControlGui : public ::testing::Test, protected CanvasInZoomport
{
protected:
    void SetUp() override
    {
        if (! hasDisplay())
            GTEST_SKIP() << "needs a display";

        window.background = Colors::Primary::darkest;
        window.addAndMakeVisible (zoomport);
        showCanvas (window.getLocalBounds());
        window.addKeyListener (&zoomport);

        control = std::make_unique<ZoomControlComponent> (&zoomport);
        window.addAndMakeVisible (*control);
        control->setBounds (50, 50, 150, 50);
        zoomport.resetView (1.0f); // as the main window does once it is built

        ASSERT_TRUE (window.open());
    }

    void TearDown() override
    {
        window.removeKeyListener (&zoomport);
    }

    juce::String shown() const { return control->valueComponent->textField->editor.getText(); }

    /** Types into the field, replacing its text, and commits with Return. */
    void typeIntoField (const juce::String& text)
    {
        input::click (centreOnScreen (*control->valueComponent->textField));
        ASSERT_TRUE (pumpUntil ([this] { return control->valueComponent->textField->editor.hasKeyboardFocus (false); }));

        if (text.isEmpty())
            input::key ("BackSpace");
        else
            input::type (text);

        input::key ("Return");
    }

    juce::Point<float> contentPointAtCentre() const
    {
        return canvas->getLocalPoint (&zoomport, zoomport.getLocalBounds().getCentre().toFloat());
    }

    HarnessWindow window { 800, 500 };
    std::unique_ptr<ZoomControlComponent> control;
};
} // namespace

TEST_F (ZoomControlGui, LayoutOfTheBar)
{
    EXPECT_EQ (control->valueComponent->getBounds(), juce::Rectangle<int> (10, 12, 60, 26));
    EXPECT_EQ (control->fitButton->getBounds(), juce::Rectangle<int> (105, 12, 10, 26));
    EXPECT_EQ (control->panButton->getBounds(), juce::Rectangle<int> (125, 12, 10, 26));
    EXPECT_EQ (control->valueComponent->textField->getBounds(), juce::Rectangle<int> (0, 0, 40, 26));
    EXPECT_EQ (control->valueComponent->magnifierIcon->getBounds(), juce::Rectangle<int> (40, -1, 8, 26));
    EXPECT_FALSE (control->valueComponent->magnifierIcon->isEnabled());
}

TEST_F (ZoomControlGui, ShownPercentFollowsTheZoomPort)
{
    EXPECT_EQ (shown(), "100%");
    saveWindowShot (window, "zoom-controls-at-rest");

    input::moveTo (onScreen (zoomport, { 400, 300 }));
    input::wheel (1); // 1 + 50/256
    EXPECT_EQ (shown(), "119%");
    EXPECT_EQ (shown(), ZoomControlComponent::percentText (zoomport.getScale()));

    input::key ("ctrl+minus");
    EXPECT_EQ (shown(), juce::String ((int) (zoomport.getScale() * 100.0f)) + "%");

    struct Case { float scale; const char* text; };
    for (auto c : { Case { 1.25f, "125%" }, Case { 0.999f, "99%" }, Case { 1000.0f, "100000%" }, Case { 0.004f, "0%" },
                    Case { std::numeric_limits<float>::quiet_NaN(), "0%" },
                    Case { std::numeric_limits<float>::infinity(), "0%" }, Case { 1.0e30f, "2147483647%" } })
        EXPECT_EQ (ZoomControlComponent::percentText (c.scale), juce::String (c.text));
}

TEST_F (ZoomControlGui, TypedPercentZoomsAboutTheCentreAndRefusedOrEmptyInputShowsTheZoomAgain)
{
    struct Case { const char* typed; float scale; const char* shows; int zoomOutSteps = 0; };
    const Case cases[] = {
        { "150", 1.5f, "150%" },
        { "200%", 2.0f, "200%" },
        { "1%50", 1.5f, "150%" },          // the "%" is ignored wherever it is
        { "0", 1.5f, "150%" },             // reads 0: nothing changes
        { "", 1.5f, "150%" },              // cleared field
        { "abc", 1.5f, "150%" },           // letters are not even accepted: reads 0
        { "100001", 1.5f, "150%" },        // above scale 1000: the zoom port refuses
        { "99999999999999999999", 1.5f, "150%" },
        { "999999999999999999999999999999999999999999999", 1.5f, "150%" }, // 45 digits: infinite as a float
        { "150", 1.5f, "150%", 80 },       // far out, where the float determinant is 0
        { "100000", 1000.0f, "100000%" },  // exactly 1000 is accepted
    };

    for (const auto& c : cases)
    {
        const auto centre = contentPointAtCentre();

        for (int i = 0; i < c.zoomOutSteps; ++i)
            zoomport.zoomOnPoint (0.5f, zoomport.pivotForScreenPosition (zoomport.localPointToGlobal (zoomport.getLocalBounds().getCentre().toFloat())));

        if (c.zoomOutSteps > 0)
        {
            EXPECT_GT (zoomport.getScale(), 0.0f);
        }

        typeIntoField (c.typed);

        EXPECT_NEAR (zoomport.getScale(), c.scale, c.scale * 1e-4f) << "typed " << c.typed;
        EXPECT_EQ (shown(), juce::String (c.shows)) << "typed " << c.typed;

        if (c.zoomOutSteps == 0)
        {
            EXPECT_NEAR (contentPointAtCentre().x, centre.x, 0.5f) << "typed " << c.typed;
            EXPECT_NEAR (contentPointAtCentre().y, centre.y, 0.5f) << "typed " << c.typed;
        }
        else
        {
            // A whole content this far out is less than a float's step of one
            // screen pixel: which of its points was under the centre is lost,
            // but the content comes back into view.
            EXPECT_TRUE (zoomport.getLocalBounds().intersects (canvas->getBoundsInParent())) << "typed " << c.typed;
            saveWindowShot (window, "zoom-controls-typed-after-far-out");
        }

        if (juce::String (c.typed) == "150" && c.zoomOutSteps == 0)
            saveWindowShot (window, "zoom-controls-typed-150");
    }
}

// The scale comes back out of float transform arithmetic, a hair off the
// typed value; the field must still show what was typed.
TEST_F (ZoomControlGui, ATypedPercentIsShownAsTyped)
{
    auto& field = *control->valueComponent->textField;
    juce::StringArray wrong;

    for (int percent = 1; percent <= 1000; ++percent)
    {
        field.editor.setText (juce::String (percent), false);
        field.editorChanged();

        if (shown() != juce::String (percent) + "%")
            wrong.add (juce::String (percent) + " shows " + shown());
    }

    EXPECT_TRUE (wrong.isEmpty()) << wrong.size() << " wrong, e.g. " << wrong.joinIntoString (", ").substring (0, 200);
}

TEST_F (ZoomControlGui, FitButtonRefitsTheContent)
{
    zoomport.zoomOnPoint (3.3f, { 200.0f, 100.0f });
    EXPECT_EQ (shown(), "330%");

    input::click (centreOnScreen (*control->fitButton));

    EXPECT_FLOAT_EQ (zoomport.getScale(), 0.75f * 800.0f / 600.0f);
    EXPECT_EQ (shown(), "100%");
    EXPECT_EQ (canvas->getBounds().getCentre(), juce::Point<int> (400, 250));
}

TEST_F (ZoomControlGui, PanButtonAndSpaceBarShareThePanMode)
{
    ClickCounter counter;
    control->panButton->addListener (&counter);
    auto& pan = *control->panButton;

    input::click (centreOnScreen (pan));
    EXPECT_TRUE (pan.getToggleState());
    EXPECT_TRUE (zoomport.isPanning());
    saveWindowShot (window, "zoom-controls-pan-on");

    input::click (centreOnScreen (pan));
    EXPECT_FALSE (zoomport.isPanning());
    EXPECT_EQ (counter.clicks, 2);

    // The space bar switches the button without the button calling back.
    ASSERT_TRUE (giveFocusTo (window));
    input::keyDown ("space");
    EXPECT_TRUE (zoomport.isPanning());
    EXPECT_TRUE (pan.getToggleState());
    EXPECT_EQ (counter.clicks, 2);

    // A click while space is held turns pan mode off; the next key-state
    // change with space still down turns it on again.
    input::click (centreOnScreen (pan));
    EXPECT_FALSE (zoomport.isPanning());
    EXPECT_FALSE (pan.getToggleState());
    ASSERT_TRUE (giveFocusTo (window));
    input::key ("shift");
    EXPECT_TRUE (zoomport.isPanning());
    EXPECT_TRUE (pan.getToggleState());

    input::keyUp ("space");
    EXPECT_FALSE (zoomport.isPanning());
    EXPECT_FALSE (pan.getToggleState());
    EXPECT_EQ (counter.clicks, 3);

    control->panButton->removeListener (&counter);
}
