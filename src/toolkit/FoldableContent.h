#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** The content of a FoldableComponent. It reports its own resizes, so that the
    panel around it can lay itself out again. */
class FoldableContent : public juce::Component
{
public:
    FoldableContent() = default;
    ~FoldableContent() override = default;

    void resized() override;

    std::function<void()> onResized;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FoldableContent)
};
