#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** The look of the main window: buttons, labels, combo boxes and text fields
    as filled pills without outlines, in the palette and the embedded bold face.

    Installed by its owner on a parent component, it draws every child that
    has no look-and-feel of its own. Like every look-and-feel it must outlive
    the components that use it: set them back to none before destroying it.

    Every pop-up menu opened from inside that parent (a combo box's list, a
    text field's context menu, the menu bar's menus) is drawn by it, so it is
    also the one place that learns when any of them has gone.
*/
class FlatLookAndFeel : public juce::LookAndFeel_V4,
                        private juce::ComponentListener
{
public:
    FlatLookAndFeel();
    ~FlatLookAndFeel() override;

    /** Called when the window of a pop-up menu drawn with this look has gone,
        whether an item was chosen or the menu was dismissed. */
    std::function<void()> onPopupMenuClosed;

    void preparePopupMenuWindow (juce::Component& window) override;

    //==============================================================================
    /** A filled dot instead of a check mark. */
    juce::Path getTickShape (float height) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void fillTextEditorBackground (juce::Graphics&, int width, int height, juce::TextEditor&) override;
    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void drawComboBoxTextWhenNothingSelected (juce::Graphics&, juce::ComboBox&, juce::Label&) override;

    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

protected:
    /** Height 14 on a typeface of this look-and-feel's own, made from the
        embedded bold font data; every font handed out is a copy of it. */
    juce::Font font;

private:
    void componentBeingDeleted (juce::Component& window) override;

    void drawSliderPointers (juce::Graphics&, int x, int y, int width, int height,
                             float minSliderPos, float maxSliderPos, float trackWidth, juce::Slider&);

    juce::Array<juce::Component::SafePointer<juce::Component>> popupWindows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlatLookAndFeel)
};
