#include "app/MainContentComponent.h"

#include "achievements/Achievements.h"
#include "app/FileHelper.h"
#include "toolkit/AtomicFileWriter.h"
#include "toolkit/ExternalXml.h"
#include "model/DataIdentifiers.h"
#include "toolkit/DialogManager.h"
#include "toolkit/FlatTextEditor.h"
#include "toolkit/WindowMenuBar.h"

namespace
{
void showNotice (const juce::String& title, const juce::String& message)
{
    DialogManager::getInstance()->show (title, message, { "Ok" });
}

/** "none of Shift, Ctrl, Alt, Cmd": mouse buttons are not looked at. */
bool noKeyModifiers (const juce::ModifierKeys& mods)
{
    const int keyModifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                           | juce::ModifierKeys::altModifier | juce::ModifierKeys::commandModifier;
    return (mods.getRawFlags() & keyModifiers) == 0;
}

/** The whole modifier word, mouse buttons included, must be exactly this. */
bool exactly (const juce::ModifierKeys& mods, int flags)
{
    return mods.getRawFlags() == flags;
}

/** A letter key, whichever case the platform reports it in. */
bool isLetter (const juce::KeyPress& key, char lowercase)
{
    const int code = key.getKeyCode();
    return code == lowercase
        || (code < 256 && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) == (juce::juce_wchar) lowercase);
}

/** Whether a press landed in a text field: on its pill or in its editor. */
bool isInTextField (const juce::Component* pressed)
{
    for (auto* c = pressed; c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<const juce::TextEditor*> (c) != nullptr || dynamic_cast<const FlatTextEditor*> (c) != nullptr)
            return true;

    return false;
}

juce::String shortcutText (char letter)
{
    return juce::KeyPress (letter, juce::ModifierKeys::commandModifier, 0).getTextDescriptionWithIcons();
}

/** Whether the document's delayed write can reach this file. That write goes
    through a temporary file beside its target, so the folder must take a new
    file too; the file's own access alone is not enough. */
bool documentCanBeWrittenTo (const juce::File& file)
{
    if (! file.existsAsFile() || ! file.hasWriteAccess())
        return false;

    return AtomicFileWriter::canReplace (file);
}

constexpr int browserOpenFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
constexpr int browserSaveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                               | juce::FileBrowserComponent::warnAboutOverwriting;
} // namespace

//==============================================================================
MainContentComponent::MainContentComponent()
{
    setLookAndFeel (&lookAndFeel);

    chaseController = std::make_unique<ChaseController>();

    preview = new Preview (chaseController.get());
    chaseController->addListener (preview);

    resizableGrid = new ResizableGridComponent();
    chaseController->addListener (resizableGrid);
    addKeyListener (resizableGrid);

    // The canvas owns the preview and the grid editor; the editor shows only
    // while the FACTORY panel is open.
    canvas = new CanvasContainer();
    canvas->addAndMakeVisible (preview);
    canvas->addChildComponent (resizableGrid);

    zoomport = std::make_unique<ZoomportComponent>();
    addAndMakeVisible (*zoomport);
    zoomport->setContent (canvas); // the zoom port takes ownership
    zoomport->addMouseActionFollower (preview);
    addKeyListener (zoomport.get());

    zoomControl = std::make_unique<ZoomControlComponent> (zoomport.get());
    addAndMakeVisible (*zoomControl);

    sequencer = std::make_unique<Sequencer>();
    addAndMakeVisible (*sequencer);
    chaseController->addListener (sequencer.get());

    outline = std::make_unique<OutlineComponent> (10);
    addAndMakeVisible (*outline);

    stageBrowser = new StageBrowserComponent();
    chaseController->addListener (stageBrowser);
    outline->setContent (stageBrowser); // the outline takes ownership

    addAndMakeVisible (factoryView);
    chaseController->addListener (&factoryView);
    factoryView.onFoldChanged = [this] (bool open) { factoryFoldChanged (open); };

    menuBar = std::make_unique<WindowMenuBar> (this);
   #if JUCE_MAC
    juce::MenuBarModel::setMacMainMenu (this, nullptr, {});
   #else
    addAndMakeVisible (*menuBar);
   #endif

    juce::Rectangle<int> userArea (0, 0, 1280, 800);
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        userArea = display->userArea;

    // Also the host chooser that loading below may show, once the window is up.
    DialogManager::getInstance()->onDialogClosed = [this] { takeFocusBack(); };
    // Every pop-up menu of the window is drawn with this look, the panels'
    // lists as well as the menu bar's menus.
    lookAndFeel.onPopupMenuClosed = [this] { takeFocusBack (OpenTextField::keep); };
    addMouseListener (this, true);

    const auto size = initialSizeFor (userArea);
    setSize (size.getWidth(), size.getHeight()); // lays the panels out

    // Every view is registered by now, so all of them hear what loading tells.
    chaseController->loadSettings();

    zoomport->resetView (1.0f);

    setWantsKeyboardFocus (true);
    startTimer (1000);
}

