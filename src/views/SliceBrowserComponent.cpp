/*
 * Draws one row and flips its enabled flag on each mouse release, passing the new state to
 * onToggle and repainting so the box and name show it.
 */
#include "views/SliceBrowserComponent.h"

#include "toolkit/Colors.h"

SliceBrowserComponent::SliceBrowserComponent (juce::int64 sliceUniqueId, bool isEnabled)
    : enabled (isEnabled),
      uniqueId (sliceUniqueId)
{
}

SliceBrowserComponent::~SliceBrowserComponent() = default;

void SliceBrowserComponent::mouseUp (const juce::MouseEvent&)
{
    // The flag flips before the callback runs, so onToggle always receives the new state.
    enabled = ! enabled;

    if (onToggle)
        onToggle (enabled);

    repaint();
}

void SliceBrowserComponent::paint (juce::Graphics& g)
{
    g.fillAll (Colors::Greyscale::base.darker (0.1f));

    // The box sits on a fixed left column so that the boxes of all rows line
    // up under the screens' fold arrows.
    const auto side = getHeight() - 13;
    // With a 20 px row, side is 7 and the box spans x 17 to 24, centred near x 20.
    const juce::Rectangle<float> box ((float) (20 - side / 2), 6.0f, (float) side, (float) side);
    g.setColour (Colors::Primary::base);

    // Rows under 14 px high draw no box.
    if (side > 0)
    {
        if (enabled)
            g.fillRoundedRectangle (box, 2.0f);
        else
            g.drawRoundedRectangle (box, 2.0f, 1.0f);
    }

    if (getName().isEmpty())
        return;

    g.setColour (enabled ? Colors::Greyscale::brightest : Colors::Greyscale::brightest.darker (0.35f));
    g.setFont (juce::Font (11.0f));
    g.drawText (getName(), juce::Rectangle<int> (35, 0, juce::jmax (0, getWidth() - 35), getHeight()),
                juce::Justification::centredLeft, true);
}
