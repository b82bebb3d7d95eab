#pragma once

#include "toolkit/FoldableComponent.h"

//==============================================================================
/** One screen's row in the STAGE panel: a foldable header with the screen's
    name over the list of its slice rows. Folded means the screen is hidden;
    the owning panel writes that to the document through onFoldChanged. */
class ScreenBrowserComponent : public FoldableComponent
{
public:
    explicit ScreenBrowserComponent (bool startFolded);
    ~ScreenBrowserComponent() override;

    void paint (juce::Graphics& g) override;

    /** The slice rows follow the width the STAGE list gives this row. */
    void resized() override;

    static constexpr int rowHeight = 25;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScreenBrowserComponent)
};
