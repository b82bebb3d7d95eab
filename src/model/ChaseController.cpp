/*
 * Keeps the chase document's cursor and step data and tells registered views what changed. Each
 * step edit goes through setStep inside one undo transaction. save then prunes empty or
 * out-of-range steps and untouched default sequences, and leaves the file write to the data
 * manager's one-second timer. Each public change ends by notifying the views through a member
 * pointer of UpdateableComponent. Achievements are counted along the way as a side effect of reads
 * and writes.
 */
#include "model/ChaseController.h"

#include "achievements/Achievements.h"
#include "host/PluginInstaller.h"
#include "model/DataIdentifiers.h"

#include <unordered_map>

namespace
{
// Index 0 gives "Sequence 1". save compares a sequence's name against this to spot an untouched
// sequence, so changing the text changes which sequences get pruned.
juce::String defaultSequenceName (int index)
{
    return "Sequence " + juce::String (index + 1);
}
} // namespace

//==============================================================================
ChaseController::ChaseController()
{
    achievementManager.restore();

    // Right after the document is open: the preferences write has just told
    // whether this is a new version (or the very first start).
    PluginInstaller::installAtStart (dataManager.versionChanged);

    // save measures running hours from this moment for the Marathon achievement.
    startTimeMs = juce::Time::currentTimeMillis();

    outputSetupWatcher.onSetupChanged = [this]
    {
        if (! setupWatcherHeld)
            handleSetupChange();
    };
}

ChaseController::~ChaseController() = default;

void ChaseController::trigger (const Achievement& entry)
{
    achievementManager.getAchievement (entry)->trigger();
}

void ChaseController::addListener (UpdateableComponent* view)
{
    view->controller = this;
    listeners.add (view);
}

void ChaseController::notify (void (UpdateableComponent::*operation)())
{
    // Index loop on purpose: a view may register another view while being told.
    for (int i = 0; i < listeners.size(); ++i)
        (listeners.getUnchecked (i)->*operation)();
}

//==============================================================================
StepSlices ChaseController::getStep (int sequence, int step)
{
    // Collects the UniqueId of each slice node of the step in order; a slice node without an id
    // reads as 0.
    StepSlices ids;
    const auto stepTree = dataManager.getStepTree (dataManager.getSequenceTree (sequence), step);

    for (const auto& slice : stepTree)
        ids.add (static_cast<juce::int64> (slice.getProperty (DataIdentifiers::UniqueId, 0)));

    return ids;
}

// Writes, saves (which prunes) and only then notifies, so views read the pruned document.
void ChaseController::setCurrentStep (StepSlices ids)
{
    setStep (currentSequence, currentStep, ids);
    save();
    notify (&UpdateableComponent::updateStep);
}

void ChaseController::setStep (int sequence, int step, StepSlices ids)
{
    // Everything below is recorded in this one transaction, so a single undo restores the slices,
    // the raised counts and any sequence created for the edit.
    undoManager.beginNewTransaction ("Set Step");

    auto sequenceTree = dataManager.getSequenceTree (sequence);

    if (! sequenceTree.isValid())
        sequenceTree = createSequence (sequence, step);

    auto stepTree = dataManager.getStepTree (sequenceTree, step);

    if (stepTree.isValid())
    {
        // Removed from the end backwards so the remaining indices stay valid; the step node itself
        // keeps its place among its siblings.
        for (int i = stepTree.getNumChildren(); --i >= 0;)
            stepTree.removeChild (i, &undoManager);
    }
    else
    {
        stepTree = juce::ValueTree (DataIdentifiers::Step);
        stepTree.setProperty ("index", step, &undoManager);

        // A hand-edited sequence without "steps" has nowhere to keep the step.
        if (auto steps = sequenceTree.getChildWithName (DataIdentifiers::Steps); steps.isValid())
            steps.appendChild (stepTree, &undoManager);
    }

    // Count holds the last step index, not a number of steps: writing step 20 when the last index
    // is 15 sets it to 20.
    if (step > getLastStepIndex())
        if (auto steps = sequenceTree.getChildWithName (DataIdentifiers::Steps); steps.isValid())
            steps.setProperty (DataIdentifiers::Count, step, &undoManager);

    if (sequence > getLastSequenceIndex())
        dataManager.loadTree (DataIdentifiers::Sequences).setProperty (DataIdentifiers::Count, sequence, &undoManager);

    // One Slice node is appended per id in the given order. With no ids the step is left empty,
    // and the next save prunes it.
    for (const auto id : ids)
    {
        juce::ValueTree slice (DataIdentifiers::Slice);
        slice.setProperty (DataIdentifiers::UniqueId, id, &undoManager);
        stepTree.appendChild (slice, &undoManager);
    }
}

