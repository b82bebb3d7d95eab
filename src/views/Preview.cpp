#include "views/Preview.h"

#include "achievements/Achievements.h"
#include "model/ChaseController.h"
#include "views/IdLookup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

//==============================================================================
/** Lets the buttons' repaints through, except during a bulk change. */
class Preview::RepaintGate : public juce::CachedComponentImage
{
public:
    explicit RepaintGate (Preview& p) : owner (p) {}

    void paint (juce::Graphics& g) override { owner.paintSlicesInClip (g); }
    bool invalidateAll() override { return ! held; }
    bool invalidate (const juce::Rectangle<int>&) override { return ! held; }
    void releaseResources() override {}

    bool held = false;

private:
    Preview& owner;
};

/** A uniform grid over the area the children draw into; each cell lists the
    children (by their index in the preview) whose drawn area meets it. */
class Preview::SliceIndex
{
public:
    /** Whether the index describes the children as they are now. */
    bool current = false;

    /** False when a child is painted in a way the index does not follow
        (not a slice button, clipped, or transformed): the framework then
        paints the preview. */
    bool usable = false;

    void build (const juce::Component& preview)
    {
        const auto count = preview.getNumChildComponents();
        areas.clear();
        areas.reserve ((size_t) count);
        usable = true;

        for (int i = 0; i < count; ++i)
        {
            const auto* child = preview.getChildComponent (i);
            const auto* button = dynamic_cast<const SliceButton*> (child);

            if (button == nullptr || ! child->isPaintingUnclipped() || child->isTransformed())
                usable = false;

            // The area at a scale of 1; a paint adds what a smaller scale adds.
            const auto area = button != nullptr ? button->getDrawnArea (1.0f) + child->getPosition().toFloat()
                                                : child->getBounds().toFloat();

            // Coordinates beyond what a float holds come only from a damaged
            // document; such a stage is painted the framework's way.
            if (! isFinite (area))
                usable = false;

            areas.push_back (area);
        }

        // Nothing below is asked of an index that is not used.
        if (! usable)
        {
            current = true;
            return;
        }

        bounds = {};

        for (const auto& area : areas)
            bounds = bounds.isEmpty() ? area : bounds.getUnion (area);

        // About two children per cell, at most 256 cells a side.
        const auto aspect = bounds.getHeight() > 0.0f ? bounds.getWidth() / bounds.getHeight() : 1.0f;
        columns = juce::jlimit (1, 256, (int) std::ceil (std::sqrt ((float) count / 2.0f * aspect)));
        rows = juce::jlimit (1, 256, (int) std::ceil ((float) count / 2.0f / (float) columns));
        cellWidth = juce::jmax (1.0f, bounds.getWidth() / (float) columns);
        cellHeight = juce::jmax (1.0f, bounds.getHeight() / (float) rows);

        // Two passes over one flat list: count the entries of each cell,
        // then fill them in (a list per cell would be thousands of
        // allocations for every rebuild of a wall).
        const auto numCells = (size_t) (columns * rows);
        std::vector<juce::Rectangle<int>> spans ((size_t) count);
        cellStart.assign (numCells + 1, 0);
        everywhere.clear();

        for (int i = 0; i < count; ++i)
        {
            const auto span = cellsOf (areas[(size_t) i]);
            spans[(size_t) i] = span;

            // Outlines over much of the composition are checked at every paint
            // instead of being listed in many cells.
            if ((span.getWidth() + 1) * (span.getHeight() + 1) > maxCellsPerChild)
                continue;

            for (int y = span.getY(); y <= span.getBottom(); ++y)
                for (int x = span.getX(); x <= span.getRight(); ++x)
                    ++cellStart[(size_t) (x + y * columns) + 1];
        }

        for (size_t c = 0; c < numCells; ++c)
            cellStart[c + 1] += cellStart[c];

        entries.resize (cellStart.back());
        auto next = cellStart;

        for (int i = 0; i < count; ++i)
        {
            const auto& span = spans[(size_t) i];

            if ((span.getWidth() + 1) * (span.getHeight() + 1) > maxCellsPerChild)
            {
                everywhere.push_back (i);
                continue;
            }

            for (int y = span.getY(); y <= span.getBottom(); ++y)
                for (int x = span.getX(); x <= span.getRight(); ++x)
                    entries[next[(size_t) (x + y * columns)]++] = i;
        }

        seen.assign ((size_t) count, 0);
        current = true;
    }

