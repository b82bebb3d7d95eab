/*
 * Lays out a panel with a header row above a viewport that holds the content, sized either to fit
 * header plus content or within a maximum given by setMaximumSize. setContent hooks the content's
 * onResized to sizeChanged, so every resize of the content lays the panel out again and keeps the
 * scroll position at the same fraction. A mouse release on the panel flips folded, animates the
 * panel between header height and its open height, and reports the new state through
 * onFoldChanged. paint draws the name and the fold arrow in the header row.
 */
#include "toolkit/FoldableComponent.h"

#include <cmath>

FoldableComponent::FoldableComponent (bool startFolded)
    : folded (startFolded)
{
    addAndMakeVisible (viewport);
}

FoldableComponent::~FoldableComponent() = default;

//==============================================================================
void FoldableComponent::setContent (FoldableContent* newContent)
{
    viewport.setViewedComponent (newContent, true);
    content = newContent;
    // Forgets the previous content's height, so the next layout takes the new content's own height
    // as its old one.
    laidOutContentHeight = -1;

    if (content != nullptr)
        content->onResized = [this] { sizeChanged(); };

    sizeChanged();
}

void FoldableComponent::sizeChanged()
{
    if (content == nullptr)
        return;

    // The content reports its resize after the fact, so its height before the
    // change is the one this panel last laid out.
    const auto oldPosition = viewport.getViewPositionY();
    const auto oldContentHeight = laidOutContentHeight >= 0 ? laidOutContentHeight : content->getHeight();
    const auto oldViewportHeight = viewport.getHeight();

    if (! hasMaximumSize)
    {
        // Without a maximum, the panel keeps its own width once it has one, otherwise it takes the
        // content's, and the viewport shows the whole content height.
        maximumWidth = getWidth() != 0 ? getWidth() : content->getWidth();
        maximumHeight = headerHeight + content->getHeight();
        viewport.setBounds (0, headerHeight, maximumWidth, content->getHeight());
    }

    // Fitting the content to the visible width can make a vertical scroll bar
    // come or go, which changes the visible width once more.
    const auto visibleWidth = juce::jmax (0, viewport.getMaximumVisibleWidth());
    content->setSize (visibleWidth, content->getHeight());

    if (const auto newVisibleWidth = juce::jmax (0, viewport.getMaximumVisibleWidth()); newVisibleWidth != visibleWidth)
        content->setSize (newVisibleWidth, content->getHeight());

    viewport.setSize (viewport.getWidth(),
                      juce::jmax (0, juce::jmin (maximumHeight - headerHeight, content->getHeight())));

    setBounds (getX(), getY(), maximumWidth,
               folded ? headerHeight : juce::jmin (headerHeight + viewport.getHeight(), maximumHeight));

    // The scroll position keeps its fraction of the range. For example, old content 400 and
    // viewport 100 at position 150 give a range of 300; new content 700 with viewport 100 gives
    // 600, so the new position is 300. Content that fitted before (range 0 or less) scrolls to the
    // top.
    const auto oldRange = oldContentHeight - oldViewportHeight;
    const auto newRange = content->getHeight() - viewport.getHeight();
    const auto newPosition = oldRange > 0
        ? juce::jmax (0, juce::roundToInt ((double) newRange * oldPosition / oldRange))
        : 0;

    laidOutContentHeight = content->getHeight();
    viewport.setViewPosition (juce::jmax (0, content->getWidth() - viewport.getWidth()), newPosition);
}

void FoldableComponent::setMaximumSize (int maxWidth, int maxHeight)
{
    hasMaximumSize = true;
    maximumWidth = maxWidth;
    maximumHeight = maxHeight;

    // Uses the constant directly because headerHeight only changes on the next line.
    setBounds (getX(), getY(), maxWidth, folded ? maximumSizeHeaderHeight : maxHeight);
    headerHeight = maximumSizeHeaderHeight;
    viewport.setBounds (getLocalBounds().withTrimmedTop (maximumSizeHeaderHeight));

    sizeChanged();
}

//==============================================================================
void FoldableComponent::mouseUp (const juce::MouseEvent&)
{
    folded = ! folded;

    // The same open height that sizeChanged gives the panel.
    const auto target = folded ? headerHeight
                               : juce::jmin (headerHeight + viewport.getHeight(), maximumHeight);
    // The duration in milliseconds is the distance in pixels, kept between 250 and 500. Opening
    // from 30 to 330 takes 300 ms.
    const auto duration = juce::jlimit (250, 500, std::abs (getHeight() - target));

    juce::Desktop::getInstance().getAnimator().animateComponent (
        this, { getX(), getY(), maximumWidth, target }, 1.0f, duration, false, 0.0, 0.0);

    if (onFoldChanged)
        onFoldChanged (! folded);
}

void FoldableComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.drawFittedText (getName(),
                      { 35, 0, juce::jmax (0, getWidth() - 35), juce::jmax (0, headerHeight) },
                      juce::Justification::centredLeft, 1, 1.0f);

    // Arrow 5 wide and 10 high, centred at x 15 halfway down the header.
    drawFoldTriangle (g, { 5.0f, 5.0f }, { 15.0f, (float) (headerHeight / 2) }, 2.0f);
}

void FoldableComponent::drawFoldTriangle (juce::Graphics& g, juce::Point<float> size,
                                          juce::Point<float> centre, float thickness)
{
    juce::Path arrow;
    arrow.startNewSubPath (centre.x - size.x / 2.0f, centre.y - size.y);
    arrow.lineTo (centre.x + size.x / 2.0f, centre.y);
    arrow.lineTo (centre.x - size.x / 2.0f, centre.y + size.y);

    // A quarter turn about the centre turns the right-pointing arrow to point down on screen.
    if (! folded)
        arrow.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi,
                                                               centre.x, centre.y));

    g.strokePath (arrow, juce::PathStrokeType (thickness, juce::PathStrokeType::beveled,
                                               juce::PathStrokeType::butt));
}
