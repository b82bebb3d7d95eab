#include "toolkit/ZoomControlComponent.h"

#include "BinaryData.h"
#include "toolkit/Colors.h"

#include <cmath>

ZoomControlComponent::ZoomControlComponent (ZoomportComponent* zoomportToControl)
    : zoomport (zoomportToControl)
{
    valueComponent = std::make_unique<ZoomValueComponent>();
    valueComponent->textField->onTextEntered = [this] (juce::String text)
    {
        const auto factor = typedFactor (text);

        if (factor > 0.0f && valueComponent->onValueEntered)
            valueComponent->onValueEntered (factor);

        // Whatever was typed, the field ends up showing the real zoom: a zoom
        // port that refused the step, or a text without a number, leaves it
        // as it was.
        if (zoomport != nullptr)
            showScale (zoomport->getScale());
    };
    addAndMakeVisible (*valueComponent);
    valueComponent->onValueEntered = [this] (float target) { zoomTo (target); };

    if (zoomport != nullptr)
        zoomport->onZoomChanged = [this] (float scale) { showScale (scale); };

    fitButton = makeButton (BinaryData::compress_svg, BinaryData::compress_svgSize);
    fitButton->onClick = [this]
    {
        if (zoomport != nullptr)
            zoomport->resetView (1.0f);
    };

    panButton = makeButton (BinaryData::hand_svg, BinaryData::hand_svgSize);
    panButton->setClickingTogglesState (true);
    panButton->onClick = [this]
    {
        if (zoomport != nullptr)
            zoomport->setPanning (panButton->getToggleState());
    };

    // The space bar switches pan mode in the zoom port itself: show it
    // without clicking back.
    if (zoomport != nullptr)
        zoomport->onPanningChanged = [this] (bool panning)
        {
            panButton->setToggleState (panning, juce::dontSendNotification);
        };

    setInterceptsMouseClicks (false, true);
}

ZoomControlComponent::~ZoomControlComponent()
{
    valueComponent.reset();
    panButton.reset();
    fitButton.reset();
}

std::unique_ptr<SvgButton> ZoomControlComponent::makeButton (const char* svgData, int numBytes)
{
    auto button = std::make_unique<SvgButton> (svgData, numBytes);
    button->normalColour = Colors::Primary::base;
    button->overColour = Colors::Primary::brighter;
    button->downColour = Colors::Secondary::base;
    button->disabledColour = Colors::Primary::base;
    addAndMakeVisible (*button);
    return button;
}

//==============================================================================
juce::String ZoomControlComponent::percentText (float scale)
{
    // The scale is read back from the float transform, a few units in the
    // last place off what was set (a typed 210 % comes back as 2.0999999):
    // truncating that error away would show one percent less than was typed.
    const auto percent = (double) scale * 100.0;
    const auto shown = percent + std::abs (percent) * 4.0e-6;

    // Casting a value beyond an int (or NaN) is undefined and showed
    // "-2147483648%"; the zoom port never reports such a scale, but the
    // field must not depend on it.
    if (! std::isfinite (shown))
        return "0%";

    return juce::String ((int) juce::jlimit (-2147483647.0, 2147483647.0, shown)) + "%";
}

float ZoomControlComponent::typedFactor (const juce::String& text)
{
    // Read as a double: a long run of digits must not overflow an int.
    return (float) (text.removeCharacters ("%").getDoubleValue() / 100.0);
}

void ZoomControlComponent::showScale (float scale)
{
    valueComponent->textField->setText (percentText (scale));
}

void ZoomControlComponent::zoomTo (float target)
{
    if (zoomport == nullptr || zoomport->content == nullptr)
        return;

    const auto current = zoomport->getScale();
    const auto centre = zoomport->getLocalBounds().getCentre();

    zoomport->zoomOnPoint (target / current, zoomport->pivotForLocalPoint (centre.toFloat()));
}

//==============================================================================
void ZoomControlComponent::paint (juce::Graphics& g)
{
    g.setColour (Colors::Greyscale::darker.withAlpha ((juce::uint8) 0xbf));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
}

void ZoomControlComponent::resized()
{
    auto area = getLocalBounds().reduced (10);

    const auto valueSlot = area.removeFromLeft (60);
    valueComponent->setBounds (valueSlot.getX(), valueSlot.getY() + 2, valueSlot.getWidth(),
                               juce::jmax (0, area.getHeight() - 4));

    area.removeFromLeft (30);
    fitButton->setBounds (area.removeFromLeft (20).reduced (5, 2));
    panButton->setBounds (area.removeFromLeft (20).reduced (5, 2));
}