MainContentComponent::~MainContentComponent()
{
    DialogManager::getInstance()->onDialogClosed = nullptr;
    lookAndFeel.onPopupMenuClosed = nullptr;
    copiedStep.clear();
   #if JUCE_MAC
    juce::MenuBarModel::setMacMainMenu (nullptr);
   #endif
    setLookAndFeel (nullptr);
}

juce::Rectangle<int> MainContentComponent::initialSizeFor (juce::Rectangle<int> userArea)
{
    // The rounding is done on the scaled rectangle: a user area that starts
    // below a menu bar comes out a pixel taller than its scaled height.
    const auto scaled = (userArea.toFloat() * 0.75f).getSmallestIntegerContainer();
    return { scaled.getWidth(), scaled.getHeight() };
}

//==============================================================================
void MainContentComponent::paint (juce::Graphics&)
{
}

void MainContentComponent::resized()
{
    auto area = getLocalBounds();

   #if JUCE_MAC
    menuBar->setBounds (0, 0, getWidth(), 0);
   #else
    menuBar->setBounds (area.removeFromTop (getLookAndFeel().getDefaultMenuBarHeight()));
   #endif

    layoutPanels (area);

    if (isShowing())
        grabKeyboardFocus();
}

void MainContentComponent::layoutPanels (juce::Rectangle<int> area)
{
    const int x0 = area.getX();
    const int y0 = area.getY();
    const int innerW = juce::jmax (area.getWidth() - 100, 0);
    const int innerH = juce::jmax (area.getHeight() - 100, 0);

    const int barHeight = juce::jmin (100, innerH);
    sequencer->setBounds (x0 + 50, y0 + 50 + innerH - barHeight, innerW, barHeight);

    const int gap = juce::jmin (50, innerH - barHeight);
    const int regionH = innerH - barHeight - gap;

    const int stageWidth = juce::jmin (180, innerW);
    stageBrowser->setMaximumSize (160, regionH);
    outline->setTopLeftPosition (x0 + 50 + innerW - stageWidth, y0 + 50);

    const int zoomStrip = juce::jmin (50, regionH);
    zoomControl->setBounds (x0 + 50, y0 + 50, juce::jmin (150, innerW - stageWidth), zoomStrip);

    factoryView.setMaximumSize (130, regionH - zoomStrip + 30);
    factoryView.setTopLeftPosition (x0 + 60, y0 + 50 + zoomStrip);

    zoomport->setBounds (area);
}

void MainContentComponent::timerCallback()
{
    if (isShowing())
        grabKeyboardFocus();

    stopTimer();
}

void MainContentComponent::factoryFoldChanged (bool open)
{
    resizableGrid->setVisible (open);

    // Every button changes: one repaint of the preview covers them all and
    // costs far less than thousands of small dirty areas.
    preview->factoryActive = open;

    for (auto* button : preview->sliceButtons)
        button->factoryActive = open;

    preview->repaint();

    chaseController->factoryActive = open;
    chaseController->runFactory();
}

