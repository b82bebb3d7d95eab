#pragma once

#include "toolkit/FoldableContent.h"

//==============================================================================
/** A side panel that folds away to its header row and opens again with an
    animated resize. The content sits in a viewport below the header; the
    viewport owns it.

    Without a maximum size the panel is as high as header and content together;
    with one (setMaximumSize) it never grows beyond it and the viewport scrolls
    the rest.
*/
class FoldableComponent : public juce::Component
{
public:
    explicit FoldableComponent (bool startFolded);
    ~FoldableComponent() override;

    /** Hands the content to the viewport, which owns it from now on (a previous
        content is deleted), and lays the panel out. */
    void setContent (FoldableContent* newContent);

    /** Lays the panel out again after its content or its maximum size changed. */
    void sizeChanged();

    void setMaximumSize (int maxWidth, int maxHeight);

    /** The fold arrow, in the current colour: pointing right while folded,
        down while open. */
    void drawFoldTriangle (juce::Graphics& g, juce::Point<float> size,
                           juce::Point<float> centre, float thickness);

    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    bool isFolded() const noexcept { return folded; }

    static constexpr int defaultHeaderHeight = 50;
    static constexpr int maximumSizeHeaderHeight = 30;

    /** Called after every fold click with true when the panel is now open. */
    std::function<void (bool)> onFoldChanged;

    juce::Viewport viewport;
    int headerHeight { defaultHeaderHeight };
    bool folded { false };
    FoldableContent* content { nullptr };

private:
    bool hasMaximumSize { false };
    int maximumWidth { 0 };
    int maximumHeight { 0 };
    int laidOutContentHeight { -1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FoldableComponent)
};
