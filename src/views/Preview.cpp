#include "views/Preview.h"

#include "achievements/Achievements.h"
#include "model/ChaseController.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

//==============================================================================
/** Lets the buttons' repaints through, except during a bulk change. */
class Preview::RepaintGate : public juce::CachedComponentImage
{
public:
    explicit RepaintGate (Preview& p) : owner (p) {}

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }
    bool invalidateAll() override { return ! held; }
    bool invalidate (const juce::Rectangle<int>&) override { return ! held; }
    void releaseResources() override {}

    bool held = false;

private:
    Preview& owner;
};

class Preview::BulkChange
{
public:
    BulkChange (Preview& p, bool repaintAtEnd = true)
        : preview (p), wasHeld (p.gate->held), repaint (repaintAtEnd)
    {
        preview.gate->held = true;
    }

    ~BulkChange()
    {
        preview.gate->held = wasHeld;

        if (repaint && ! wasHeld)
            preview.repaint();
    }

private:
    Preview& preview;
    bool wasHeld;
    bool repaint;

    JUCE_DECLARE_NON_COPYABLE (BulkChange)
};

namespace
{
/** The first two points of the outline a slice is drawn from; a missing
    point counts as (0, 0). */
float firstEdgeLength (const Slice& slice)
{
    const auto& outline = slice.mask.isEmpty() ? slice.inputRect : slice.mask;
    const auto a = outline.size() > 0 ? outline.getReference (0) : juce::Point<float>();
    const auto b = outline.size() > 1 ? outline.getReference (1) : juce::Point<float>();
    return a.getDistanceFrom (b);
}

/** The current step sorted, for membership tests over thousands of slices. */
std::vector<juce::int64> sortedIds (const StepSlices& ids)
{
    std::vector<juce::int64> sorted (ids.begin(), ids.end());
    std::sort (sorted.begin(), sorted.end());
    return sorted;
}

bool isIn (const std::vector<juce::int64>& sorted, juce::int64 id)
{
    return std::binary_search (sorted.begin(), sorted.end(), id);
}

/** A step being edited by a lasso: appending keeps the order of first
    appearance, and removing drops every occurrence, each in constant time. */
class StepEdit
{
public:
    explicit StepEdit (const StepSlices& step) : original (step)
    {
        for (const auto id : step)
            ++counts[id];
    }

    bool has (juce::int64 id) const
    {
        const auto it = counts.find (id);
        return it != counts.end() && it->second > 0;
    }

    void append (juce::int64 id)
    {
        appended.push_back ({ id, true });
        counts[id] += 1;
        latest[id] = appended.size() - 1;
    }

    void removeAll (juce::int64 id)
    {
        counts[id] = 0;
        removedOriginal.insert (id);

        if (const auto it = latest.find (id); it != latest.end())
            appended[it->second].alive = false;
    }

    StepSlices result() const
    {
        StepSlices ids;
        ids.ensureStorageAllocated (original.size() + (int) appended.size());

        for (const auto id : original)
            if (removedOriginal.count (id) == 0)
                ids.add (id);

        for (const auto& entry : appended)
            if (entry.alive)
                ids.add (entry.id);

        return ids;
    }

private:
    struct Entry
    {
        juce::int64 id;
        bool alive;
    };

    const StepSlices& original;
    std::unordered_map<juce::int64, int> counts;
    std::unordered_set<juce::int64> removedOriginal;
    std::unordered_map<juce::int64, size_t> latest;
    std::vector<Entry> appended;
};
} // namespace

//==============================================================================
Preview::Preview (ChaseController* controllerToUse)
    : controller (controllerToUse)
{
    // Empty space between the slices belongs to the zoom port: a press there
    // starts a lasso or a pan.
    setInterceptsMouseClicks (false, true);

    gate = new RepaintGate (*this);
    setCachedComponentImage (gate);
}

Preview::~Preview()
{
    deleteButtons();
}

void Preview::deleteButtons()
{
    // Taking them out of the child list first makes teardown much faster
    // than letting each button find and remove itself.
    removeAllChildren();
    sliceButtons.clear (true);
}

//==============================================================================
void Preview::paint (juce::Graphics&)
{
}

void Preview::resized()
{
    const BulkChange bulk (*this);

    for (auto* button : sliceButtons)
        button->setBounds (getLocalBounds());
}

//==============================================================================
void Preview::updateStage()
{
    {
        const BulkChange bulk (*this);

        deleteButtons();

        const auto screens = controller->getScreens();
        const auto size = controller->getResolution();

        struct Made
        {
            SliceButton* button;
            bool visible;
        };

        std::vector<Made> made;
        made.reserve ((size_t) controller->totalSliceCount);

        for (const auto& screen : screens)
        {
            for (const auto& slice : screen.slices)
            {
                auto* button = sliceButtons.add (new SliceButton (slice, size));
                button->addListener (this);
                button->ghost = ! slice.enabled;
                button->factoryActive = factoryActive;
                made.push_back ({ button, screen.enabled });
            }
        }

        // Added last first, so that the first slice ends up frontmost: where
        // slices overlap, the earlier one is drawn on top and takes the pointer.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
        {
            it->button->setVisible (it->visible);
            addChildComponent (it->button);
        }

        if (getWidth() == size.x && getHeight() == size.y)
            resized();
        else
            setBounds (0, 0, size.x, size.y);
    }

    if (auto* zoomport = findParentComponentOfClass<ZoomportComponent>())
        zoomport->resetView (1.0f);

    updateStep();
}