void MainContentComponent::mouseDown (const juce::MouseEvent& e)
{
    // The framework hands the keyboard focus to whatever was pressed, or to
    // the first control of a panel when a label or a background was pressed,
    // and some refuse it and leave it where it was. A grain list that kept it
    // took Right as the next grain and made the sequence anew over the
    // user's edits; a button kept Return as another click; a slice pressed
    // while a field was open left the arrows in the field. The steps' keys
    // come back here after every press but one into a text field.
    if (isInTextField (e.eventComponent) || isCurrentlyBlockedByAnotherModalComponent())
        return;

    grabKeyboardFocus();
}

//==============================================================================
bool MainContentComponent::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers().withFlags (heldMouseButtons().getRawFlags());

    if (key.getKeyCode() == juce::KeyPress::rightKey && noKeyModifiers (mods))
        chaseController->skipToNextStep();
    else if (key.getKeyCode() == juce::KeyPress::leftKey && noKeyModifiers (mods))
        previousStep();
    else if (isLetter (key, 'c') && exactly (mods, juce::ModifierKeys::commandModifier))
        copyStep();
    else if (isLetter (key, 'v') && exactly (mods, juce::ModifierKeys::commandModifier))
        pasteStep();
    else if (isLetter (key, 'x') && exactly (mods, juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier))
        toggleExperimentalMenu();

    // Every key ends here, so none goes on to the window, and the focus stays
    // where the next key has to arrive.
    grabKeyboardFocus();
    return true;
}

juce::ModifierKeys MainContentComponent::heldMouseButtons() const
{
    // The framework builds every key event without the mouse buttons, so
    // they are asked of the input state itself. Only a key that came through
    // the window can have one held; a key handed in without a window asks
    // nothing of a display that may not be there.
    if (getPeer() == nullptr)
        return {};

    return juce::ModifierKeys::getCurrentModifiersRealtime().withOnlyMouseButtons();
}

void MainContentComponent::previousStep()
{
    auto& controller = *chaseController;
    const int current = controller.currentStep;
    const int previous = current >= 1 ? current - 1 : controller.getLastStepIndex();

    if (previous > 999 || previous == current)
        return;

    controller.currentStep = previous;

    if (previous > controller.getLastStepIndex() || controller.currentSequence > controller.getLastSequenceIndex())
    {
        controller.setCurrentStep ({});
        return;
    }

    for (int i = 0; i < controller.listeners.size(); ++i)
        controller.listeners.getUnchecked (i)->updateStep();
}

void MainContentComponent::toggleExperimentalMenu()
{
    experimentalMenu = ! experimentalMenu;
    menuBar->menuBarItemsChanged (this);
   #if JUCE_MAC
    juce::MenuBarModel::setMacMainMenu (this, nullptr, {});
   #endif
}

//==============================================================================
juce::StringArray MainContentComponent::getMenuBarNames()
{
    if (experimentalMenu)
        return { "File", "Edit", "Experimental" };

    return { "File", "Edit" };
}

juce::PopupMenu MainContentComponent::getMenuForIndex (int topLevelMenuIndex, const juce::String&)
{
    juce::PopupMenu menu;

    if (topLevelMenuIndex == fileMenu)
    {
        menu.addItem (newItem, "New");
        menu.addSeparator();
        menu.addItem (loadItem, "Load");
        menu.addItem (saveAsItem, "Save as...");
        menu.addSeparator();
        menu.addItem (exportPixelmapItem, "Export Pixelmap");
        menu.addSeparator();
        menu.addItem (versionItem, juce::String ("v") + KintraVersion::current, false);
    }
    else if (topLevelMenuIndex == editMenu)
    {
        menu.addItem (copyStepItem, "Copy Step " + shortcutText ('c'));
        menu.addItem (pasteStepItem, "Paste Step " + shortcutText ('v'), ! copiedStep.isEmpty());
        menu.addItem (clearStepItem, "Clear Step");
        menu.addItem (invertStepItem, "Invert Step");
    }
    else if (topLevelMenuIndex == experimentalMenuIndex)
    {
        menu.addItem (1, "I'm sorry Mario, but our princess is in another castle", false);
    }

    return menu;
}

