#include "views/SliceButton.h"

#include "toolkit/Colors.h"

#include <cmath>

namespace
{
const juce::Array<juce::Point<float>>& outlineOf (const Slice& slice)
{
    return slice.mask.isEmpty() ? slice.inputRect : slice.mask;
}

constexpr float dotDiameter = 6.0f;
constexpr float nameHeight = 24.0f;

/** Half a pixel of the view at a zoom of 1. */
constexpr float halfAPixel = 0.5f;

/** Whether the closed outline encloses any area worth drawing (by its
    shoelace sum, twice the area in square pixels): a point, or points on
    one line, draw nothing. */
bool enclosesArea (const juce::Array<juce::Point<float>>& outline, float width, float height)
{
    double sum = 0.0;

    for (int i = 0; i < outline.size(); ++i)
    {
        const auto& a = outline.getReference (i);
        const auto& b = outline.getReference ((i + 1) % outline.size());
        sum += (double) a.x * width * b.y * height - (double) b.x * width * a.y * height;
    }

    return std::abs (sum) > 1.0e-3;
}

juce::Font nameFont()
{
    return juce::Font (Colors::bold).withHeight (nameHeight).boldened();
}

/** The least room the name takes around the centre of the outline, however
    small the outline: one line of the font's height, and on a slice too
    narrow for any letter still the ellipsis the fitted text falls back to. */
juce::Point<float> nameMinimumSize()
{
    static const juce::Point<float> size { nameFont().getStringWidthFloat ("...") + 1.0f, nameHeight + 1.0f };
    return size;
}

/** Maps the source rectangle onto the target one, each axis on its own. A
    flat outline (a line) keeps its scale on the flat axis instead of
    dividing by zero. */
juce::AffineTransform stretchOnto (juce::Rectangle<float> source, juce::Rectangle<float> target)
{
    const auto sx = source.getWidth() > 0.0f ? target.getWidth() / source.getWidth() : 1.0f;
    const auto sy = source.getHeight() > 0.0f ? target.getHeight() / source.getHeight() : 1.0f;

    return juce::AffineTransform::translation (-source.getX(), -source.getY())
        .scaled (sx, sy)
        .translated (target.getX(), target.getY());
}
/** Holds a button's toggle state without telling anybody of changes.
    The framework's own value source posts one message per change, and the
    button hears its own change back through it: for a step over thousands
    of slices that queues thousands of messages which all find their button
    already up to date. A slice button's state changes only through
    setToggleState, which repaints and notifies by itself. */
class QuietValueSource : public juce::Value::ValueSource
{
public:
    juce::var getValue() const override { return value; }
    void setValue (const juce::var& newValue) override { value = newValue; }

private:
    juce::var value;
};
} // namespace

//==============================================================================
/** Every slice button covers the whole preview, so the framework would
    repaint the whole preview whenever one slice changes. This narrows each
    repaint to the area the slice actually draws into. */
class SliceButton::RepaintRouter : public juce::CachedComponentImage
{
public:
    explicit RepaintRouter (SliceButton& b) : owner (b) {}

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }

    bool invalidateAll() override
    {
        if (! heldByPreview())
            repaintInParent (dirtyArea());

        return false;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        if (! heldByPreview())
            repaintInParent (dirtyArea().getIntersection (area));

        return false;
    }

    void releaseResources() override {}

private:
    /** A step over a whole wall changes thousands of buttons while the
        preview holds their repaints back: finding the area of each would
        cost more than the change itself. */
    bool heldByPreview() const
    {
        return owner.repaintsHeld != nullptr && *owner.repaintsHeld;
    }

    juce::Rectangle<int> dirtyArea() const
    {
        const auto scale = juce::Component::getApproximateScaleFactorForComponent (&owner);
        return owner.getDrawnArea (scale).getSmallestIntegerContainer();
    }

    void repaintInParent (juce::Rectangle<int> area) const
    {
        if (auto* parent = owner.getParentComponent(); parent != nullptr && ! area.isEmpty())
            parent->repaint (area + owner.getPosition());
    }

    SliceButton& owner;
};

