#pragma once

#include "model/UpdateableComponent.h"
#include "toolkit/FoldableComponent.h"

class SliceBrowserComponent;

//==============================================================================
/** The STAGE panel: every imported screen with its slices. Folding a screen's
    row hides the whole screen; clicking a slice's row hides or shows that
    slice. Hidden screens leave the preview, hidden slices stay there as
    ghosts.

    The listing is rebuilt only when the stage is reloaded (updateStage); in
    between, updateSlices keeps the slice rows' check boxes in step with the
    document.
*/
class StageBrowserComponent : public FoldableComponent,
                              public UpdateableComponent
{
public:
    StageBrowserComponent();
    ~StageBrowserComponent() override;

    void updateStage() override;
    void updateSlices() override;

    void paint (juce::Graphics& g) override;

    /** Every slice row of the current listing, in listing order. Not owned:
        the screens' lists own them. */
    juce::Array<SliceBrowserComponent*> sliceRows;

private:
    void screenFolded (juce::int64 screenId, bool open);
    void sliceClicked (juce::int64 sliceId, bool enabled);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StageBrowserComponent)
};
