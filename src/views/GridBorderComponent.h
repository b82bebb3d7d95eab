#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

//==============================================================================
/** One border of the slice grid, drawn over the preview as a dashed line that
    the user drags: a column border moves only left and right, a row border
    only up and down. Holding Alt when a drag starts leaves a copy behind.

    The component is a band `thickness` wide across the line, so that the thin
    line is easy to hit; the line is centred in it. It only reports what
    happens: the grid overlay owns it and talks to the controller.
*/
class GridBorderComponent : public juce::Component
{
public:
    /** A border whose line runs through `position` (in its parent's
        coordinates) on the axis across it; its length comes from the overlay. */
    GridBorderComponent (int position, bool vertical);
    ~GridBorderComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** After every drag step. */
    std::function<void()> onMove;

    /** When the mouse enters the border. */
    std::function<void()> onHover;

    /** At the first drag event of a press with Alt held, before the border
        moves; given the border's `vertical` flag. */
    std::function<void (bool)> onDragStart;

    juce::ComponentDragger dragger;
    int thickness { 32 };
    bool vertical { false };
    juce::Point<int> pressPosition;
    bool hovered { false };
    bool copied { false };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridBorderComponent)
};