void Preview::updateStep()
{
    const auto step = sortedIds (controller->getStep (controller->currentSequence, controller->currentStep));

    // A click changes a handful of buttons (the sweep has flipped them
    // already); a cursor move or generated steps can change thousands, and
    // then one repaint of the whole preview is cheaper than one per button.
    juce::Array<SliceButton*> changed;

    {
        const BulkChange bulk (*this, false);

        for (auto* button : sliceButtons)
        {
            const auto on = isIn (step, button->slice.uniqueId);

            if (button->getToggleState() != on)
            {
                button->setToggleState (on, juce::dontSendNotification);
                changed.add (button);
            }
        }
    }

    if (changed.size() > maxSingleRepaints)
        repaint();
    else
        for (auto* button : changed)
            button->repaint();
}

void Preview::updateSlices()
{
    const BulkChange bulk (*this);

    std::unordered_map<juce::int64, juce::Array<SliceButton*>> byId;

    for (auto* button : sliceButtons)
        byId[button->slice.uniqueId].add (button);

    for (const auto& screen : controller->getScreens())
    {
        for (const auto& slice : screen.slices)
        {
            const auto found = byId.find (slice.uniqueId);

            if (found == byId.end())
                continue;

            for (auto* button : found->second)
            {
                button->ghost = ! slice.enabled;
                button->setVisible (screen.enabled);
                button->factoryActive = factoryActive;
                button->repaint();
            }
        }
    }
}

//==============================================================================
void Preview::buttonClicked (juce::Button* button)
{
    auto* clicked = dynamic_cast<SliceButton*> (button);

    if (clicked == nullptr)
        return;

    StepSlices ids;

    // Buttons of a hidden screen keep the state the step gave them, so their
    // ids stay in the step; a ghost's id is dropped.
    for (auto* b : sliceButtons)
        if (b->getToggleState() && ! b->ghost)
            ids.add (b->slice.uniqueId);

    // The button may be deleted by a view that rebuilds on the notification.
    const auto clickedSlice = clicked->slice;

    controller->setCurrentStep (ids);

    auto& achievements = controller->achievementManager;

    if (controller->lastClickedSliceId == clickedSlice.uniqueId)
        achievements.getAchievement (Achievements::DecisionMaker)->trigger();
    else
        achievements.getAchievement (Achievements::DecisionMaker)->count = 0;

    const auto edge = firstEdgeLength (clickedSlice);

    if (edge > 0.0f && edge < 2.0f)
        achievements.getAchievement (Achievements::PixelHunter)->trigger();

    controller->lastClickedSliceId = clickedSlice.uniqueId;

    if (controller->getStep (controller->currentSequence, controller->currentStep).size() == controller->totalSliceCount)
        achievements.getAchievement (Achievements::InYourFace)->trigger();

    achievements.getAchievement (Achievements::Artist)->trigger();
}

void Preview::areaSelected (juce::Component* source, juce::Rectangle<int> area, juce::ModifierKeys mods)
{
    const auto local = getLocalArea (source, area).toFloat();
    const auto step = controller->getStep (controller->currentSequence, controller->currentStep);
    StepEdit edit (step);

    // Collected first and applied together after the walk.
    juce::Array<std::pair<juce::int64, bool>> ghostToggles;

    for (auto* button : sliceButtons)
    {
        const auto overlap = button->getPathBounds().getIntersection (local);

        if (! (overlap.getWidth() > 0.0f && overlap.getHeight() > 0.0f))
            continue;

        const auto id = button->slice.uniqueId;

        if (mods.isAltDown())
        {
            ghostToggles.add ({ id, button->ghost });
            continue;
        }

        if (button->ghost)
            continue;

        const auto anyModifier = mods.isShiftDown() || mods.isCtrlDown() || mods.isCommandDown();

        if (! anyModifier)
        {
            if (edit.has (id))
                edit.removeAll (id);
            else
                edit.append (id);
        }
        else if (mods.isCommandDown())
        {
            edit.removeAll (id);
        }
        else if (mods.isShiftDown())
        {
            if (! edit.has (id))
                edit.append (id);
        }
    }

    // All at once: one call per slice would rebuild every view's stage once
    // per slice, and a lasso over a large mapping would take minutes.
    if (! ghostToggles.isEmpty())
        controller->slicesToggled (ghostToggles);

    controller->setCurrentStep (edit.result());
}
