#pragma once

#include "toolkit/SvgButton.h"
#include "toolkit/ZoomValueComponent.h"
#include "toolkit/ZoomportComponent.h"

#include <memory>

//==============================================================================
/** The zoom bar bound to one zoom port: the zoom as a typed or shown
    percentage, a fit button and a pan toggle that also follows the space bar.
    It takes over the zoom port's two callbacks. */
class ZoomControlComponent : public juce::Component
{
public:
    explicit ZoomControlComponent (ZoomportComponent* zoomportToControl);
    ~ZoomControlComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The percentage shown for a scale, truncated: 1.25 shows "125%", 0.999
        "99%". Float error just below a whole percent does not count. */
    static juce::String percentText (float scale);

    /** The zoom factor typed into the field (1.0 for 100 %); "%" signs are
        ignored and text without a number reads 0. */
    static float typedFactor (const juce::String& text);

    std::unique_ptr<SvgButton> fitButton;
    std::unique_ptr<SvgButton> panButton;
    std::unique_ptr<ZoomValueComponent> valueComponent;

private:
    void showScale (float scale);
    void zoomTo (float target);
    std::unique_ptr<SvgButton> makeButton (const char* svgData, int numBytes);

    ZoomportComponent* zoomport;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomControlComponent)
};
