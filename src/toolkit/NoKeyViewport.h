#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** A viewport that never uses a key. The framework's viewport scrolls with the
    arrow and page keys while it shows a scroll bar and so swallows them; the
    main window needs every arrow key for its own step navigation.
*/
class NoKeyViewport : public juce::Viewport
{
public:
    using juce::Viewport::Viewport;

    bool keyPressed (const juce::KeyPress& key) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoKeyViewport)
};
