// The pop-up's layout and paint, drawn into images, and its timer without a window.
#include <gtest/gtest.h>

#include "AppDriver.h"
#include "achievements/AchievementComponent.h"
#include "toolkit/Colors.h"

namespace
{
// Paints straight into a cleared ARGB image of the pop-up's size, with no window or peer involved.
juce::Image paintOf (AchievementComponent& popup)
{
    juce::Image image (juce::Image::ARGB, popup.getWidth(), popup.getHeight(), true);
    juce::Graphics g (image);
    popup.paint (g);
    return image;
}

/** Text is anything clearly lighter than the inner panel's fill. */
bool isText (juce::Colour c)
{
    // Sum of the absolute channel differences from the inner panel's fill; over 60 counts as text,
    // so the panel itself and slight antialiasing do not.
    const auto fill = Colors::Primary::darker;
    return std::abs (c.getRed() - fill.getRed()) + std::abs (c.getGreen() - fill.getGreen())
         + std::abs (c.getBlue() - fill.getBlue()) > 60;
}

bool isTitleColour (juce::Colour c)
{
    // The title's colour family is strong red with little blue, which the panel fill and the other
    // rows' text do not match.
    return c.getRed() > 160 && c.getBlue() < 120;
}

/** Text pixels of the area, in the given colour family when asked. */
int textPixels (const juce::Image& image, juce::Rectangle<int> area, bool titleColour = false)
{
    int n = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // With titleColour false every text pixel counts; with it true only text in the
            // title's colours counts.
            n += isText (c) && (! titleColour || isTitleColour (c)) ? 1 : 0;
        }

    return n;
}

/** Text pixels inside the flat part of the inner panel but outside the text area. */
int textOutsideTheTextArea (const juce::Image& image)
{
    // The flat part of the panel lies 20 px inside each edge and the text area 33 px inside, so
    // only the 13 px band between them is checked.
    const auto flat = image.getBounds().reduced (20);
    const auto textArea = image.getBounds().reduced (33);
    int n = 0;

    for (int y = flat.getY(); y < flat.getBottom(); ++y)
        for (int x = flat.getX(); x < flat.getRight(); ++x)
            if (! textArea.contains (x, y) && isText (image.getPixelAt (x, y)))
                ++n;

    return n;
}
/** Where the ink of a line of text lies: its left and right edges, and how
    far the ink of its upper half lies right of the ink of its lower half
    (about zero for upright letters, clearly more for slanted ones). */
struct Ink
{
    // Left and right stay -1 when the area holds no ink.
    int left = -1, right = -1;
    float lean = 0.0f;
};

Ink inkOf (const juce::Image& image, juce::Rectangle<int> area)
{
    Ink ink;
    // Weighted sums of x for the rows above and below the area's middle, giving one ink centroid
    // per half.
    double sumUpper = 0, weightUpper = 0, sumLower = 0, weightLower = 0;
    const auto middle = area.getY() + area.getHeight() / 2;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // Weight is the blue channel's distance from the panel fill, so stronger ink weighs
            // more.
            const auto weight = (double) std::abs (c.getBlue() - Colors::Primary::darker.getBlue());

            // Pixels within 40 of the fill's blue are background and are skipped.
            if (weight < 40)
                continue;

            ink.left = ink.left < 0 ? x : juce::jmin (ink.left, x);
            ink.right = juce::jmax (ink.right, x);
            (y < middle ? sumUpper : sumLower) += weight * x;
            (y < middle ? weightUpper : weightLower) += weight;
        }

    // Lean is left at 0 unless both halves hold ink; otherwise it is the upper centroid's x minus
    // the lower one's.
    if (weightUpper > 0 && weightLower > 0)
        ink.lean = (float) (sumUpper / weightUpper - sumLower / weightLower);

    return ink;
}
} // namespace

