#include "toolkit/ZoomportComponent.h"

#include <cmath>

//==============================================================================
ZoomportComponent::ZoomportComponent()
    : lassoLookAndFeel (std::make_unique<juce::LookAndFeel_V4>())
{
    // The framework outlines a text button in the combo-box outline colour;
    // the rubber band has none.
    lassoLookAndFeel->setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
    lasso.setLookAndFeel (lassoLookAndFeel.get());
    lasso.setAlpha (0.5f);
    addChildComponent (lasso);
}

ZoomportComponent::~ZoomportComponent()
{
    stopTimer();
    lasso.setLookAndFeel (nullptr);
}

//==============================================================================
void ZoomportComponent::setContent (ZoomableComponent* newContent)
{
    if (newContent == content.get())
        return;

    if (content != nullptr)
        removeChildComponent (content.get());

    content.reset (newContent);

    if (content == nullptr)
        return;

    addAndMakeVisible (*content);
    content->getInterceptsMouseClicks (contentTakesClicks, contentChildrenTakeClicks);
    resetView (1.0f);
    lasso.toFront (false);
}

void ZoomportComponent::addMouseActionFollower (MouseActionFollower* follower)
{
    followers.add (follower);
}

bool ZoomportComponent::hitTest (int x, int y)
{
    for (auto* follower : followers)
        follower->pointerLookedUp (this, { x, y });

    return juce::Component::hitTest (x, y);
}

double ZoomportComponent::scaleOf (const juce::AffineTransform& t) noexcept
{
    // In doubles: far out, the determinant of the float matrix is below the
    // smallest float and would read 0.
    const auto determinant = (double) t.mat00 * (double) t.mat11 - (double) t.mat01 * (double) t.mat10;
    return std::sqrt (std::abs (determinant));
}

float ZoomportComponent::getScale() const
{
    return content != nullptr ? (float) scaleOf (content->getTransform()) : 1.0f;
}

//==============================================================================
void ZoomportComponent::zoomOnPoint (float factor, juce::Point<float> point)
{
    if (content == nullptr)
        return;

    // A factor typed as a long run of digits is infinite, and a scale that
    // reaches 0 or infinity cannot be undone: the content would vanish.
    if (! (std::isfinite (factor) && factor > 0.0f && std::isfinite (point.x) && std::isfinite (point.y)))
        return;

    const auto candidate = juce::AffineTransform::scale (factor, factor, point.x, point.y)
                               .followedBy (content->getTransform());
    const auto newScale = (float) scaleOf (candidate);

    if (! (std::isfinite (newScale) && newScale > 0.0f && newScale <= maxScale && isFinite (candidate)))
        return;

    content->setTransform (candidate);
    content->zoomChanged();

    if (onZoomChanged)
        onZoomChanged (newScale);

    repaint();
}

bool ZoomportComponent::isFinite (const juce::AffineTransform& t) noexcept
{
    for (const auto v : { t.mat00, t.mat01, t.mat02, t.mat10, t.mat11, t.mat12 })
        if (! std::isfinite (v))
            return false;

    return true;
}

juce::Point<float> ZoomportComponent::pivotForLocalPoint (juce::Point<float> localPoint) const
{
    if (content == nullptr)
        return {};

    // The content's transform inverted in doubles: far out, the framework's
    // float inverse finds a determinant of 0 and gives the transform back
    // unchanged, which would put the pivot anywhere.
    const auto& t = content->getTransform();
    const auto determinant = (double) t.mat00 * (double) t.mat11 - (double) t.mat01 * (double) t.mat10;

    if (determinant == 0.0 || ! std::isfinite (determinant))
        return localPoint;

    const auto dx = (double) localPoint.x - (double) t.mat02;
    const auto dy = (double) localPoint.y - (double) t.mat12;
    return { (float) (((double) t.mat11 * dx - (double) t.mat01 * dy) / determinant),
             (float) (((double) t.mat00 * dy - (double) t.mat10 * dx) / determinant) };
}

juce::Point<float> ZoomportComponent::pivotForScreenPosition (juce::Point<float> screenPosition) const
{
    // Converted as floats: deep in, one content pixel spans many screen
    // pixels, and a content point rounded to whole pixels would move the view
    // sideways at every step.
    return pivotForLocalPoint (getLocalPoint (nullptr, screenPosition.roundToInt().toFloat()));
}

void ZoomportComponent::zoomAboutMouse (float factor)
{
    if (content == nullptr)
        return;

    zoomOnPoint (factor, pivotForScreenPosition (juce::Desktop::getInstance().getMainMouseSource().getScreenPosition()));
}

