#pragma once

#include "factory/GridPattern.h"
#include "model/UpdateableComponent.h"
#include "toolkit/FoldableComponent.h"
#include "toolkit/IncDecLookAndFeel.h"

//==============================================================================
/** The FACTORY panel: the pattern of the current sequence (grain, flips,
    mirrors, block, repeat, random) and "Reset Grid".

    While the panel is open every change of a control hands a new GridPattern
    to the controller, which stores it and regenerates the current sequence's
    steps. When the sequence changes, the controls show its pattern without
    sending anything back. The panel starts folded; the owner reacts to its
    folding through onFoldChanged.
*/
class FactoryView : public FoldableComponent,
                    public UpdateableComponent
{
public:
    FactoryView();
    ~FactoryView() override;

    /** Loads the current sequence's pattern into the controls, silently. */
    void updateSequence() override;

    /** Sends the controls' pattern to the controller when the panel is open,
        and shows the block and repeat values. */
    void changed();

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The pattern the controls show. */
    GridPattern getPattern() const;

    FoldableContent* controlsContent { nullptr };
    juce::ComboBox grainBox;
    juce::TextButton flipXButton { "Flip X" };
    juce::TextButton flipYButton { "Flip Y" };
    juce::TextButton mirrorXButton { "Mirror X" };
    juce::TextButton mirrorYButton { "Mirror Y" };
    juce::Slider repeatSlider;
    juce::Slider blockSlider;
    juce::Label repeatLabel { {}, "Repeat" };
    juce::Label blockLabel { {}, "Block" };
    juce::Label repeatValueLabel;
    juce::Label blockValueLabel;
    juce::TextButton randomButton { "Random" };
    juce::TextButton resetGridButton { "Reset Grid" };
    IncDecLookAndFeel incDecLookAndFeel;

    static constexpr int contentHeight = 400;

private:
    void showValues();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FactoryView)
};