// The sequence count becomes the largest of 15, the current count and the new index, so creating
// sequence 20 raises it to 20. The steps' last index is at least 15: step 3 gives 15, step 40
// gives 40. The default name lets save remove the sequence again if it stays empty.
juce::ValueTree ChaseController::createSequence (int sequence, int step)
{
    auto sequences = dataManager.loadTree (DataIdentifiers::Sequences);
    sequences.setProperty (DataIdentifiers::Count,
                           juce::jmax (15, getLastSequenceIndex(), sequence),
                           &undoManager);

    juce::ValueTree sequenceTree (DataIdentifiers::Sequence);
    sequenceTree.setProperty ("index", sequence, &undoManager);
    sequenceTree.setProperty ("name", defaultSequenceName (sequence), &undoManager);

    juce::ValueTree steps (DataIdentifiers::Steps);
    steps.setProperty (DataIdentifiers::Count, juce::jmax (step, 15), &undoManager);
    sequenceTree.appendChild (steps, &undoManager);

    sequences.appendChild (sequenceTree, &undoManager);
    return sequenceTree;
}

void ChaseController::setLastStep (int last)
{
    // Values outside 0 to 1023 are ignored without notice.
    if (last < 0 || last > 1023)
        return;

    undoManager.beginNewTransaction ("Set Steps");

    auto sequenceTree = dataManager.getSequenceTree (currentSequence);

    if (! sequenceTree.isValid())
        sequenceTree = createSequence (currentSequence, currentStep);

    if (auto steps = sequenceTree.getChildWithName (DataIdentifiers::Steps); steps.isValid())
        steps.setProperty (DataIdentifiers::Count, last, &undoManager);

    // Keeps the cursor inside the shortened sequence.
    if (currentStep > getLastStepIndex())
        currentStep = getLastStepIndex();

    save();

    // A last index of 63 means 64 steps.
    if (last >= 63)
        trigger (Achievements::ShowOff);

    notify (&UpdateableComponent::updateStep);
}

int ChaseController::getLastStepIndex()
{
    const auto steps = dataManager.getSequenceTree (currentSequence).getChildWithName (DataIdentifiers::Steps);
    // A missing sequence or steps node reads as 15, that is 16 steps.
    return static_cast<int> (steps.getProperty (DataIdentifiers::Count, 15));
}

int ChaseController::getLastSequenceIndex()
{
    return static_cast<int> (dataManager.loadTree (DataIdentifiers::Sequences).getProperty (DataIdentifiers::Count, 15));
}

//==============================================================================
void ChaseController::save()
{
    // Steps are collected first and removed afterwards, because removing children while iterating
    // would skip some. Pruning is done without the undo manager, so it cannot be undone.
    auto sequences = dataManager.loadTree (DataIdentifiers::Sequences);
    juce::Array<juce::ValueTree> defaultSequences;

    for (const auto& sequence : sequences)
    {
        auto steps = sequence.getChildWithName (DataIdentifiers::Steps);
        const auto last = static_cast<int> (steps.getProperty (DataIdentifiers::Count, 15));

        juce::Array<juce::ValueTree> prunable;
        for (const auto& step : steps)
            if (step.getNumChildren() == 0 || static_cast<int> (step.getProperty ("index", 0)) > last)
                prunable.add (step);

        for (auto& step : prunable)
            steps.removeChild (step, nullptr);

        // Here a missing "last" reads 0, so a hand-made sequence without it is kept.
        const auto isDefault = static_cast<int> (steps.getProperty (DataIdentifiers::Count, 0)) == 15
                            && steps.getNumChildren() == 0
                            && sequence.getProperty ("name").toString()
                                   == defaultSequenceName (static_cast<int> (sequence.getProperty ("index", 0)));
        if (isDefault)
            defaultSequences.add (sequence);
    }

    // Removed after the loop for the same reason as the steps.
    for (auto& sequence : defaultSequences)
        sequences.removeChild (sequence, nullptr);

    // A last index of 3 means four steps. Exactly four such sequences trigger the achievement.
    int fourStepSequences = 0;
    for (const auto& sequence : sequences)
        if (static_cast<int> (sequence.getChildWithName (DataIdentifiers::Steps).getProperty (DataIdentifiers::Count, 0)) == 3)
            ++fourStepSequences;

    if (fourStepSequences == 4)
        trigger (Achievements::FourToTheFloor);

    // Counted after pruning, so sequences that are still at their defaults do not count.
    if (sequences.getNumChildren() == 16)
        trigger (Achievements::FullHouse);

    // save does not write the file itself: the data manager's timer, started here when idle, does.
    if (! dataManager.isTimerRunning())
        dataManager.startTimer (1000);

    // Milliseconds to hours; the threshold of 23 hours is 82,800,000 ms.
    const auto hoursRunning = static_cast<double> (juce::Time::currentTimeMillis() - startTimeMs) * 0.001 / 3600.0;
    if (hoursRunning > 23.0)
        trigger (Achievements::Marathon);
}

