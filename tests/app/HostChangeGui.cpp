// The main window in the test process while the host saves a changed output
// setup: what the window shows once the change has been taken over.
#include <gtest/gtest.h>

#include "app/KintraApplication.h"
#include "app/MainContentFixtures.h"
#include "toolkit/WidgetHarness.h"

using namespace kintra::test;

namespace
{
/** How far the centre of the zoom port's content lies from the zoom port's
    centre, in screen pixels. */
juce::Point<float> offCentre (ZoomportComponent& zoomport)
{
    const auto shown = zoomport.getLocalArea (zoomport.content.get(), zoomport.content->getLocalBounds().toFloat());
    return shown.getCentre() - zoomport.getLocalBounds().toFloat().getCentre();
}
} // namespace

TEST (HostChangeGui, TheViewFitsTheNewCanvasAfterATakeoverWithTheFactoryOpen)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    RecordedDialogs dialogs;
    writeFile (hostSettingsFile (7), wallSetup ({ { 700, 400, 200, 100 }, { 1000, 400, 200, 100 } }));

    auto window = std::make_unique<KintraApplication::MainWindow> ("Kintra");
    auto* content = dynamic_cast<MainContentComponent*> (window->getContentComponent());
    ASSERT_NE (content, nullptr);
    auto& controller = *content->chaseController;
    ASSERT_EQ (content->preview->sliceButtons.size(), 2);
    ASSERT_TRUE (pumpUntil ([&] { return content->hasKeyboardFocus (false); }, 3000));

    // FACTORY unfolded with the real mouse, on its header.
    input::click (onScreen (content->factoryView, { 60, 15 }));
    ASSERT_TRUE (pumpUntil ([&] { return controller.factoryActive && content->resizableGrid->isVisible(); }, 2000));
    input::settle (600); // the unfold animation

    // The host saves a setup of the same screen whose slices reach past the
    // composition: the grid's borders stand out of the preview on the right
    // and at the bottom, and the canvas grows around them.
    rewrite (hostSettingsFile (7), wallSetup ({ { 100, 100, 200, 100 }, { 1700, 900, 600, 400 }, { 400, 100, 200, 100 } }));
    ASSERT_TRUE (pumpUntil ([&] { return content->preview->sliceButtons.size() == 3; }, 5000)) << "no takeover";
    input::settle (300);

    auto& zoomport = *content->zoomport;
    ASSERT_GT (zoomport.content->getWidth(), 1920 + 2 * 100 + 300) << "the grid widens the canvas";
    const auto off = offCentre (zoomport);
    EXPECT_LE (std::abs (off.x), 1.0f) << off.toString();
    EXPECT_LE (std::abs (off.y), 1.0f) << off.toString();
    EXPECT_NEAR (zoomport.getScale(), 0.75f * (float) zoomport.getWidth() / (float) zoomport.content->getWidth(), 1e-4);

    const auto away = window->getScreenBounds().getBottomRight() + juce::Point<int> (20, 20);
    input::moveTo (away);
    saveWindowShot (*window, "takeover-with-factory-open", 300);

    // The fit lasts only as long as the change: a border dragged out of the
    // canvas afterwards leaves the view where the user has it.
    const auto before = zoomport.content->getTransform();
    auto* border = content->resizableGrid->columnBorders.getLast();
    border->setTopLeftPosition (border->getX() + 400, border->getY());
    content->resizableGrid->recalculateBounds (true);
    EXPECT_GT (zoomport.content->getWidth(), 1920 + 2 * 100 + 700);
    EXPECT_EQ (zoomport.content->getTransform(), before);

    window.reset();
}
