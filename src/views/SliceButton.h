#pragma once

#include "model/Slice.h"
#include "views/MultiDragButton.h"
#include "views/PathButton.h"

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

    /** Takes the pointer where the slice is drawn: inside its outline (tested
        at (x + 1, y + 1), one pixel in), or within half a pixel of an outline
        that has an inside. The framework hands over the pointer rounded to
        whole pixels of the preview and its path test refuses points on the
        outline's bounds, so a strip one pixel thick or thinner would contain
        no point it is ever asked about. Ghosts never take it. */
    bool hitTest (int x, int y) override;
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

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

private:
    class RepaintRouter;

    bool isNearOutline (juce::Point<float> p) const noexcept;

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