    /** The children whose area at a scale of 1 meets the given area, in
        the preview's child order (back to front). */
    void query (juce::Rectangle<float> area, std::vector<int>& result)
    {
        result.clear();

        if (area.contains (bounds))
        {
            for (int i = 0; i < (int) areas.size(); ++i)
                result.push_back (i);

            return;
        }

        if (! area.intersects (bounds))
            return;

        if (++stamp == 0)
        {
            std::fill (seen.begin(), seen.end(), 0u);
            stamp = 1;
        }

        auto take = [&] (int i)
        {
            if (seen[(size_t) i] != stamp && areas[(size_t) i].intersects (area))
            {
                seen[(size_t) i] = stamp;
                result.push_back (i);
            }
        };

        const auto span = cellsOf (area);

        for (int y = span.getY(); y <= span.getBottom(); ++y)
        {
            for (int x = span.getX(); x <= span.getRight(); ++x)
            {
                const auto cell = (size_t) (x + y * columns);

                for (auto k = cellStart[cell]; k < cellStart[cell + 1]; ++k)
                    take (entries[k]);
            }
        }

        for (auto i : everywhere)
            take (i);

        std::sort (result.begin(), result.end());
    }

private:
    /** The cells an area lies in, as inclusive column and row ranges
        (the right and bottom edges of the rectangle are the last ones). */
    juce::Rectangle<int> cellsOf (juce::Rectangle<float> area) const
    {
        auto cell = [] (float position, float origin, float size, int limit)
        {
            const auto index = std::floor ((position - origin) / size);
            return index > 0.0f ? (int) juce::jmin (index, (float) (limit - 1)) : 0;
        };

        const auto x0 = cell (area.getX(), bounds.getX(), cellWidth, columns);
        const auto x1 = cell (area.getRight(), bounds.getX(), cellWidth, columns);
        const auto y0 = cell (area.getY(), bounds.getY(), cellHeight, rows);
        const auto y1 = cell (area.getBottom(), bounds.getY(), cellHeight, rows);
        return { x0, y0, x1 - x0, y1 - y0 };
    }

    static bool isFinite (juce::Rectangle<float> r)
    {
        return std::isfinite (r.getX()) && std::isfinite (r.getY())
            && std::isfinite (r.getRight()) && std::isfinite (r.getBottom());
    }

    static constexpr int maxCellsPerChild = 64;

    std::vector<juce::Rectangle<float>> areas;
    juce::Rectangle<float> bounds;
    int columns = 1, rows = 1;
    float cellWidth = 1.0f, cellHeight = 1.0f;
    std::vector<size_t> cellStart; // cell c lists entries[cellStart[c]] up to entries[cellStart[c + 1]]
    std::vector<int> entries;
    std::vector<int> everywhere;
    std::vector<unsigned int> seen;
    unsigned int stamp = 0;
};

//==============================================================================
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
    sliceIndex = std::make_unique<SliceIndex>();

    // Once per change of zoom, not in every hit test: those run for every
    // slice at every movement of the pointer.
    pointer.onReachChanged = [this]
    {
        for (auto* button : sliceButtons)
            button->fitPointerArea (pointer.reach);
    };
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

void Preview::childrenChanged()
{
    sliceIndex->current = false;
}

void Preview::childBoundsChanged (juce::Component*)
{
    sliceIndex->current = false;
}

void Preview::paintSlicesInClip (juce::Graphics& g)
{
    if (! sliceIndex->current)
        sliceIndex->build (*this);

    // The preview draws nothing of its own: only its children need painting.
    if (! sliceIndex->usable || getComponentEffect() != nullptr || getAlpha() < 1.0f)
    {
        paintEntireComponent (g, false);
        return;
    }

    const auto clip = g.getClipBounds();

    if (clip.isEmpty())
        return;

    // A button's drawn area grows by one device pixel, and its paint tests
    // the smallest whole-pixel rectangle around it: widen the area looked up
    // by both.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto slack = 1.0f + (scale > 0.0f ? 1.0f / scale : 1.0f);
    sliceIndex->query (clip.toFloat().expanded (slack), visits);

    for (const auto i : visits)
    {
        auto* child = getChildComponent (i);

        if (child == nullptr || ! child->isVisible() || ! clip.intersects (child->getBounds()))
            continue;

        const juce::Graphics::ScopedSaveState state (g);

        // Slice buttons lie at the preview's origin: no move to make.
        if (const auto position = child->getPosition(); ! position.isOrigin())
            g.setOrigin (position);

        if (auto* cached = child->getCachedComponentImage())
            cached->paint (g);
        else
            child->paintEntireComponent (g, false);
    }
}