//==============================================================================
void ChaseController::moveStepCursorTo (int step)
{
    // Within range, only the views are told. Past the last step, an empty step is written at the
    // cursor, and setStep raises the sequence's last index to include it.
    currentStep = step;

    if (currentStep <= getLastStepIndex() && currentSequence <= getLastSequenceIndex())
        notify (&UpdateableComponent::updateStep);
    else
        setCurrentStep ({});
}

void ChaseController::skipToSequence (int sequence)
{
    // A negative index would be stored as a sequence node, which the
    // plug-ins read.
    if (sequence < 0 || sequence > 512)
        return;

    const auto previousSequence = currentSequence;
    const auto previousStep = currentStep;
    currentSequence = sequence;

    // The cursor moves to step 0 of the new sequence. When it is already at 0, step 0 is rewritten
    // with its own slices instead, which also creates the sequence if it is missing.
    if (previousStep != 0)
        moveStepCursorTo (0);
    else if (sequence != previousSequence)
        setCurrentStep (getStep (sequence, 0));

    if (sequence > 15)
        trigger (Achievements::More);

    // runFactory always sends updateSequence, whether or not the factory is active.
    runFactory();
}

void ChaseController::skipToNextStep()
{
    // Wraps to step 0 after the last step. The cursor stops at 999 even when the sequence is
    // longer.
    if (currentStep < getLastStepIndex())
    {
        if (currentStep > 998)
            return;

        moveStepCursorTo (currentStep + 1);
    }
    else if (currentStep != 0)
    {
        moveStepCursorTo (0);
    }
}

//==============================================================================
const juce::Array<Screen>& ChaseController::getScreens()
{
    // totalSliceCount is summed again at each call, even when the decoded screens are reused.
    const auto& screens = decodedScreens.of (dataManager.loadTree (DataIdentifiers::Screens));
    totalSliceCount = 0;

    for (const auto& screen : screens)
        totalSliceCount += screen.slices.size();

    if (screens.size() > 19)
        trigger (Achievements::ScreenJunkie);

    if (totalSliceCount >= 2000)
        trigger (Achievements::SliceJunkie);

    if (screens.size() == 1 && screens.getReference (0).slices.size() == 1)
        trigger (Achievements::Minimalist);

    return screens;
}

juce::Array<Slice> ChaseController::getAllSlices (bool)
{
    juce::Array<Slice> slices;

    // Only enabled slices of enabled screens are copied out.
    for (const auto& screen : getScreens())
        if (screen.enabled)
            for (const auto& slice : screen.slices)
                if (slice.enabled)
                    slices.add (slice);

    return slices;
}

juce::Point<int> ChaseController::getResolution()
{
    // A missing x or y reads as 0.
    const auto screens = dataManager.loadTree (DataIdentifiers::Screens);
    const juce::Point<int> size { static_cast<int> (screens.getProperty ("x", 0)),
                                  static_cast<int> (screens.getProperty ("y", 0)) };

    if (size.x > 8191 && size.y > 4095)
        trigger (Achievements::SizeOfTheBoat);

    return size;
}

void ChaseController::sliceToggled (juce::int64 uniqueId, bool enabled, bool countAchievement)
{
    // Ghostbuster counts only when a slice is turned on and the caller asks for it.
    writeEnabledFlags ({ { uniqueId, enabled } });
    save();

    if (enabled && countAchievement)
        trigger (Achievements::Ghostbuster);

    notify (&UpdateableComponent::updateSlices);
}

void ChaseController::slicesToggled (const juce::Array<std::pair<juce::int64, bool>>& changes)
{
    // When an id appears twice, the later entry wins: (5, true) followed by (5, false) leaves
    // slice 5 off.
    std::unordered_map<juce::int64, bool> enabledById;

    for (const auto& [id, enabled] : changes)
        enabledById[id] = enabled;

    writeEnabledFlags (enabledById);
    save();
    notify (&UpdateableComponent::updateSlices);
}

// Slices whose id is not in the map are left untouched. The flags are written without the undo
// manager.
void ChaseController::writeEnabledFlags (const std::unordered_map<juce::int64, bool>& enabledById)
{
    // One pass over the document however many slices change: an id may
    // stand in several screens, and each of its nodes takes the flag.
    for (auto screen : dataManager.loadTree (DataIdentifiers::Screens))
        for (auto slice : screen)
            if (const auto found = enabledById.find (static_cast<juce::int64> (slice.getProperty (DataIdentifiers::UniqueId, 0)));
                found != enabledById.end())
                slice.setProperty (DataIdentifiers::Enabled, found->second, nullptr);
}
