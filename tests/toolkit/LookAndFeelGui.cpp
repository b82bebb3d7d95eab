// Look-and-feel behaviour that needs a real window: keyboard focus.
#include <gtest/gtest.h>

#include "ModalDriver.h"
#include "TestSupport.h"
#include "toolkit/Colors.h"
#include "toolkit/FlatLookAndFeel.h"
#include "toolkit/IncDecLookAndFeel.h"

using namespace kintra::test;

TEST (LookAndFeelGui, FocusedButtonIsMoreSaturated)
{
    // The window has to go on the desktop before the button can take keyboard focus, so without a
    // display the test is skipped rather than failed.
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    FlatLookAndFeel lookAndFeel;
    juce::Component window;
    // The button has no look-and-feel of its own, so it draws with the one set on its parent
    // window.
    window.setLookAndFeel (&lookAndFeel);
    juce::TextButton button ("Focus me");
    // Without this, grabKeyboardFocus would not give the button focus, and the wait below would
    // time out.
    button.setWantsKeyboardFocus (true);
    window.addAndMakeVisible (button);
    button.setBounds (10, 10, 120, 30);
    window.setSize (200, 60);
    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window.setVisible (true);
    window.toFront (true);

    // Focus is requested again on every poll rather than once, so a request made before the window
    // is shown and in front is retried until it holds.
    ASSERT_TRUE (pumpUntil ([&] { button.grabKeyboardFocus(); return button.hasKeyboardFocus (false); }));
    // Lets pending focus-change messages be handled before the snapshot is taken.
    pumpFor (100);

    const auto focused = Colors::Primary::darker.withMultipliedSaturation (1.3f);
    // If the saturation change left the colour as it was, the focused and unfocused checks below
    // could not tell the two states apart.
    ASSERT_NE (focused, Colors::Primary::darker);
    const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f);
    // The button spans x 10 to 130 and y 10 to 40, so (20, 25) is 10 pixels in at mid height,
    // inside its round left end.
    EXPECT_EQ (image.getPixelAt (20, 25), focused);

    button.giveAwayKeyboardFocus();
    ASSERT_FALSE (button.hasKeyboardFocus (true));
    // The snapshot is taken straight away with no pumping, so the painting reads the focus state
    // directly.
    EXPECT_EQ (window.createComponentSnapshot (window.getLocalBounds(), true, 1.0f).getPixelAt (20, 25),
               Colors::Primary::darker);

    // Detaches the window from the look-and-feel before the locals are destroyed.
    window.setLookAndFeel (nullptr);
}