TEST (AchievementPopup, IconFollowsTheSizeButNeverGrowsPastEighty)
{
    struct Case { int w, h; juce::Rectangle<int> icon; };
    // The icon sits 35 px in from the top left and takes the size less 70 px, with its width
    // capped at 80: 600 x 120 gives 80 x 50, 300 x 200 gives 80 x 130, 100 x 60 gives 30 x 0, and
    // 40 x 40 gives 0 x 0.
    const Case cases[] = { { 600, 120, { 35, 35, 80, 50 } }, { 300, 200, { 35, 35, 80, 130 } },
                           { 100, 60, { 35, 35, 30, 0 } }, { 40, 40, { 35, 35, 0, 0 } } };
    AchievementComponent popup ("Tweaker", "Change the output setup");
    juce::Component icon;
    // A stack component goes into the pop-up's owning icon pointer; the release at the end keeps
    // the pop-up from deleting it.
    popup.icon.reset (&icon);

    for (const auto& c : cases)
    {
        popup.setSize (c.w, c.h);
        EXPECT_EQ (icon.getBounds(), c.icon) << c.w << " x " << c.h;
    }

    popup.icon.release();
}

TEST (AchievementPopup, ThreeTextRowsRightOfTheIconColumn)
{
    AchievementComponent popup ("Tweaker", "Change the output setup");
    popup.setSize (600, 120);
    const auto image = paintOf (popup);

    // At x 3 lies the outer border in the darkest grey, at x 70 the inner panel's fill.
    EXPECT_EQ (image.getPixelAt (3, 60), Colors::Greyscale::darkest);
    EXPECT_EQ (image.getPixelAt (70, 60), Colors::Primary::darker);
    // The rows span x 123 to 567, right of the icon column; the headline takes y 33 to 45, the
    // title 45 to 69 and the description 69 to 87.
    EXPECT_GT (textPixels (image, { 123, 33, 444, 12 }), 50) << "ACHIEVEMENT UNLOCKED!";
    EXPECT_EQ (textPixels (image, { 123, 33, 444, 12 }, true), 0) << "not in the title's colour";
    EXPECT_GT (textPixels (image, { 123, 45, 444, 24 }, true), 100) << "the title";
    EXPECT_GT (textPixels (image, { 123, 69, 444, 18 }), 100) << "the description";
    EXPECT_EQ (textPixels (image, { 123, 69, 444, 18 }, true), 0);
    // The icon column runs from x 33 to 123, so no text may land there even without an icon.
    EXPECT_EQ (textPixels (image, { 33, 33, 90, 54 }), 0) << "the icon's column stays free";
    EXPECT_EQ (textOutsideTheTextArea (image), 0);
}

TEST (AchievementPopup, RowsShrinkToNothingRatherThanOverflow)
{
    // Sizes too small for the full rows, down to one smaller than the 33 px margins on both sides.
    for (const auto size : { juce::Point<int> (600, 70), juce::Point<int> (600, 80), juce::Point<int> (200, 100),
                             juce::Point<int> (150, 60), juce::Point<int> (60, 60) })
    {
        SCOPED_TRACE (size.toString());
        // The longest title and description, so that overflowing rows would show up as stray text.
        AchievementComponent popup ("Okay, now you're just showing off", "Create a chase with more than 64 steps");
        popup.setSize (size.x, size.y);
        const auto image = paintOf (popup);

        EXPECT_EQ (textOutsideTheTextArea (image), 0);
    }

    // At 600 x 80 the first row still gets its 12 px.
    AchievementComponent popup ("Tweaker", "Change the output setup");
    popup.setSize (600, 80);
    EXPECT_GT (textPixels (paintOf (popup), { 123, 33, 444, 12 }), 50);
}

