#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "model/ChaseController.h"
#include "model/StepSlices.h"
#include "toolkit/CanvasContainer.h"
#include "toolkit/FlatLookAndFeel.h"
#include "toolkit/OutlineComponent.h"
#include "toolkit/ZoomControlComponent.h"
#include "toolkit/ZoomportComponent.h"

#include "views/FactoryView.h"
#include "views/PixelMapCreator.h"
#include "views/Preview.h"
#include "views/ResizableGridComponent.h"
#include "views/Sequencer.h"
#include "views/StageBrowserComponent.h"

#include <memory>

//==============================================================================
/** The main window's content: it owns the controller and every panel, lays
    the panels out over the zoomable preview, holds the keyboard focus, and is
    the model of the File, Edit and Experimental menus.

    macOS shows the menus in its global menu bar. Elsewhere there is none, so
    the same model is shown in a menu bar along the top of this component and
    the panels are laid out in the area below it.
*/
class MainContentComponent : public juce::Component,
                             public juce::MenuBarModel,
                             private juce::Timer
{
public:
    MainContentComponent();
    ~MainContentComponent() override;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    /** Hears every press anywhere in the window (this component listens to
        all of its children): once the pressed panel control, slice or zoom
        port has had the press, the keys come back here. Only a press into a
        text field leaves them with the field's editor. */
    void mouseDown (const juce::MouseEvent& e) override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected (int menuItemID, int topLevelMenuIndex) override;

    /** When a pop-up menu of the window's own menu bar closes, the keyboard
        focus comes back to this component (see takeFocusBack), also from a
        text field the user left for the menu. */
    void menuBarActivated (bool isActive) override;

    /** Writes a copy of the copied step as the current step; nothing when no
        step was copied. */
    void pasteStep();

    /** Before the application ends: writes what is unsaved, and when the
        chase still cannot be written asks the user whether to keep the window
        open (to make the folder writable or save elsewhere) or to quit
        without it. True when the application may end. */
    bool mayClose();

    //==============================================================================
    /** The size the content starts with on a display of that user area: three
        quarters of it, rounded outwards on the scaled rectangle. */
    static juce::Rectangle<int> initialSizeFor (juce::Rectangle<int> userArea);

    /** The menu ids, per menu. */
    enum FileMenuItem { newItem = 1, loadItem, saveAsItem, exportPixelmapItem, versionItem };
    enum EditMenuItem { copyStepItem = 1, pasteStepItem, clearStepItem, invertStepItem };
    enum TopLevelMenu { fileMenu = 0, editMenu, experimentalMenuIndex };

    //==============================================================================
    std::unique_ptr<ChaseController> chaseController;
    StepSlices copiedStep;
    std::unique_ptr<juce::MenuBarComponent> menuBar;
    std::unique_ptr<ZoomportComponent> zoomport;
    CanvasContainer* canvas = nullptr;                  // owned by the zoom port
    Preview* preview = nullptr;                         // owned by the canvas
    ResizableGridComponent* resizableGrid = nullptr;    // owned by the canvas
    StageBrowserComponent* stageBrowser = nullptr;      // owned by the outline
    std::unique_ptr<OutlineComponent> outline;
    std::unique_ptr<ZoomControlComponent> zoomControl;
    std::unique_ptr<Sequencer> sequencer;
    PixelMapCreator pixelMapCreator;
    FactoryView factoryView;
    bool experimentalMenu = false;
    FlatLookAndFeel lookAndFeel;

private:
    void timerCallback() override;

    void layoutPanels (juce::Rectangle<int> area);

    /** What a text field that is still being edited does when the focus is
        taken back: a field the user left for the menu bar is closed, one
        whose own context menu has just closed stays open. */
    enum class OpenTextField { close, keep };

    /** Once the current callback is over, takes the X input focus for the
        window and the keyboard focus for this component again: a pop-up
        menu, a dialog or a chooser that closes leaves it on the root window,
        and no key arrives until the user clicks into the window. Called when
        any pop-up menu of the window closes (a panel's list as well as the
        menu bar's menus), after every menu command and whenever a dialog or
        the host chooser has closed. */
    void takeFocusBack (OpenTextField openTextField = OpenTextField::close);

    /** Whether the editor of a text field of this window has the keys. */
    bool hasOpenTextField() const;

    void factoryFoldChanged (bool open);

    // While the user is asked whether to quit without the chase.
    bool askingBeforeClosing = false;

    //==============================================================================
    void newDocument();
    void loadDocument();
    void openChosenDocument (const juce::File& file);
    void saveDocumentAs();
    void exportPixelmap();

    void copyStep();
    void clearStep();
    void invertStep();
    void previousStep();
    juce::ModifierKeys heldMouseButtons() const;
    void toggleExperimentalMenu();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainContentComponent)
};