void Preview::repaintButtons (const std::vector<SliceButton*>& changed)
{
    // The areas are repainted through the preview, not by the buttons: a
    // button just hidden repaints nothing itself.
    const auto scale = juce::Component::getApproximateScaleFactorForComponent (this);

    if (changed.size() <= (size_t) maxSingleRepaints)
    {
        for (auto* button : changed)
            repaint (button->getDrawnArea (scale).getSmallestIntegerContainer() + button->getPosition());

        return;
    }

    // Thousands of small dirty areas cost more than their paint: merge them
    // into one area per part of the preview, so that a chase moving along a
    // few rows repaints those rows and not the whole wall.
    constexpr int parts = 8;
    std::array<juce::Rectangle<float>, parts * parts> merged;
    std::array<bool, parts * parts> used {};

    const auto local = getLocalBounds().toFloat();

    if (local.isEmpty())
        return;

    for (auto* button : changed)
    {
        const auto area = button->getDrawnArea (scale) + button->getPosition().toFloat();
        const auto centre = area.getCentre();
        const auto px = juce::jlimit (0, parts - 1, (int) std::floor ((centre.x - local.getX()) / local.getWidth() * parts));
        const auto py = juce::jlimit (0, parts - 1, (int) std::floor ((centre.y - local.getY()) / local.getHeight() * parts));
        const auto k = (size_t) (px + py * parts);

        merged[k] = used[k] ? merged[k].getUnion (area) : area;
        used[k] = true;
    }

    float total = 0.0f;

    for (size_t k = 0; k < merged.size(); ++k)
        if (used[k])
        {
            const auto area = merged[k].getSmallestIntegerContainer();
            total += (float) area.getWidth() * (float) area.getHeight();
        }

    // Most of the preview: one area is cheaper to paint than many.
    if (total > local.getWidth() * local.getHeight() / 2.0f)
    {
        repaint();
        return;
    }

    for (size_t k = 0; k < merged.size(); ++k)
        if (used[k])
            repaint (merged[k].getSmallestIntegerContainer());
}

//==============================================================================
void Preview::updateStage()
{
    {
        const BulkChange bulk (*this);

        deleteButtons();

        const auto& screens = controller->getScreens();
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
                button->repaintsHeld = &gate->held;
                button->pointer = &pointer;
                button->fitPointerArea (pointer.reach);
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
    std::vector<SliceButton*> changed;

    {
        const BulkChange bulk (*this, false);

        for (auto* button : sliceButtons)
        {
            const auto on = isIn (step, button->slice.uniqueId);

            if (button->getToggleState() != on)
            {
                button->setToggleState (on, juce::dontSendNotification);

                // A hidden slice shows nothing of its state.
                if (button->isVisible())
                    changed.push_back (button);
            }
        }
    }

    repaintButtons (changed);
}

void Preview::updateSlices()
{
    std::vector<SliceButton*> changed;

    {
        const BulkChange bulk (*this, false);

        const IdLookup<SliceButton> byId (sliceButtons, [] (const SliceButton& b) { return b.slice.uniqueId; });

        for (const auto& screen : controller->getScreens())
        {
            for (const auto& slice : screen.slices)
            {
                byId.forEach (slice.uniqueId, [&] (SliceButton& button)
                {
                    const auto ghost = ! slice.enabled;

                    // Only what changes needs painting again: hiding one slice
                    // of a wall must not repaint the whole wall.
                    if (button.ghost != ghost || button.isVisible() != screen.enabled
                        || button.factoryActive != factoryActive)
                        changed.push_back (&button);

                    button.ghost = ghost;
                    button.setVisible (screen.enabled);
                    button.factoryActive = factoryActive;
                });
            }
        }
    }

    // An id standing in several screens is met once per screen.
    std::sort (changed.begin(), changed.end());
    changed.erase (std::unique (changed.begin(), changed.end()), changed.end());
    repaintButtons (changed);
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

void Preview::pointerLookedUp (juce::Component* source, juce::Point<int> point)
{
    pointer.aimAt (*this, getLocalPoint (source, point.toFloat()));
}

void Preview::areaSelected (juce::Component* source, juce::Rectangle<int> area, juce::ModifierKeys mods)
{
    // Converted as it is, not rounded out to whole composition pixels: zoomed
    // in, one composition pixel spans many screen pixels, and a lasso that
    // stops clearly short of a slice must not reach it.
    const auto local = getLocalArea (source, area.toFloat());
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