TEST (AchievementPopup, ALongTitleEndsInAnEllipsis)
{
    // Forty-one wide capitals cannot fit in 444 px, so the title has to be shortened; the
    // description is empty.
    AchievementComponent popup ("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "");
    popup.setSize (600, 120);
    const auto image = paintOf (popup);
    // Written as an artefact for inspection; the stream is rewound and truncated so an older,
    // longer file leaves no bytes behind.
    juce::FileOutputStream out (kintra::test::artefactFolder().getChildFile ("achievement-long-title.png"));
    out.setPosition (0);
    out.truncate();
    juce::PNGImageFormat().writeImageToStream (image, out);

    // The rightmost title pixel, and what lies in the 12 px before it: dots on
    // the baseline, nothing of a cut capital reaching up to the row's top.
    int right = -1;
    // Scans columns from the right and stops at the first one holding title-coloured ink in the
    // title row.
    for (int x = 599; x >= 0 && right < 0; --x)
        if (textPixels (image, { x, 45, 1, 24 }, true) > 0)
            right = x;

    ASSERT_GT (right, 500);
    // 567 is the text area's right edge, 600 less the 33 px margin.
    EXPECT_LT (right, 567) << "inside the text area";
    // The upper 12 px just before the rightmost ink hold no title ink, the lower 12 px do: dots,
    // not the top of a cut-off capital.
    EXPECT_EQ (textPixels (image, { right - 12, 45, 13, 12 }, true), 0);
    EXPECT_GT (textPixels (image, { right - 12, 57, 13, 12 }, true), 0);
}

TEST (AchievementPopup, InAHiddenWindowItHidesWithoutAFadeAndStillGoes)
{
    // A bare component that is never put on the desktop stands in for a hidden window.
    juce::Component window;
    window.setSize (800, 600);
    // The pop-up deletes itself, so a SafePointer is used to see it go.
    juce::Component::SafePointer<AchievementComponent> popup (new AchievementComponent ("Tweaker", "Change"));
    window.addAndMakeVisible (popup.getComponent());
    popup->setBounds (-20, 400, 600, 120);

    // Back-dating the show time lets a direct timerCallback act as if 9.9 s had passed: still
    // visible, not fading.
    popup->shownAtMs = juce::Time::currentTimeMillis() - 9900;
    popup->timerCallback();
    EXPECT_TRUE (popup->isVisible());
    EXPECT_FALSE (popup->fading);

    // Past 10 s it hides and sets fading, but adds no snapshot child and starts no animator, since
    // nothing is showing.
    popup->shownAtMs = juce::Time::currentTimeMillis() - 10100;
    popup->timerCallback();
    EXPECT_FALSE (popup->isVisible());
    EXPECT_TRUE (popup->fading);
    EXPECT_EQ (window.getNumChildComponents(), 1) << "no snapshot to fade";
    EXPECT_FALSE (juce::Desktop::getInstance().getAnimator().isAnimating (popup.getComponent()));

    // Past 12 s the callback deletes the pop-up, which nulls the SafePointer and empties the
    // window.
    popup->shownAtMs = juce::Time::currentTimeMillis() - 12100;
    popup->timerCallback();
    EXPECT_EQ (popup.getComponent(), nullptr);
    EXPECT_EQ (window.getNumChildComponents(), 0);
}

TEST (AchievementPopup, TheHeadlineIsTheEmbeddedBoldFaceSlanted)
{
    AchievementComponent popup ("Tweaker", "Change the output setup");
    popup.setSize (600, 120);
    const auto image = paintOf (popup);
    const juce::Rectangle<int> headline { 123, 33, 444, 12 };
    const auto shown = inkOf (image, headline);

    // The same words upright in the embedded face, on the same panel.
    juce::Image upright (juce::Image::ARGB, 600, 120, true);
    {
        juce::Graphics g (upright);
        g.fillAll (Colors::Primary::darker);
        g.setColour (Colors::Primary::base);
        g.setFont (juce::Font (Colors::bold).withHeight (12.0f));
        g.drawText ("ACHIEVEMENT UNLOCKED!", headline, juce::Justification::topLeft, true);
    }
    const auto reference = inkOf (upright, headline);
    // The reference must have real ink, over 100 px wide, or the comparisons below mean nothing.
    ASSERT_GT (reference.right - reference.left, 100);

    // The embedded face's letters: as wide as upright, give or take the slant.
    EXPECT_NEAR (shown.right - shown.left, reference.right - reference.left, 3)
        << "another typeface has other widths";
    // The shown headline's upper half must sit at least 0.5 px further right of its lower half
    // than the upright reference's does.
    EXPECT_GT (shown.lean - reference.lean, 0.5f) << "leaning right, as italics do: " << shown.lean << " against " << reference.lean;

    auto crop = kintra::test::artefactFolder().getChildFile ("achievement-headline.png");
    // Deleted first so that a failed write leaves no stale crop.
    crop.deleteFile();

    if (auto out = crop.createOutputStream())
        juce::PNGImageFormat().writeImageToStream (image.getClippedImage (headline.expanded (4)), *out);
}

