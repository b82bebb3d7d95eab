#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** The menu bar drawn along the top of a window where the platform has no
    global one.

    The framework's bar highlights the title under the pointer and forgets it
    only when the pointer is seen elsewhere. When a modal dialog opens over
    the window, the bar hears one last mouse exit, with the pointer still on
    the title that opened the menu (chosen with the keys, say), and nothing
    more until the dialog is gone: the title stayed highlighted for as long
    as the dialog was up, and after it had closed with the pointer far away.
    This bar takes a mouse exit for what it says: the pointer is no longer
    over any of its titles.
*/
class WindowMenuBar : public juce::MenuBarComponent
{
public:
    using juce::MenuBarComponent::MenuBarComponent;

    void mouseExit (const juce::MouseEvent& e) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowMenuBar)
};