void ZoomportComponent::resetView (float factor)
{
    if (content == nullptr || content->getWidth() <= 0 || content->getHeight() <= 0)
        return;

    const auto s = ((float) getWidth() / (float) content->getWidth()) * factor * 0.75f;

    if (s == 0.0f || ! std::isfinite (s))
        return;

    {
        const juce::ScopedValueSetter<bool> busy (fitting, true);

        content->setTransform ({});
        content->setCentreRelative (0.5f, 0.5f);

        const auto cx = (float) (content->getX() + content->getWidth() / 2);
        const auto cy = (float) (content->getY() + content->getHeight() / 2);
        content->setTransform (juce::AffineTransform::scale (s, s, cx, cy));
    }

    fitFactor = factor;
    fittedBounds = content->getBounds();

    // Without a message loop to end the round, the fit is not held at all.
    if (! fitHeld)
        fitHeld = juce::MessageManager::callAsync ([safeThis = juce::Component::SafePointer<ZoomportComponent> (this)]
        {
            if (safeThis != nullptr)
                safeThis->fitHeld = false;
        });

    if (onZoomChanged)
        onZoomChanged (s);
}

void ZoomportComponent::childBoundsChanged (juce::Component* child)
{
    // Only the content's own extent counts: zooming and panning change its
    // transform, which the framework reports here too.
    if (fitHeld && ! fitting && child != nullptr && child == content.get() && content->getBounds() != fittedBounds)
        resetView (fitFactor);
}

void ZoomportComponent::pan (juce::Point<float> delta)
{
    if (content == nullptr)
        return;

    content->setTransform (juce::AffineTransform::translation (delta).followedBy (content->getTransform()));
    repaint();
}

//==============================================================================
void ZoomportComponent::setPanning (bool shouldPan)
{
    panning = shouldPan;

    if (panning)
    {
        setMouseCursor (juce::MouseCursor::DraggingHandCursor);

        if (content != nullptr)
            content->setInterceptsMouseClicks (false, false);
    }
    else
    {
        setMouseCursor (juce::MouseCursor::ParentCursor);

        if (content != nullptr)
            content->setInterceptsMouseClicks (contentTakesClicks, contentChildrenTakeClicks);
    }

    if (onPanningChanged)
        onPanningChanged (panning);

    repaint();
}

//==============================================================================
void ZoomportComponent::paint (juce::Graphics&)
{
}

void ZoomportComponent::resized()
{
    resetView (1.0f);
}

void ZoomportComponent::mouseEnter (const juce::MouseEvent&)
{
}

void ZoomportComponent::mouseDown (const juce::MouseEvent& e)
{
    if (content == nullptr)
        return;

    lastDragOffset = e.getEventRelativeTo (content.get()).getOffsetFromDragStart();
    dragStep = {};
}

void ZoomportComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (panning)
    {
        if (content == nullptr)
            return;

        if (lasso.isVisible())
            lasso.setVisible (false);

        // Measured in the content's coordinates after each step, so every event
        // adds only the movement since the previous one and the content stays
        // under the pointer whatever the zoom.
        const auto offset = e.getEventRelativeTo (content.get()).getOffsetFromDragStart();
        dragStep = offset - lastDragOffset;
        pan (dragStep.toFloat());
        lastDragOffset = offset;
        return;
    }

    if (! lasso.isVisible())
        lasso.setVisible (true);

    const auto start = e.getMouseDownPosition();
    const auto now = e.getPosition();
    lasso.setBounds (juce::jmin (start.x, now.x), juce::jmin (start.y, now.y),
                     std::abs (now.x - start.x), std::abs (now.y - start.y));
}

void ZoomportComponent::mouseUp (const juce::MouseEvent& e)
{
    if (panning)
    {
        velocity = dragStep.toFloat();
        const auto limit = 10.0f / getScale();

        // A pan that ended with the pointer (almost) at rest does not glide.
        if (std::abs ((float) dragStep.x) < limit)
            velocity.x = 0.0f;

        if (std::abs ((float) dragStep.y) < limit)
            velocity.y = 0.0f;

        startTimer (16);
        return;
    }

    if (! lasso.isVisible())
        return;

    const auto area = lasso.getBounds();

    if (content != nullptr)
        content->areaSelected (content->getLocalArea (this, area), e.mods);

    for (auto* follower : followers)
        follower->areaSelected (this, area, e.mods);

    lasso.setVisible (false);
}

void ZoomportComponent::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const auto factor = juce::jmax (0.5f, juce::jmin (1.5f, 1.0f + wheel.deltaY));
    zoomAboutMouse (factor);
}

void ZoomportComponent::mouseMagnify (const juce::MouseEvent&, float scaleFactor)
{
    zoomAboutMouse (scaleFactor);
}

//==============================================================================
bool ZoomportComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // commandModifier is Cmd on macOS and Ctrl elsewhere.
    if (key == juce::KeyPress ('=', juce::ModifierKeys::commandModifier, 0))
        zoomAboutMouse (1.1f);
    else if (key == juce::KeyPress ('-', juce::ModifierKeys::commandModifier, 0))
        zoomAboutMouse (0.9f);

    return false;
}

bool ZoomportComponent::keyStateChanged (bool, juce::Component*)
{
    const auto spaceDown = juce::KeyPress::isKeyCurrentlyDown (juce::KeyPress::spaceKey);

    if (spaceDown != panning)
        setPanning (spaceDown);

    return false;
}

//==============================================================================
void ZoomportComponent::timerCallback()
{
    pan (velocity);
    velocity *= 0.95f;

    if (std::abs (velocity.x) < 1.0f && std::abs (velocity.y) < 1.0f)
        stopTimer();
}
