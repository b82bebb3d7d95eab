#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include "achievements/AchievementManager.h"
#include "host/FileStamp.h"
#include "host/OutputSetupWatcher.h"
#include "factory/GridPattern.h"
#include "factory/SliceGrid.h"
#include "model/DataManager.h"
#include "model/DecodedScreens.h"
#include "model/Screen.h"
#include "model/StepSlices.h"
#include "model/UpdateableComponent.h"

#include <optional>
#include <unordered_map>

/** The one controller of the chase document: it owns the document store and
    the objects that serve it, holds the cursor, and tells the registered
    views what changed. It has no user interface of its own. */
class ChaseController
{
public:
    ChaseController();
    ~ChaseController();

    //=======================================================================
    /** Sets the view's controller and appends it; a view registered twice hears everything twice. */
    void addListener (UpdateableComponent* view);

    //=======================================================================
    StepSlices getStep (int sequence, int step);
    void setCurrentStep (StepSlices ids);
    void setStep (int sequence, int step, StepSlices ids);
    juce::ValueTree createSequence (int sequence, int step);
    void setLastStep (int last);
    int getLastStepIndex();
    int getLastSequenceIndex();
    void save();
    void skipToSequence (int sequence);
    void skipToNextStep();

    /** Generates the current sequence's steps when the factory is active; always
        tells the views the sequence may have changed. */
    void runFactory();

    /** Recalculates the grid over the visible slices and regenerates the current
        sequence's steps with its stored pattern. Notifies no view itself. */
    void recalculateGrid();

    /** Loads the current sequence's stored borders into the grid (or recalculates
        the grid when it has none) and returns copies of them. */
    SliceGrid::Borders getCurrentGridBorders();

    /** Uses the given borders (empty lists: automatic ones), regenerates the
        steps and tells the views. */
    void setGridBorders (juce::Array<int> xBorders, juce::Array<int> yBorders);

    /** The current sequence's stored pattern, or the defaults. */
    GridPattern getCurrentGridPattern();

    /** Stores the grid and the pattern in the current sequence and replaces its
        steps with the generated ones. */
    void setGridPattern (GridPattern pattern);

    //=======================================================================
    /** Imports the slice source when the document has no screens yet (asking
        the user when there are several), then arms the setup watcher, puts the
        cursor on the first step and has every view rebuild. */
    void loadSettings();

    /** The watcher's callback: takes over the host's current setup when it is
        the same file as before or shares a screen with the document. */
    void handleSetupChange();

    //=======================================================================
    /** The document's screens, counting their achievements at every call.
        They are decoded once per change of the screens and handed out
        without a copy (tens of thousands of slices at LED-wall scale): what
        a call returns stays as it is until the next call. */
    const juce::Array<Screen>& getScreens();
    juce::Array<Slice> getAllSlices (bool);
    juce::Point<int> getResolution();
    void sliceToggled (juce::int64 uniqueId, bool enabled, bool countAchievement);

    /** sliceToggled for many slices at once (each id with its new enabled
        flag), without counting an achievement: one pass over the document,
        one save and one notification, where one call per slice would scan
        every slice and rebuild every view's stage for each of them. */
    void slicesToggled (const juce::Array<std::pair<juce::int64, bool>>& changes);

    //==============================================================================
    // Every counted event goes through here; views count through their controller.
    AchievementManager achievementManager;
    DataManager dataManager;
    int currentSequence = 0;
    int currentStep = 0;
    juce::Array<UpdateableComponent*> listeners;

private:
    juce::UndoManager undoManager;
    OutputSetupWatcher outputSetupWatcher;

public:
    /** The slice last clicked in the preview; none until the first click. */
    std::optional<juce::int64> lastClickedSliceId;
    int totalSliceCount = 0;

private:
    juce::int64 startTimeMs = 0;
    SliceGrid sliceGrid;
    DecodedScreens decodedScreens { dataManager.documentTree };

public:
    bool factoryActive = false;

    /** While set, the setup watcher's ticks are skipped. A command that
        replaces the document sets it, so that a host change noticed while its
        own host chooser is open cannot open a second chooser or import into
        the document under the first. A change skipped so is not lost: the
        watcher counts it until the document has read it. */
    bool setupWatcherHeld = false;

    /** The undo record of step and sequence edits; views that edit the
        document themselves (the sequence name) record their transactions here. */
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

private:
    void notify (void (UpdateableComponent::*operation)());
    void trigger (const Achievement& entry);
    void moveStepCursorTo (int step);
    void writeEnabledFlags (const std::unordered_map<juce::int64, bool>& enabledById);

    void importHost (int hostVersion);
    void importMaverick();

    // The host's settings file and the setup it named when that setup was
    // last passed over (no shared screen, or caught half-written), and
    // whether it was passed over because it could not be read.
    std::optional<std::pair<FileStamp, FileStamp>> setupPassedOver;
    bool passedOverUnreadable = false;

    // The states of the setup files that the document's screens have just
    // been read from (by an import or a takeover), for the watcher armed
    // next: only what was read counts as taken in.
    juce::Array<FileStamp> setupRead;

    /** Tells the user that a slice source that is there could not be read
        (too large, damaged or unsafe to read), naming the file: otherwise the
        window would show no slices and no reason. Once per file and run, and
        for a file that does not parse only once it has stood unchanged for
        five seconds. */
    void reportUnreadableSource (const juce::File& file);
    juce::StringArray unreadableSourcesReported;

    /** A file that did not parse but was too fresh to name is looked at again
        once it has stood five seconds, whether or not anything changes it:
        the import at start reads it only once, and the watcher stays quiet
        while the file stands. */
    void recheckOnceSettled (const juce::File& file);
    void recheckUnreadableSource (const juce::File& file);

    /** Whether the document's screens come from the file, or it is the host's
        settings file watched for them. */
    bool isSourceInUse (const juce::File& file) const;
    juce::StringArray unreadableSourcesPending;

    friend struct ChaseControllerTestAccess;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ChaseController)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChaseController)
};