//==============================================================================
SliceButton::SliceButton (const Slice& sliceToShow, juce::Point<int> compositionSize)
    : PathButton (outlineOf (sliceToShow), compositionSize),
      MultiDragButton ({}),
      slice (sliceToShow)
{
    setName (slice.name);

    // The keyboard belongs to the window's content: a focused button would
    // click on Return and keep keys from the zoom port.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);

    getToggleStateValue().referTo (juce::Value (new QuietValueSource()));

    const auto width = axisScale (compositionSize.x);
    const auto height = axisScale (compositionSize.y);

    path.clear();
    path.setUsingNonZeroWinding (true);

    for (int i = 0; i < points.size(); ++i)
    {
        const juce::Point<float> p { points.getReference (i).x * width, points.getReference (i).y * height };

        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }

    if (! points.isEmpty())
        path.closeSubPath();

    pathBounds = path.getBounds();
    fitPointerArea (halfAPixel);

    hasInside = enclosesArea (points, width, height);

    insetBounds = pathBounds;

    if (pathBounds.getWidth() > 1.0f && pathBounds.getHeight() > 1.0f)
        insetBounds = pathBounds.reduced (0.5f);

    fillTransform = stretchOnto (pathBounds, insetBounds);

    // The name is centred on the outline and may stand out of a thin one;
    // every repaint and the clip of each paint must take it in.
    const auto nameSize = nameMinimumSize();
    const auto nameArea = juce::Rectangle<float> (juce::jmax (insetBounds.getWidth(), nameSize.x),
                                                  juce::jmax (insetBounds.getHeight(), nameSize.y))
                              .withCentre (insetBounds.getCentre());
    drawnBounds = pathBounds.expanded (dotDiameter / 2.0f).getUnion (nameArea);

    // With thousands of full-size siblings, the framework's clipped painting
    // scans every later sibling for each one; the clip is narrowed by hand
    // in paintButton instead.
    setPaintingIsUnclipped (true);
    setCachedComponentImage (new RepaintRouter (*this));
}

SliceButton::~SliceButton() = default;

//==============================================================================
void SliceButton::Pointer::aimAt (const juce::Component& component, juce::Point<float> positionInComponent)
{
    position = positionInComponent;
    rounded = position.roundToInt();

    // The zoom between the window and the component: the pointer comes in
    // the window's units, whatever the display's own scale.
    juce::AffineTransform toWindow;

    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        toWindow = toWindow.followedBy (c->getTransform());

    // In doubles: far out, the determinant of the float matrix is below the
    // smallest float.
    const auto determinant = (double) toWindow.mat00 * (double) toWindow.mat11
                           - (double) toWindow.mat01 * (double) toWindow.mat10;
    const auto scale = std::sqrt (std::abs (determinant));
    const auto wanted = scale > 0.0 ? (double) halfAPixel / scale : 0.0;
    const auto newReach = wanted > 0.0 && wanted < 1.0e30 ? (float) wanted : halfAPixel;

    if (newReach != reach)
    {
        reach = newReach;

        if (onReachChanged != nullptr)
            onReachChanged();
    }
}

bool SliceButton::hitTest (int x, int y)
{
    const auto px = (float) x;
    const auto py = (float) y;

    // Almost every slice of a large mapping lies far from the pointer: one
    // test against the area where it could take it settles those.
    if (ghost || px < pointerArea.getX() || px > pointerArea.getRight()
              || py < pointerArea.getY() || py > pointerArea.getBottom())
        return false;

    return takesPointerNear (x, y);
}

// Out of line: the test above runs for every slice at every movement of the
// pointer, and stays shortest without this part's registers to save.
[[gnu::noinline]] bool SliceButton::takesPointerNear (int x, int y) const
{
    const auto px = (float) x;
    const auto py = (float) y;

    static const Pointer atZoomOne;
    const auto& aim = pointer != nullptr ? *pointer : atZoomOne;
    const bool atThePointer = aim.rounded.x == x && aim.rounded.y == y;

    // Magnified, a whole pixel of the preview spans many pixels of the view:
    // the test one pixel in would take presses far above and left of the
    // slice, and so would the half pixel between the outline and its fill,
    // which is drawn inset. There the pointer's own point is known to a
    // fraction of a pixel, and a slice takes it only inside or within half a
    // pixel of the view around its outline as it is drawn.
    if (atThePointer && aim.reach < halfAPixel)
        return isNearOutline (aim.position, aim.reach, fillTransform);

    if (path.contains (px + 1.0f, py + 1.0f))
        return true;

    return isNearOutline (atThePointer ? aim.position : juce::Point<float> (px, py), aim.reach);
}

