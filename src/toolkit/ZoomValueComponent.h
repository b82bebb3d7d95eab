#pragma once

#include "toolkit/FlatTextEditor.h"
#include "toolkit/SvgButton.h"

#include <functional>
#include <memory>

//==============================================================================
/** The zoom bar's percent field: a pill with the zoom as a percentage and a
    small magnifier beside it. */
class ZoomValueComponent : public juce::Component
{
public:
    ZoomValueComponent();
    ~ZoomValueComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Told the typed zoom factor (1.0 for 100 %). */
    std::function<void (float)> onValueEntered;

    std::unique_ptr<FlatTextEditor> textField;
    std::unique_ptr<SvgButton> magnifierIcon;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomValueComponent)
};
