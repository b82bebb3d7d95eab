#pragma once

#include "factory/SliceGrid.h"
#include "model/UpdateableComponent.h"
#include "views/GridBorderComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** The slice grid's borders laid over the preview while the FACTORY panel is
    open. Column borders are vertical lines, row borders horizontal ones; they
    are dragged, copied (Alt-drag) and deleted (Delete or Backspace on the
    border the mouse entered last), and every change hands the complete,
    sorted border lists to the controller at once, which regenerates the
    current sequence's steps.

    The overlay lives on the canvas beside the preview, in the composition's
    pixel space, and fits its bounds around its borders. It takes no clicks
    itself, so presses beside the lines reach the slices or the zoom port.
    The owner registers it as a key listener on the component that holds the
    keyboard focus; it never consumes a key.
*/
class ResizableGridComponent : public UpdateableComponent,
                               public juce::Component,
                               public juce::KeyListener
{
public:
    ResizableGridComponent();
    ~ResizableGridComponent() override;

    /** Rebuilds the borders from the controller's current grid, unless the
        notification comes from this overlay's own commit. A grid with
        borders on one axis only is shown with one row (or column) over the
        whole of what the overlay lies over, which an edit then stores. */
    void updateSequence() override;

    /** Fits the overlay around its borders and stretches every border across
        it; with `commit` hands the border values to the controller. */
    void recalculateBounds (bool commit);

    /** A new border whose line runs through `position` (overlay coordinates),
        wired to this overlay and shown; the caller puts it in its list. */
    GridBorderComponent* makeBorder (int position, bool vertical);

    using juce::Component::keyPressed;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    bool committing { false };
    juce::OwnedArray<GridBorderComponent> columnBorders;
    juce::OwnedArray<GridBorderComponent> rowBorders;
    GridBorderComponent* selectedBorder { nullptr };

private:
    void spanMissingAxis (SliceGrid::Borders& borders) const;
    void select (GridBorderComponent* border);
    void copy (GridBorderComponent* border, bool isVertical);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizableGridComponent)
};
