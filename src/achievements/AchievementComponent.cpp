#include "achievements/AchievementComponent.h"

namespace
{
constexpr juce::int64 visibleForMs = 10000;
constexpr juce::int64 deletedAfterMs = 12000;
} // namespace

AchievementComponent::AchievementComponent (const juce::String& titleText, const juce::String& descriptionText)
    : title (titleText),
      description (descriptionText)
{
}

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
    window.addAndMakeVisible (this);
    setBounds (-20, 400, 600, 120);
    shownAtMs = juce::Time::currentTimeMillis();
    startTimer (16);
}

//==============================================================================
void AchievementComponent::mouseUp (const juce::MouseEvent&)
{
    delete this;
}

void AchievementComponent::timerCallback()
{
    const auto elapsed = juce::Time::currentTimeMillis() - shownAtMs;

    if (elapsed > visibleForMs)
        setVisible (false);

    if (elapsed > deletedAfterMs)
        delete this;
}

void AchievementComponent::paint (juce::Graphics& g)
{
    auto area = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff202020));
    g.fillRoundedRectangle (area, 20.0f);

    auto text = getLocalBounds().reduced (33);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (12.0f, juce::Font::bold | juce::Font::italic));
    g.drawText ("ACHIEVEMENT UNLOCKED!", text.removeFromTop (12), juce::Justification::topLeft, true);
    g.setFont (juce::Font (25.0f, juce::Font::bold));
    g.drawText (title, text.removeFromTop (24), juce::Justification::topLeft, true);
    g.setFont (juce::Font (17.0f, juce::Font::bold));
    g.drawText (description, text, juce::Justification::topLeft, true);
}