void MainContentComponent::menuItemSelected (int menuItemID, int topLevelMenuIndex)
{
    if (topLevelMenuIndex == fileMenu)
    {
        switch (menuItemID)
        {
            case newItem:            newDocument(); break;
            case loadItem:           loadDocument(); break;
            case saveAsItem:         saveDocumentAs(); break;
            case exportPixelmapItem: exportPixelmap(); break;
            default: break;
        }
    }
    else if (topLevelMenuIndex == editMenu)
    {
        switch (menuItemID)
        {
            case copyStepItem:   copyStep(); break;
            case pasteStepItem:  pasteStep(); break;
            case clearStepItem:  clearStep(); break;
            case invertStepItem: invertStep(); break;
            default: break;
        }
    }

    // The command may have run a file chooser, a dialog or the host chooser,
    // each a window that took the input focus and has gone.
    takeFocusBack();
}

void MainContentComponent::menuBarActivated (bool isActive)
{
    if (! isActive)
        takeFocusBack();
}

void MainContentComponent::takeFocusBack (OpenTextField openTextField)
{
   #if ! JUCE_MAC
    // Later: the menu's, dialog's or chooser's window is still going away
    // now. Once it has, X has left the input focus on the root window, and
    // the framework still believes that this component holds the keyboard
    // focus, so grabbing it alone would not ask X for anything.
    juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<MainContentComponent> (this), openTextField]
    {
        // A dialog still open keeps the keys: it hands them back as it closes.
        if (safeThis == nullptr || ! safeThis->isShowing() || safeThis->isCurrentlyBlockedByAnotherModalComponent())
            return;

        if (auto* peer = safeThis->getPeer())
            peer->grabFocus();

        if (openTextField == OpenTextField::keep && safeThis->hasOpenTextField())
            return;

        safeThis->grabKeyboardFocus();
    });
   #else
    juce::ignoreUnused (openTextField);
   #endif
}

bool MainContentComponent::hasOpenTextField() const
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    return dynamic_cast<juce::TextEditor*> (focused) != nullptr && isParentOf (focused);
}

//==============================================================================
void MainContentComponent::copyStep()
{
    copiedStep = chaseController->getStep (chaseController->currentSequence, chaseController->currentStep);
}

void MainContentComponent::pasteStep()
{
    if (! copiedStep.isEmpty())
        chaseController->setCurrentStep (copiedStep);
}

void MainContentComponent::clearStep()
{
    chaseController->setCurrentStep ({});
}

void MainContentComponent::invertStep()
{
    auto step = chaseController->getStep (chaseController->currentSequence, chaseController->currentStep);

    // Ghosts and the hidden buttons of hidden screens are left out, so their
    // ids stay in the step as they were.
    for (auto* button : preview->sliceButtons)
    {
        if (! button->isVisible() || button->ghost)
            continue;

        const auto id = button->slice.uniqueId;

        if (step.contains (id))
            step.removeAllInstancesOf (id);
        else
            step.add (id);
    }

    chaseController->setCurrentStep (step);
}

//==============================================================================
bool MainContentComponent::mayClose()
{
    auto& store = chaseController->dataManager;

    if (store.flushBeforeClosing())
        return true;

    // Asked to close again (a second close, SIGTERM, SIGHUP or SIGINT) while
    // the question is open: the chase has just been tried once more, and
    // ends the application when it landed; otherwise only an answer does (a
    // session that must end has SIGKILL).
    if (askingBeforeClosing)
        return false;

    const juce::ScopedValueSetter<bool> asking (askingBeforeClosing, true);

    // The first button is the one a dialog ended without a click answers
    // with: keeping the window open, never dropping the chase.
    const juce::StringArray buttons { "Keep Kintra open", "Quit without saving" };
    const auto message = "I couldn't save your chase to\n" + store.documentFile.getFullPathName()
                       + "\n\nIf Kintra quits now, your latest changes are lost. Keep it open, make the folder "
                         "writable or free some disk space (or save the chase elsewhere with Save as...), "
                         "then close it again.";

    return DialogManager::getInstance()->show ("Oh no! Save error...", message, buttons) == 1;
}

