/*
 * Draws curved guides above a row of steps from the fields its owner sets. When multiCopy is off,
 * paint draws one curve from source to target. Otherwise it draws one curve to each step that
 * multiCopyTargets returns, faded by alphaOf according to the curve's drawn position. paintPath
 * maps step indices to x positions through centres.
 */
#include "views/CopyGuideComponent.h"

#include "toolkit/Colors.h"

CopyGuideComponent::CopyGuideComponent()
{
    setVisible (false);
    setInterceptsMouseClicks (false, true);
}

CopyGuideComponent::~CopyGuideComponent() = default;

//==============================================================================
juce::Array<CopyGuideComponent::Pair> CopyGuideComponent::multiCopyTargets() const
{
    juce::Array<Pair> pairs;
    const auto count = centres.size();
    const auto distance = std::abs (target - source);

    if (count < 1 || distance == 0 || source < 0)
        return pairs;

    // Walks from the source in strides of the drag distance, wrapping past the last step. For 8
    // steps, source 2 and target 5, the stride is 3, so k is 0, 3 and 6 and the steps are 2, 5 and
    // 0. Step 2 is the source and is skipped, leaving 5 at distance 3 and 0 at distance 2; the
    // distance is the plain index difference, not the wrapped one.
    for (int k = 0; k < count; k += distance)
    {
        const auto step = (source + k) % count;

        if (step != source)
            pairs.add ({ step, std::abs (step - source) });
    }

    // Up to three curves are all drawn alike; more are drawn nearest first.
    if (pairs.size() > 3)
    {
        ComparePair comparator;
        pairs.sort (comparator);
    }

    return pairs;
}

juce::uint8 CopyGuideComponent::alphaOf (int position, int count)
{
    if (count <= 3)
        return 255;

    auto alpha = 1.0;

    // Each position takes away 0.75/count, so the farthest curve keeps more than a quarter of full
    // alpha: with 6 curves, position 2 gives 0.75, or byte 191.
    for (int i = 0; i < position; ++i)
        alpha -= 0.75 / count;

    if (alpha <= 0.0)
        return 0;

    if (alpha >= 1.0)
        return 255;

    return static_cast<juce::uint8> (juce::roundToInt (alpha * 255.0));
}

void CopyGuideComponent::paint (juce::Graphics& g)
{
    if (! multiCopy)
    {
        g.setColour (Colors::Secondary::base);
        paintPath (g, source, target);
        return;
    }

    const auto pairs = multiCopyTargets();

    for (int i = 0; i < pairs.size(); ++i)
    {
        g.setColour (Colors::Secondary::base.withAlpha (alphaOf (i, pairs.size())));
        paintPath (g, source, pairs.getReference (i).index);
    }
}

void CopyGuideComponent::paintPath (juce::Graphics& g, int from, int to)
{
    // An end that is no step (a drag that left the row and came back between
    // the squares) has no place to point at.
    if (! juce::isPositiveAndBelow (from, centres.size()) || ! juce::isPositiveAndBelow (to, centres.size()))
        return;

    // Two ends at the same x would give a curve with no width.
    if (centres[from] == centres[to])
        return;

    const auto xFrom = static_cast<float> (centres[from]);
    const auto xTo = static_cast<float> (centres[to]);

    const auto height = static_cast<float> (getHeight());
    const auto y = height - 25.0f;
    constexpr float dot = 10.0f;

    juce::Path path;
    path.addEllipse (xFrom - dot / 2.0f, y - dot / 2.0f, dot, dot);
    path.startNewSubPath (xFrom, y);
    // The control point sits 85 % of the way toward the target and 105 px above the ends, which
    // lie 25 px above the bottom.
    path.quadraticTo (xFrom + 0.85f * (xTo - xFrom), height - 130.0f, xTo, y);
    path.addEllipse (xTo - dot / 2.0f, y - dot / 2.0f, dot, dot);

    g.strokePath (path, juce::PathStrokeType (5.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void CopyGuideComponent::resized()
{
}
