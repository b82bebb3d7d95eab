#include "toolkit/DialogComponent.h"

#include "toolkit/PlatformFonts.h"

namespace
{
// Shown on the task bar, temporary, with a drop shadow: no title bar, no
// close button, not resizable. Only a button ends it.
constexpr int dialogWindowStyle = juce::ComponentPeer::windowAppearsOnTaskbar
                                | juce::ComponentPeer::windowIsTemporary
                                | juce::ComponentPeer::windowHasDropShadow;

constexpr int margin = 25;
constexpr int titleHeight = 100;
constexpr int messageHeight = 192;
constexpr int buttonStripHeight = 100;
constexpr int buttonPadding = 20;
} // namespace

//==============================================================================
DialogComponent::DialogComponent (juce::String title, juce::String message, juce::StringArray buttonTexts)
{
    setLookAndFeel (&buttonLookAndFeel);

    titleLabel.setText (title, juce::dontSendNotification);
    titleLabel.setFont (PlatformFonts::verdana (36.0f, juce::Font::bold));
    addAndMakeVisible (titleLabel);

    messageLabel.setText (message, juce::dontSendNotification);
    messageLabel.setFont (PlatformFonts::verdana (24.0f, juce::Font::plain));
    messageLabel.setMinimumHorizontalScale (1.0f);
    messageLabel.setJustificationType (juce::Justification::topLeft);
    messageViewport.setViewedComponent (&messageLabel, false);
    addAndMakeVisible (messageViewport);

    for (const auto& text : buttonTexts)
    {
        auto* button = buttons.add (new juce::TextButton (text));

        // The separator sits between a button and its right-hand neighbour,
        // which is the one before it in the list: all but the first.
        if (buttonTexts.indexOf (text) != 0)
            button->setConnectedEdges (juce::Button::ConnectedOnRight);

        button->addListener (this);
        addAndMakeVisible (button);
    }

    setSize (800, 450);
    addToDesktop (dialogWindowStyle);
    setCentreRelative (0.5f, 0.5f);
}

DialogComponent::~DialogComponent()
{
    setLookAndFeel (nullptr);
}

//==============================================================================
void DialogComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour.withBrightness (0.5f).withSaturation (0.95f));

    const auto lineY = (float) (getHeight() - buttonStripHeight);
    g.setColour (textColour.withSaturation (0.05f));
    g.drawLine (0.0f, lineY, (float) getWidth(), lineY, 1.0f);
}

void DialogComponent::resized()
{
    auto area = getLocalBounds();
    area.removeFromLeft (margin);
    area.removeFromRight (margin);

    titleLabel.setBounds (area.removeFromTop (titleHeight));
    messageViewport.setBounds (area.removeFromTop (messageHeight));
    layOutMessage();
    layOutButtons (area.getX(), area.getWidth(), juce::jmin (buttonStripHeight, area.getHeight()));
}

void DialogComponent::layOutMessage()
{
    const auto width = juce::jmax (0, messageViewport.getWidth() - messageViewport.getScrollBarThickness());
    const auto textWidth = juce::jmax (0, width - messageLabel.getBorderSize().getLeftAndRight());
    const auto layout = messageLabel.layOut ((float) textWidth);

    // As high as the wrapped text, so that a long message scrolls.
    messageLabel.setBounds (0, 0, width, (int) layout.getHeight() + 10);
}

//==============================================================================
namespace
{
/** The text with every word wider than the line broken over several lines,
    after a "/" where one fits: the framework's layout breaks lines only at
    spaces and cuts off the rest of a long word, and a long path must be
    read whole to tell which file is meant. */
juce::String breakLongWords (const juce::String& text, const juce::Font& font, float width)
{
    if (width <= 0.0f)
        return text;

    juce::String result, word;

    const auto flushWord = [&]
    {
        while (word.length() > 1 && font.getStringWidthFloat (word) > width)
        {
            int fits = 1;
            while (fits < word.length() && font.getStringWidthFloat (word.substring (0, fits + 1)) <= width)
                ++fits;

            const auto slash = word.substring (0, fits).lastIndexOfChar ('/');
            const auto cut = slash > 0 ? slash + 1 : fits;
            result << word.substring (0, cut) << "\n";
            word = word.substring (cut);
        }

        result << word;
        word.clear();
    };

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (juce::CharacterFunctions::isWhitespace (c))
        {
            flushWord();
            result << juce::String::charToString (c);
        }
        else
        {
            word << juce::String::charToString (c);
        }
    }

    flushWord();
    return result;
}
} // namespace

juce::TextLayout DialogComponent::MessageLabel::layOut (float width) const
{
    juce::AttributedString text;
    text.append (breakLongWords (getText(), getFont(), width), getFont(),
                 findColour (textColourId).withMultipliedAlpha (isEnabled() ? 1.0f : 0.5f));
    text.setJustification (getJustificationType());

    juce::TextLayout layout;
    layout.createLayout (text, width, 1.0e7f);
    return layout;
}

void DialogComponent::MessageLabel::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourId));

    const auto area = getBorderSize().subtractedFrom (getLocalBounds()).toFloat();
    layOut (area.getWidth()).draw (g, area);
}

void DialogComponent::layOutButtons (int contentX, int contentWidth, int stripHeight)
{
    const auto buttonHeight = juce::jmax (0, stripHeight - 2 * buttonPadding);
    const auto y = getHeight() - stripHeight + buttonPadding;
    auto free = contentWidth;

    // Right to left: the first button sits at the right edge of the content.
    for (auto* button : buttons)
    {
        const auto wanted = button->getLookAndFeel().getTextButtonWidthToFitText (*button, buttonHeight);
        const auto width = juce::jlimit (0, free, wanted);
        button->setBounds (contentX + free - width, y, width, buttonHeight);
        free -= width;
    }
}

void DialogComponent::buttonClicked (juce::Button* button)
{
    endWithChoice (buttons.indexOf (dynamic_cast<juce::TextButton*> (button)));
}

//==============================================================================
void DialogComponent::endWithChoice (int index)
{
    exitModalState (index >= 0 ? index + 1 : 0);
}

int DialogComponent::choiceFromModalResult (int modalResult) noexcept
{
    return modalResult > 0 ? modalResult - 1 : noChoice;
}