//==============================================================================
void MainContentComponent::newDocument()
{
    // The host chooser that loading may open must stay the only one.
    const juce::ScopedValueSetter<bool> holdWatcher (chaseController->setupWatcherHeld, true);

    // A change of the last second belongs to the document being replaced. When
    // it cannot be written the store says so, and the chase stays open.
    if (! chaseController->dataManager.flushBeforeReplacing())
        return;

    auto& store = chaseController->dataManager;

    if (! store.createNewFile())
    {
        showNotice ("Oh no! Save error...",
                    "I couldn't move the chase in\n" + FileLess::getNewDocumentFile().getFullPathName()
                        + "\naside to start a new one there, so your chase stays open. Is the folder read-only, or the disk full?");
        return;
    }

    // The preferences name the new file from now on, so it gets the new chase
    // even when no slice source is chosen (none present, or the chooser ended
    // without a click as the app quits): an empty file there would be taken
    // for a damaged chase at the next start.
    if (! store.isTimerRunning())
        store.startTimer (1000);

    chaseController->loadSettings();

    auto& achievements = chaseController->achievementManager;
    achievements.getAchievement (Achievements::DoubleDigits)->trigger();
    achievements.getAchievement (Achievements::TripleDigits)->trigger();
}

void MainContentComponent::loadDocument()
{
    const juce::ScopedValueSetter<bool> holdWatcher (chaseController->setupWatcherHeld, true);

    juce::FileChooser chooser ("Load Kintra document...", FileLess::getAppFolder(), "*.xml", true, false, nullptr);

    if (chooser.showDialog (browserOpenFlags, nullptr))
        openChosenDocument (chooser.getResult());

    chaseController->loadSettings();
}

void MainContentComponent::openChosenDocument (const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
    {
        showNotice ("Eh?", "This file appears to be empty.");
        return;
    }

    // A change of the last second belongs to the document being replaced, and
    // may be in the very file chosen: it is written before that file is read.
    if (! chaseController->dataManager.flushBeforeReplacing())
        return;

    const auto root = ExternalXml::parseOwnFile (file);

    if (root == nullptr || root->getTagName() != "Kintra")
    {
        FileHelper::throwLoadError();
        return;
    }

    auto& store = chaseController->dataManager;

    if (! store.versionSupported (root->getStringAttribute ("version", "1.0.0")))
    {
        showNotice ("Whoops! Older version eror...",
                    "This file can't be loaded, because it was created using an older version and this version cannot read it.");
        return;
    }

    store.documentTree = juce::ValueTree::fromXml (*root);
    store.documentFile = file;
    store.writeLastUsedFileName();
}

void MainContentComponent::saveDocumentAs()
{
    // Counted before the dialog: a cancelled Save as counts too.
    chaseController->achievementManager.getAchievement (Achievements::TrustNoOne)->trigger();

    juce::FileChooser chooser ("Save file as...", FileLess::getAppFolder(), "*.xml", true, false, nullptr);

    if (! chooser.showDialog (browserSaveFlags, nullptr))
        return;

    const auto file = chooser.getResult();
    auto& store = chaseController->dataManager;

    if (! file.existsAsFile())
        file.create();

    // A file we cannot write would take the chase nowhere: keep the current
    // one and say so.
    if (! documentCanBeWrittenTo (file))
    {
        showNotice ("Oh no! Save error...",
                    "I couldn't write to " + file.getFullPathName() + ". Your chase is still saved to "
                        + store.documentFile.getFullPathName() + ".");
        return;
    }

    store.documentFile = file;

    if (! store.isTimerRunning())
        store.startTimer (1000);
}

void MainContentComponent::exportPixelmap()
{
    const auto screens = chaseController->dataManager.loadTree (DataIdentifiers::Screens);
    // The stored path may be anything a hand-edited document holds: only its name is used.
    const auto name = juce::File::createFileWithoutCheckingPath (screens.getProperty ("assFile").toString())
                          .getFileNameWithoutExtension();

    const auto allScreens = chaseController->getScreens();
    const auto resolution = chaseController->getResolution();

    pixelMapCreator.saveAsPng (name, allScreens, resolution);
}
