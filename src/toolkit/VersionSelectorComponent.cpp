/*
 * Builds a dialog of two or three picture buttons, each ending the dialog with its own index: 0,
 * 1, or 2 for the maverick picture. resized() lays them out in one wrapping flex row below the
 * title area. ask() returns the answer of a responder set through setTestResponder() without
 * building any dialog; otherwise it shows the chooser modally through the DialogManager and
 * returns what runModally gives.
 */
#include "toolkit/VersionSelectorComponent.h"

#include "BinaryData.h"
#include "toolkit/DialogManager.h"

namespace
{
VersionSelectorComponent::Responder& testResponder()
{
    // A function-local static that starts unset; ask() compares it with nullptr before calling it.
    static VersionSelectorComponent::Responder responder;
    return responder;
}

constexpr int rowTop = 150;
constexpr int rowHeight = 100;
} // namespace

//==============================================================================
VersionSelectorComponent::VersionSelectorComponent (bool withMaverick)
    : DialogComponent ("Choose your flavor...", {}, {})
{
    addPicture (BinaryData::host6_png, BinaryData::host6_pngSize, 0);
    addPicture (BinaryData::host7_png, BinaryData::host7_pngSize, 1);

    if (withMaverick)
        addPicture (BinaryData::maverick_png, BinaryData::maverick_pngSize, 2);

    // Places the buttons added above; later size changes lay them out again.
    resized();
}

VersionSelectorComponent::~VersionSelectorComponent()
{
    imageButtons.clear();
}

void VersionSelectorComponent::addPicture (const void* pngData, int pngSize, int result)
{
    const auto picture = juce::ImageFileFormat::loadFrom (pngData, static_cast<size_t> (pngSize));
    auto* button = new juce::ImageButton();

    button->setImages (true, true, true,
                       picture, 1.0f, juce::Colours::transparentBlack,
                       picture, 1.0f, juce::Colours::white.withAlpha ((juce::uint8) 0x1a),
                       picture, 1.0f, juce::Colours::black.withAlpha ((juce::uint8) 0x1a),
                       0.0f);
    // The index given here is the one endWithChoice receives, for example 2 for the maverick
    // picture.
    button->onClick = [this, result] { endWithChoice (result); };

    addAndMakeVisible (button);
    imageButtons.add (button);
}

//==============================================================================
void VersionSelectorComponent::resized()
{
    DialogComponent::resized();

    // Margins of 25 on the left and right and a row starting 150 down, each clamped to the size.
    // At 400 x 300, left is 25, contentWidth is 400 - 25 - 25 = 350, top is 150 and height is 100;
    // at a width of 30, contentWidth falls to 0.
    const auto left = juce::jmin (25, getWidth());
    const auto contentWidth = juce::jmax (0, getWidth() - left - juce::jmin (25, getWidth() - left));
    const auto top = juce::jmin (rowTop, getHeight());
    const auto height = juce::jmin (rowHeight, getHeight() - top);

    juce::FlexBox row;
    row.flexDirection = juce::FlexBox::Direction::row;
    row.flexWrap = juce::FlexBox::Wrap::wrap;
    row.alignContent = juce::FlexBox::AlignContent::center;
    row.alignItems = juce::FlexBox::AlignItems::stretch;
    row.justifyContent = juce::FlexBox::JustifyContent::spaceBetween;

    // Integer division over one more slot than there are buttons leaves space to share: 350 / 4 =
    // 87 for three buttons. The grow factor and spaceBetween spread what remains.
    const auto itemWidth = (float) (contentWidth / (imageButtons.size() + 1));

    for (auto* button : imageButtons)
        row.items.add (juce::FlexItem (*button)
                           .withWidth (itemWidth).withMinWidth (itemWidth)
                           .withHeight ((float) height).withMinHeight ((float) height)
                           .withFlex (1.5f, 0.5f)
                           .withMargin (3.0f));

    row.performLayout (juce::Rectangle<int> (left, top, contentWidth, height));
}

//==============================================================================
int VersionSelectorComponent::ask (bool withMaverick)
{
    // A set responder answers instead of the dialog, so no modal loop runs.
    if (testResponder() != nullptr)
        return testResponder() (withMaverick);

    VersionSelectorComponent chooser (withMaverick);
    return DialogManager::getInstance()->runModally (chooser);
}

void VersionSelectorComponent::setTestResponder (Responder responder)
{
    // A responder that compares equal to nullptr makes ask() show the dialog again.
    testResponder() = std::move (responder);
}
