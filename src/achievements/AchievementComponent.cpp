#include "achievements/AchievementComponent.h"

#include "BinaryData.h"
#include "toolkit/Colors.h"
#include "toolkit/SvgButton.h"

namespace
{
constexpr double fadeAfterSeconds = 10.0;
constexpr double deleteAfterSeconds = 12.0;
constexpr int slideMs = 1000;
constexpr int fadeMs = 1000;
constexpr int margin = 33;
constexpr int iconColumn = 90;

/** How far an italic leans: the shift to the right per pixel of height. */
constexpr float italicSlant = 0.2f;

/** Draws the text in the current font leaning right about its baseline, as
    an italic does. Only the upright bold face is embedded, and asking the
    framework for its italic style looks the family up among the installed
    fonts, which ends in another typeface. */
void drawSlanted (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area)
{
    const juce::Graphics::ScopedSaveState state (g);
    const auto baseline = (float) area.getY() + g.getCurrentFont().getAscent();
    g.addTransform (juce::AffineTransform::shear (-italicSlant, 0.0f).translated (italicSlant * baseline, 0.0f));
    g.drawText (text, area, juce::Justification::topLeft, true);
}
} // namespace

AchievementComponent::AchievementComponent (const juce::String& titleText, const juce::String& descriptionText)
    : title (titleText),
      description (descriptionText)
{
}

AchievementComponent::~AchievementComponent() = default;

bool AchievementComponent::showInActiveWindow (const juce::String& titleText, const juce::String& descriptionText)
{
    auto popup = std::make_unique<AchievementComponent> (titleText, descriptionText);
    auto* window = juce::TopLevelWindow::getActiveTopLevelWindow();

    if (window == nullptr)
        return false;

    // From here on the pop-up owns itself.
    popup.release()->placeIn (*window);
    return true;
}

void AchievementComponent::placeIn (juce::Component& window)
{
    // A direct child of the window, above its content.
    window.addAndMakeVisible (this);

    auto trophy = std::make_unique<SvgButton> (BinaryData::trophy_svg, BinaryData::trophy_svgSize);
    trophy->normalColour = trophy->overColour = trophy->downColour = trophy->disabledColour = Colors::Secondary::base;
    // The trophy is only a picture: a click on it dismisses the pop-up like a
    // click anywhere else on it, rather than pressing a button that does nothing.
    trophy->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*trophy);
    icon = std::move (trophy);

    setBounds (-width, topY, width, height);

    // The animator moves a snapshot and shows the pop-up itself once it has arrived.
    juce::Desktop::getInstance().getAnimator().animateComponent (
        this, { restingX, topY, width, height }, 1.0f, slideMs, true, 1.0, 0.0);

    startTimer (16);
    shownAtMs = juce::Time::currentTimeMillis();
}

//==============================================================================
void AchievementComponent::mouseUp (const juce::MouseEvent&)
{
    delete this;
}

void AchievementComponent::timerCallback()
{
    const auto elapsed = (double) (juce::Time::currentTimeMillis() - shownAtMs) * 0.001;

    if (elapsed > fadeAfterSeconds && ! fading)
    {
        // A hidden window has nothing to fade: the pop-up just goes.
        if (isShowing())
            juce::Desktop::getInstance().getAnimator().animateComponent (
                this, getBounds(), 0.0f, fadeMs, true, 1.0, 1.0);

        setVisible (false);
        fading = true;
    }

    if (elapsed > deleteAfterSeconds)
        delete this;
}

//==============================================================================
void AchievementComponent::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.setColour (Colors::Greyscale::darkest);
    g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, w, h).toFloat(), 20.0f);
    g.setColour (Colors::Primary::darker);
    g.fillRoundedRectangle (juce::Rectangle<int> (10, 10, juce::jmax (w - 20, 0), juce::jmax (h - 20, 0)).toFloat(), 10.0f);

    juce::Rectangle<int> text (margin, margin, juce::jmax (w - 2 * margin, 0), juce::jmax (h - 2 * margin, 0));

    // Rows are cut to the room left, but a glyph taller than its row would
    // still reach into the margin: the text area is the limit for all of them.
    g.reduceClipRegion (text);
    text.removeFromLeft (juce::jmin (text.getWidth(), iconColumn));

    // The embedded face is the bold one already: asking for bold keeps it.
    const auto row = [&] (const juce::String& s, juce::Colour colour, float fontHeight, int rowHeight, bool italic)
    {
        g.setColour (colour);
        g.setFont (juce::Font (Colors::bold).withHeight (fontHeight).withStyle (juce::Font::bold));

        if (italic)
            drawSlanted (g, s, text.removeFromTop (rowHeight));
        else
            g.drawText (s, text.removeFromTop (rowHeight), juce::Justification::topLeft, true);
    };

    row ("ACHIEVEMENT UNLOCKED!", Colors::Primary::base, 12.0f, 12, true);
    row (title, Colors::Secondary::base, 25.0f, 24, false);
    row (description, Colors::Primary::base, 17.0f, text.getHeight(), false);
}

void AchievementComponent::resized()
{
    if (icon != nullptr)
        icon->setBounds (35, 35, juce::jlimit (0, 80, getWidth() - 70), juce::jmax (getHeight() - 70, 0));
}
