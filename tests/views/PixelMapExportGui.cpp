// Saving the pixel map through the framework's own save dialog, which Linux
// gets when neither zenity nor kdialog is installed, driven with real X input.
#include <gtest/gtest.h>

#include "FreshProcess.h"
#include "TestSupport.h"
#include "toolkit/DialogManager.h"
#include "toolkit/ModalDriver.h"
#include "toolkit/WidgetHarness.h"
#include "views/PixelMapCreator.h"
#include "views/PixelMapFixtures.h"

using namespace kintra::test;
using namespace kintra::test::pixelmap;

namespace
{
// Searches depth first and returns the first match in pre-order, or nullptr when none matches;
// children of other types are still searched, so a match can sit inside any kind of container.
template <typename Type>
Type* findChild (juce::Component& parent, const std::function<bool (Type&)>& matches)
{
    for (auto* child : parent.getChildren())
    {
        // A child is tested before its own children, so a matching parent is returned ahead of any
        // matching descendant.
        if (auto* typed = dynamic_cast<Type*> (child); typed != nullptr && matches (*typed))
            return typed;

        if (auto* found = findChild<Type> (*child, matches))
            return found;
    }

    return nullptr;
}
} // namespace

// A map.png already on the desktop is replaced by the map saved under the typed name "map".
TEST (PixelMapExportGui, FrameworkDialogSavesTheTypedNameAsPng)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    // The framework asks once per process whether zenity or kdialog is
    // installed: after any test that had the stand-in on PATH the answer stays
    // "yes". The machine's own answer is wanted here.
    if (! inFreshProcess())
        return runInFreshProcess();

    // The framework's own dialog is only used when neither native chooser is found, so the test
    // has nothing to drive otherwise.
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "zenity or kdialog is installed: the framework's own dialog is not used";

    TemporaryHome home;
    const auto desktop = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);
    ASSERT_TRUE (desktop.createDirectory());
    writeFile (desktop.getChildFile ("map.png"), "an older map");

    ModalDriver driver;
    juce::ChildProcess keyboard;
    juce::String title, suggestedName, typedName;

    // saveAsPng below runs the dialog modally, and this callback fires inside that loop after 1200
    // ms; if the dialog or its controls are not found it does nothing, and the expectations after
    // saveAsPng fail.
    ModalDriver::after (1200, [&] {
        auto* dialog = ModalDriver::modal<juce::FileChooserDialogBox>();

        if (dialog == nullptr)
            return;

        title = dialog->getName();
        // The name field is the editor holding the suggested name, which ends in ".png".
        auto* nameField = findChild<juce::TextEditor> (*dialog, [] (juce::TextEditor& e) {
            return e.getText().endsWith (".png");
        });
        auto* save = findChild<juce::TextButton> (*dialog, [] (juce::TextButton& b) {
            return b.getButtonText() == "Save";
        });

        if (nameField == nullptr || save == nullptr)
            return;

        suggestedName = nameField->getText();
        saveWindowShot (*dialog, "pixelmap-framework-save-dialog");

        // Click into the name, replace it with "map", press Save.
        const auto button = save->getScreenBounds().getCentre();
        // The Save button's centre is taken before typing starts and copied into the later
        // callback.
        driver.clickAt (nameField->getScreenBounds().getCentre());

        // Started 700 ms after the click so the field has focus; ctrl+a selects the suggested name
        // and typing "map" replaces it.
        ModalDriver::after (700, [&keyboard] {
            keyboard.start (juce::StringArray { "xdotool", "key", "ctrl+a", "sleep", "0.1", "type", "map" });
        });

        // Runs 1500 ms after this outer callback, giving xdotool time to finish before the field
        // is read and Save is pressed.
        ModalDriver::after (1500, [&, nameField, button] {
            typedName = nameField->getText();
            driver.clickAt (button);
        });
    });

    // Blocks until the dialog closes, so the captured title and names are only read after it
    // returns.
    PixelMapCreator creator;
    creator.saveAsPng ("2 Faces", screensOf ({ screenOf ({ rectSlice ("A", 0, 0, 100, 100) }) }), { 320, 200 });

    EXPECT_EQ (typedName, "map");
    EXPECT_EQ (title, "Export Pixelmap as...");
    EXPECT_EQ (suggestedName, "2 Faces.png");

    const auto written = juce::ImageFileFormat::loadFrom (desktop.getChildFile ("map.png"));
    ASSERT_TRUE (written.isValid());
    EXPECT_EQ (written.getBounds(), juce::Rectangle<int> (0, 0, 320, 200));
    EXPECT_EQ (written.getPixelAt (25, 90), red);
    // The name was typed without an extension: the PNG is written as map.png, no file named "map"
    // exists, and the desktop becomes the remembered folder.
    EXPECT_FALSE (desktop.getChildFile ("map").exists());
    EXPECT_EQ (creator.exportFolder, desktop);
}

TEST (PixelMapExportGui, WithoutADesktopFolderTheFrameworkDialogSavesAtHome)
{
    if (! hasDisplay())
        GTEST_SKIP() << "needs a display";

    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "zenity or kdialog is installed: the framework's own dialog is not used";

    TemporaryHome home;
    // The temporary home has no desktop folder, so the dialog has to fall back to the home folder.
    ASSERT_FALSE (juce::File::getSpecialLocation (juce::File::userDesktopDirectory).exists());

    ModalDriver driver;
    juce::File shownFolder;

    ModalDriver::after (1200, [&] {
        auto* dialog = ModalDriver::modal<juce::FileChooserDialogBox>();
        auto* browser = dialog != nullptr ? findChild<juce::FileBrowserComponent> (*dialog, [] (auto&) { return true; })
                                          : nullptr;
        auto* save = dialog != nullptr ? findChild<juce::TextButton> (*dialog, [] (juce::TextButton& b) {
                                             return b.getButtonText() == "Save";
                                         })
                                       : nullptr;

        if (browser == nullptr || save == nullptr)
            return;

        shownFolder = browser->getRoot();
        saveWindowShot (*dialog, "pixelmap-framework-save-dialog-at-home");
        // Save is pressed without touching the name, so the suggested "2 Faces.png" is written
        // into the folder shown.
        driver.click (*save);
    });

    // Any message shown during the export fails the test; returning 0 answers it so the export can
    // go on.
    DialogManager::getInstance()->setTestResponder ([] (const juce::String&, const juce::String& message, const juce::StringArray&) {
        ADD_FAILURE() << message;
        return 0;
    });
    PixelMapCreator creator;
    creator.saveAsPng ("2 Faces", screensOf ({ screenOf ({ rectSlice ("A", 0, 0, 100, 100) }) }), { 320, 200 });
    // Reset so later tests get the normal message behaviour again.
    DialogManager::getInstance()->setTestResponder ({});

    EXPECT_EQ (shownFolder.getFullPathName(), home.getFolder().getFullPathName());
    EXPECT_TRUE (juce::ImageFileFormat::loadFrom (home.getFolder().getChildFile ("2 Faces.png")).isValid());
    EXPECT_EQ (creator.exportFolder.getFullPathName(), home.getFolder().getFullPathName());
}
