#include "views/ScreenBrowserComponent.h"

#include "toolkit/Colors.h"

ScreenBrowserComponent::ScreenBrowserComponent (bool startFolded)
    : FoldableComponent (startFolded)
{
}

ScreenBrowserComponent::~ScreenBrowserComponent() = default;

void ScreenBrowserComponent::resized()
{
    // Only the width: the height belongs to the fold and its animation.
    if (content == nullptr || viewport.getWidth() == getWidth())
        return;

    // As the panel lays itself out: a content wider than the viewport for a
    // moment brings scroll bars, which go again once it fits.
    viewport.setSize (getWidth(), viewport.getHeight());

    for (int pass = 0; pass < 2; ++pass)
        content->setSize (juce::jmax (0, viewport.getMaximumVisibleWidth()), content->getHeight());
}

void ScreenBrowserComponent::paint (juce::Graphics& g)
{
    // An open screen is a shade lighter, so hidden screens read as switched off.
    g.fillAll (folded ? Colors::Greyscale::darkest : Colors::Greyscale::darkest.brighter (0.1f));

    const auto header = juce::jmin (getHeight(), headerHeight);
    g.setFont (juce::Font (Colors::bold).withHeight (15.0f).withStyle (juce::Font::bold));
    g.setColour (folded ? Colors::Greyscale::brightest : Colors::Greyscale::brightest.darker (0.1f));
    g.drawText (getName(), juce::Rectangle<int> (35, 0, juce::jmax (0, getWidth() - 35), header),
                juce::Justification::centredLeft, true);

    const auto h = (float) header;
    drawFoldTriangle (g, { 0.12f * h, 0.12f * h }, { 20.0f, h / 2.0f }, 2.0f);
}
