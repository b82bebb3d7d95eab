#pragma once

#include "model/Slice.h"
#include "views/MultiDragButton.h"
#include "views/PathButton.h"

#include <functional>
#include <limits>

/** One slice in the preview: a toggle button shaped like the slice's outline
    and as large as the whole preview (its path is in composition pixels).
    Toggled on means the slice is on in the current step. Clicking never
    toggles it: a sweep or the preview's step does. A ghost (a disabled
    slice) is a dashed outline that never takes the pointer. */
class SliceButton : public PathButton,
                    public MultiDragButton
{
public:
    SliceButton (const Slice& sliceToShow, juce::Point<int> compositionSize);
    ~SliceButton() override;

    //==============================================================================
    /** Where the pointer really is while the slice under it is looked for.
        The framework hands hitTest the point rounded to whole composition
        pixels, which at a high zoom lie many pixels of the view apart: the
        preview keeps the pointer's exact point here as the zoom port looks it
        up, and a sweep as it moves. One for all the buttons of a preview. */
    struct Pointer
    {
        /** In the preview's coordinates (the buttons' too), unrounded. */
        juce::Point<float> position;

        /** The point the framework rounds position to, the one it asks about. */
        juce::Point<int> rounded { std::numeric_limits<int>::min(), std::numeric_limits<int>::min() };

        /** Half a pixel of the view in composition pixels: how far from its
            outline a slice still takes the pointer. */
        float reach = 0.5f;

        /** Aims at a point of the component, a preview or one of its
            buttons, with the reach at the zoom it is shown at now. */
        void aimAt (const juce::Component& component, juce::Point<float> positionInComponent);

        /** Called when aimAt found another reach (the zoom changed): the
            buttons must fit their pointer areas to it. */
        std::function<void()> onReachChanged;
    };

    /** Takes the pointer where the slice is drawn: inside its outline (tested
        at (x + 1, y + 1), one pixel in), or where the pointer really is
        inside it or within half a pixel of the view of an outline that has
        an inside; magnified, of the outline as it is drawn, its fill inset
        by half a pixel. The path test refuses points on the outline's bounds, so a
        strip one pixel thick or thinner would contain no point it is ever
        asked about. Ghosts never take it. */
    bool hitTest (int x, int y) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    /** A sweep looks for the slice under the pointer at the point the
        pointer really is. */
    void mouseDrag (const juce::MouseEvent& e) override;

    /** The part of the preview this button draws into: its outline with the
        factory dot and the name while highlighted, which may stand out of a
        small outline; at the given scale one device pixel is added for the
        antialiased edge. */
    juce::Rectangle<float> getDrawnArea (float scale) const noexcept;

    /** The outline's bounds, in composition pixels. */
    const juce::Rectangle<float>& getPathBounds() const noexcept { return pathBounds; }

    Slice slice;
    bool ghost = false;
    bool factoryActive = false;

    /** Set by the preview holding the button: while it points at true, the
        button's repaints are dropped (the preview repaints itself once at
        the end of a change of many buttons). */
    const bool* repaintsHeld = nullptr;

    /** Set by the preview holding the button. Without it the point asked
        about is taken as exact, and the reach as at a zoom of 1. */
    Pointer* pointer = nullptr;

    /** Fits the area where the slice could take the pointer to the reach;
        the preview calls it for every button when the zoom changes. */
    void fitPointerArea (float reach) noexcept;

private:
    class RepaintRouter;

    /** The test of a point inside the area where the slice could take the pointer. */
    bool takesPointerNear (int x, int y) const;

    /** Inside, or within the reach of, the outline where the given transform
        of the path draws it: by default the path itself. */
    bool isNearOutline (juce::Point<float> p, float reach, const juce::AffineTransform& drawn = {}) const noexcept;

    juce::Rectangle<float> pathBounds;
    juce::Rectangle<float> pointerArea;
    juce::Rectangle<float> insetBounds;
    juce::Rectangle<float> drawnBounds;
    juce::AffineTransform fillTransform;
    juce::Path dashedOutline;
    bool dashedOutlineMade = false;
    bool hasInside = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliceButton)
};
