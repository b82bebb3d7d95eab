#include "toolkit/CanvasContainer.h"

CanvasContainer::CanvasContainer()
{
    setInterceptsMouseClicks (false, true);
}

CanvasContainer::~CanvasContainer()
{
    for (int i = getNumChildComponents(); --i >= 0;)
    {
        std::unique_ptr<juce::Component> child (getChildComponent (i));
        removeChildComponent (i);
    }
}

void CanvasContainer::paint (juce::Graphics&)
{
}

void CanvasContainer::resized()
{
}

void CanvasContainer::childrenChanged()
{
    adjustBounds();
}

void CanvasContainer::childBoundsChanged (juce::Component*)
{
    adjustBounds();
}

void CanvasContainer::adjustBounds()
{
    juce::Rectangle<int> area;
    bool found = false;

    for (auto* child : getChildren())
    {
        const auto bounds = child->getBounds();

        if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
            continue;

        area = found ? area.getUnion (bounds) : bounds;
        found = true;
    }

    if (! found || area.isEmpty())
        return;

    const juce::Point<int> size { area.getWidth(), area.getHeight() };

    // Changing the children's transforms below reports back here as a child
    // bounds change; an unchanged union size ends that round trip.
    if (size == lastUnionSize)
        return;

    // The zoom port places the canvas where it likes (a fit centres it), so
    // the canvas moves by as much as the children's origin moves instead of
    // going to a place of its own: every child stays where it is on screen
    // while the canvas grows or shrinks around it, even in the middle of a
    // drag that changes the union.
    const auto position = lastUnionSize.isOrigin() ? area.getPosition() - juce::Point<int> (margin, margin)
                                                   : getPosition() + (area.getPosition() - lastUnionOrigin);

    lastUnionSize = size;
    lastUnionOrigin = area.getPosition();
    setBounds (position.x, position.y,
               juce::jmax (0, area.getWidth() + 2 * margin),
               juce::jmax (0, area.getHeight() + 2 * margin));

    const auto shift = juce::AffineTransform::translation ((float) (margin - area.getX()),
                                                           (float) (margin - area.getY()));

    for (auto* child : getChildren())
        child->setTransform (shift);
}