// Lays out toggled and disabled buttons beside the other widgets, with a popup menu open, and
// saves a screenshot for viewing by eye; the only check is that the file was written.
TEST (LookAndFeelGui, WidgetGalleryScreenshot)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    FlatLookAndFeel lookAndFeel;
    IncDecLookAndFeel incDecLookAndFeel;
    juce::Component window;
    window.setLookAndFeel (&lookAndFeel);

    juce::TextButton off ("Off"), on ("On"), disabled ("Disabled"), disabledOn ("Disabled on");
    on.setToggleState (true, juce::dontSendNotification);
    disabled.setEnabled (false);
    disabledOn.setToggleState (true, juce::dontSendNotification);
    disabledOn.setEnabled (false);
    juce::Label label ({}, "A label 40 high");
    juce::ComboBox box;
    box.addItemList ({ "Horizontal", "Vertical", "Row", "Column" }, 1);
    box.setTextWhenNothingSelected ("Grain");
    juce::TextEditor editor;
    editor.setText ("Sequence 1");
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setValue (3.0);
    juce::Slider incDec (juce::Slider::IncDecButtons, juce::Slider::TextBoxLeft);
    // The inc/dec slider uses its own look-and-feel instead of the one it would inherit from the
    // window.
    incDec.setLookAndFeel (&incDecLookAndFeel);
    incDec.setRange (1, 16, 1);

    int y = 10;
    // Left column: 160 by 30 each, stepping 40 down, so the buttons sit at y 10, 50, 90 and 130.
    for (auto* c : std::initializer_list<juce::Component*> { &off, &on, &disabled, &disabledOn })
    {
        window.addAndMakeVisible (c);
        c->setBounds (10, y, 160, 30);
        y += 40;
    }
    y = 10;
    // Right column at x 190, 200 by 40 each, stepping 50 down: y 10 to 210, so the last widget
    // ends at 250, inside the 270-high window.
    for (auto* c : std::initializer_list<juce::Component*> { &label, &box, &editor, &slider, &incDec })
    {
        window.addAndMakeVisible (c);
        c->setBounds (190, y, 200, 40);
        y += 50;
    }

    window.setSize (420, 270);
    window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    // With the window at screen x 20 and 420 wide, it ends at 440, so the menu's target area at x
    // 460 keeps the menu beside the window rather than over it.
    window.setTopLeftPosition (20, 20);
    window.setVisible (true);

    juce::PopupMenu menu;
    menu.addItem (1, "Copy", true, false);
    menu.addItem (2, "Ticked item", true, true);
    menu.addItem (3, "Inactive item", false, false);
    menu.addSeparator();
    juce::PopupMenu sub;
    sub.addItem (5, "Inside");
    menu.addSubMenu ("More", sub);
    // The popup is not a child of the window, so it needs the look-and-feel set on it explicitly.
    menu.setLookAndFeel (&lookAndFeel);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 460, 40, 10, 10 }).withMinimumWidth (200));

    // Gives the menu and window time to open and paint before the screen is captured.
    pumpFor (600);
    const auto shot = saveScreenshot ("look-and-feel-gallery");
    EXPECT_TRUE (shot.existsAsFile());

    // Closes the menu before the look-and-feel it draws with goes out of scope.
    juce::PopupMenu::dismissAllActiveMenus();
    pumpFor (100);
    incDec.setLookAndFeel (nullptr);
    window.setLookAndFeel (nullptr);
}

TEST (LookAndFeelGui, EveryPopupMenuReportsItsCloseAndMayOutliveTheLook)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs an X display";

    // An open menu counts as one modal component, so this count shows when the menu is up and when
    // it has closed.
    const auto modalCount = [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); };
    // The PopupMenu object goes out of scope as soon as this lambda returns, yet the modal count
    // checks below show the menu staying open.
    const auto showMenu = [] (juce::LookAndFeel& look)
    {
        juce::PopupMenu menu;
        menu.setLookAndFeel (&look);
        menu.addItem (1, "One");
        menu.addItem (2, "Two");
        menu.showMenuAsync ({});
    };

    // Dismissed, as Escape or a click elsewhere dismisses it.
    int closed = 0;
    FlatLookAndFeel lookAndFeel;
    lookAndFeel.onPopupMenuClosed = [&closed] { ++closed; };
    showMenu (lookAndFeel);
    // Waiting for the menu to be up first means a close reported later cannot come from a menu
    // that never opened.
    ASSERT_TRUE (pumpUntil ([&] { return modalCount() == 1; }));
    EXPECT_EQ (closed, 0);
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpUntil ([&] { return closed == 1; }));

    // A look that goes while its menu is still open hears nothing more of it.
    auto shortLived = std::make_unique<FlatLookAndFeel>();
    shortLived->onPopupMenuClosed = [&closed] { ++closed; };
    showMenu (*shortLived);
    ASSERT_TRUE (pumpUntil ([&] { return modalCount() == 1; }));
    // Destroys the look-and-feel while its menu is still open; `closed` staying at 1 afterwards
    // shows that its callback is never run.
    shortLived.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (pumpUntil ([&] { return modalCount() == 0; }));
    // Extra time for any late close notification to arrive before the count is checked.
    pumpFor (100);
    EXPECT_EQ (closed, 1);
}