void SliceButton::fitPointerArea (float reach) noexcept
{
    // The pointer may lie half a unit from the point asked about, and the
    // test one pixel in reaches a pixel left of and above the outline.
    const auto around = reach + 0.5f;
    const auto before = juce::jmax (1.0f, around);

    pointerArea = juce::Rectangle<float>::leftTopRightBottom (pathBounds.getX() - before, pathBounds.getY() - before,
                                                             pathBounds.getRight() + around,
                                                             pathBounds.getBottom() + around);
}

bool SliceButton::isNearOutline (juce::Point<float> p, float reach, const juce::AffineTransform& drawn) const noexcept
{
    // The point taken back onto the path; the drawing only ever shrinks the
    // path, so the reach there is at most the reach over the smaller scale.
    const bool asPath = drawn.isIdentity();
    const auto onPath = asPath ? p : p.transformedBy (drawn.inverted());
    const auto reachOnPath = asPath ? reach : reach / juce::jmin (std::abs (drawn.mat00), std::abs (drawn.mat11));

    // The pointer area leaves half a unit more for the pointer's own point;
    // any other point that far out is settled here, before the costly
    // nearest point.
    if (! pathBounds.expanded (reachOnPath).contains (onPath))
        return false;

    if (path.contains (onPath))
        return true;

    if (! hasInside)
        return false;

    // Measured where the outline is drawn, from a point of it.
    juce::Point<float> nearest;
    path.getNearestPoint (onPath, nearest);
    return nearest.transformedBy (drawn).getDistanceFrom (p) <= reach;
}

void SliceButton::mouseDrag (const juce::MouseEvent& e)
{
    if (auto* parent = getParentComponent(); parent != nullptr && pointer != nullptr)
        pointer->aimAt (*parent, e.getEventRelativeTo (parent).position);

    MultiDragButton::mouseDrag (e);
}

juce::Rectangle<float> SliceButton::getDrawnArea (float scale) const noexcept
{
    const auto devicePixel = scale > 0.0f ? 1.0f / scale : 1.0f;
    return drawnBounds.expanded (devicePixel);
}

void SliceButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto area = getDrawnArea (g.getInternalContext().getPhysicalPixelScaleFactor()).getSmallestIntegerContainer();

    // Most slices lie outside the dirty area or the view: the test is cheap,
    // reducing the clip is not.
    if (! g.clipRegionIntersects (area) || ! g.reduceClipRegion (area))
        return;

    if (ghost)
    {
        if (! dashedOutlineMade)
        {
            const float dash[] = { 8.0f, 8.0f };
            juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
                .createDashedStroke (dashedOutline, path, dash, 2, fillTransform);
            dashedOutlineMade = true;
        }

        g.setColour (Colors::Primary::darker);
        g.fillPath (dashedOutline);
        return;
    }

    auto r = insetBounds;

    if (shouldDrawButtonAsDown)
        r = r.reduced (r.getWidth() * 0.01f, r.getHeight() * 0.01f);

    const auto on = getToggleState();

    if (on)
        g.setColour (shouldDrawButtonAsHighlighted ? Colors::Secondary::brightest : Colors::Secondary::base);
    else
        g.setColour (shouldDrawButtonAsHighlighted ? Colors::Primary::darker.brighter (0.1f) : Colors::Primary::darker);

    g.fillPath (path, fillTransform);

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (Colors::Primary::darkest);
        g.setFont (nameFont());
        g.drawFittedText (getName(), r.toNearestInt(), juce::Justification::centred, 1);
    }
    else if (factoryActive)
    {
        g.setColour (on ? Colors::Secondary::darker : Colors::Secondary::base);
        g.fillEllipse (juce::Rectangle<float> (dotDiameter, dotDiameter).withCentre (r.getCentre()));
    }
}
