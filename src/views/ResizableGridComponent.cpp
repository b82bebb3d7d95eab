#include "views/ResizableGridComponent.h"

#include "model/ChaseController.h"

#include <algorithm>
#include <limits>

ResizableGridComponent::ResizableGridComponent()
{
    // Presses beside the lines belong to the slices or the zoom port beneath.
    setInterceptsMouseClicks (false, true);
}

ResizableGridComponent::~ResizableGridComponent()
{
    selectedBorder = nullptr;
    rowBorders.clear();
    columnBorders.clear();
}

//==============================================================================
void ResizableGridComponent::updateSequence()
{
    selectedBorder = nullptr;

    // Our own commit comes back here: the borders on screen are already the
    // ones just committed, and one of them may be in the middle of a drag.
    if (! committing && controller != nullptr)
    {
        auto borders = controller->getCurrentGridBorders();

        if (! borders.xBorders.isEmpty() || ! borders.yBorders.isEmpty())
        {
            spanMissingAxis (borders);

            rowBorders.clear();
            columnBorders.clear();

            for (const auto x : borders.xBorders)
                columnBorders.add (makeBorder (x - getX(), true));

            for (const auto y : borders.yBorders)
                rowBorders.add (makeBorder (y - getY(), false));
        }

        recalculateBounds (false);
    }

    committing = false;
}

void ResizableGridComponent::spanMissingAxis (SliceGrid::Borders& borders) const
{
    // A stored grid may hold borders on one axis only. Its lines need the
    // other axis to reach across, and an edit has to hand over both lists
    // (with one empty the controller would place both anew and drop the
    // edit): the missing axis becomes one row or column over everything
    // this overlay lies over.
    if (borders.xBorders.isEmpty() == borders.yBorders.isEmpty())
        return;

    juce::Rectangle<int> area;

    if (auto* canvas = getParentComponent())
        for (auto* sibling : canvas->getChildren())
            if (sibling != this && ! sibling->getBounds().isEmpty())
                area = area.isEmpty() ? sibling->getBounds() : area.getUnion (sibling->getBounds());

    if (area.isEmpty())
        return;

    if (borders.yBorders.isEmpty())
        borders.yBorders = { area.getY(), area.getBottom() };
    else
        borders.xBorders = { area.getX(), area.getRight() };
}

GridBorderComponent* ResizableGridComponent::makeBorder (int position, bool vertical)
{
    auto* border = new GridBorderComponent (position, vertical);
    border->onMove = [this] { recalculateBounds (true); };
    border->onHover = [this, border] { select (border); };
    border->onDragStart = [this, border] (bool isVertical) { copy (border, isVertical); };
    addAndMakeVisible (border);
    return border;
}

void ResizableGridComponent::recalculateBounds (bool commit)
{
    if (columnBorders.isEmpty() || rowBorders.isEmpty())
        return;

    auto left = std::numeric_limits<int>::max();
    auto right = std::numeric_limits<int>::min();
    auto top = std::numeric_limits<int>::max();
    auto bottom = std::numeric_limits<int>::min();

    for (auto* border : columnBorders)
    {
        left = juce::jmin (left, border->getX());
        right = juce::jmax (right, border->getRight());
    }

    for (auto* border : rowBorders)
    {
        top = juce::jmin (top, border->getY());
        bottom = juce::jmax (bottom, border->getBottom());
    }

    const auto oldPosition = getPosition();
    const juce::Rectangle<int> fitted (getX() + left, getY() + top, right - left, bottom - top);

    // An unchanged rectangle reports nothing to the canvas, which has to check
    // its size all the same (a border may have moved inside it).
    if (fitted == getBounds())
    {
        if (auto* parent = getParentComponent())
            parent->childBoundsChanged (this);
    }
    else
    {
        setBounds (fitted);
    }

    juce::Array<int> xValues;
    juce::Array<int> yValues;

    for (auto* border : columnBorders)
    {
        xValues.add (border->getX() + oldPosition.x + border->getWidth() / 2);
        border->setBounds (border->getX() - left, border->getY(), border->getWidth(), bottom - top);
    }

    for (auto* border : rowBorders)
    {
        yValues.add (border->getY() + oldPosition.y + border->getHeight() / 2);
        border->setBounds (border->getX(), border->getY() - top, right - left, border->getHeight());
    }

    std::sort (xValues.begin(), xValues.end());
    std::sort (yValues.begin(), yValues.end());

    if (commit && controller != nullptr)
    {
        committing = true;
        controller->setGridBorders (xValues, yValues);
    }
}

//==============================================================================
void ResizableGridComponent::select (GridBorderComponent* border)
{
    if (border == selectedBorder)
        return;

    if (selectedBorder != nullptr)
    {
        selectedBorder->hovered = false;
        selectedBorder->repaint();
    }

    selectedBorder = border;
    border->hovered = true;
    border->toFront (false);
    border->repaint();
}

void ResizableGridComponent::copy (GridBorderComponent* border, bool isVertical)
{
    const auto position = isVertical ? border->getX() + border->getWidth() / 2
                                     : border->getY() + border->getHeight() / 2;

    auto* copyOfBorder = makeBorder (position, isVertical);
    (isVertical ? columnBorders : rowBorders).add (copyOfBorder);
}

//==============================================================================
bool ResizableGridComponent::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto code = key.getKeyCode();
    const auto mods = key.getModifiers();

    if (code != juce::KeyPress::deleteKey && code != juce::KeyPress::backspaceKey)
        return false;

    if (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    if (selectedBorder == nullptr)
        return false;

    // An axis keeps at least two borders: one column or row always remains.
    auto* border = selectedBorder;
    selectedBorder = nullptr;

    if (rowBorders.size() > 2 && rowBorders.contains (border))
        rowBorders.removeObject (border);
    else if (columnBorders.size() > 2 && columnBorders.contains (border))
        columnBorders.removeObject (border);

    // Committed even when nothing was removed, like every other edit.
    recalculateBounds (true);
    selectedBorder = nullptr;

    // Other listeners and the window still see the key.
    return false;
}

//==============================================================================
void ResizableGridComponent::paint (juce::Graphics&)
{
}

void ResizableGridComponent::resized()
{
}
