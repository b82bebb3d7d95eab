// The preview at scale: a paint visits only the slices that meet the dirty
// area, and a change repaints only what it changed. Both must leave exactly
// the picture a full paint of every slice gives.
#include <gtest/gtest.h>

#include "PreviewFixtures.h"
#include "RepaintRecorder.h"

#include <cmath>

using namespace kintra::test;

namespace
{
constexpr int width = 800, height = 600;

/** Overlapping rectangles and polygons of every size, some reaching out of
    the composition, a few covering most of it; ghosts, a hidden screen and
    thin strips. Ids 1000 on, in screen and slice order. */
void putBusyStage (ChaseController& c)
{
    juce::Random random (25);
    juce::Array<Screen> screens;
    juce::int64 id = 1000;

    for (int s = 0; s < 4; ++s)
    {
        Screen screen;
        screen.uniqueId = s + 1;
        screen.name = "Screen " + juce::String (s + 1);
        screen.enabled = s != 2;

        for (int i = 0; i < 150; ++i)
        {
            const auto big = i % 50 == 0;
            const auto w = big ? 500.0f + random.nextFloat() * 400.0f : 2.0f + random.nextFloat() * 60.0f;
            const auto h = i % 37 == 0 ? 1.0f : (big ? 400.0f : 2.0f + random.nextFloat() * 60.0f);
            const juce::Rectangle<float> r (random.nextFloat() * (width + 40.0f) - 40.0f,
                                            random.nextFloat() * (height + 40.0f) - 40.0f, w, h);
            auto slice = rectangleSlice (id++, r, i % 9 != 0);

            if (i % 3 == 1)
                for (int p = 0; p < 8; ++p)
                {
                    const auto angle = juce::MathConstants<float>::twoPi * (float) p / 8.0f;
                    slice.mask.add ({ r.getCentreX() + std::cos (angle) * w / 2.0f, r.getCentreY() + std::sin (angle) * h / 2.0f });
                }

            screen.slices.add (slice);
        }

        screens.add (screen);
    }

    putStage (c, screens, { width, height });
}

struct PreviewAtScaleFixture : ::testing::Test
{
    PreviewAtScaleFixture()
    {
        controller.dataManager.stopTimer();
        putBusyStage (controller);
        controller.addListener (preview);
        parent.addAndMakeVisible (preview); // owned by the parent
        parent.setVisible (true);
        recorder = new RepaintRecorder (parent);
        parent.setCachedComponentImage (recorder); // owned by the parent
        preview->updateStage();

        StepSlices some;
        for (juce::int64 id = 1000; id < 1600; id += 3)
            some.add (id);
        controller.setCurrentStep (some);

        // One slice under the pointer, one pressed: they draw their name.
        preview->sliceButtons[5]->setState (juce::Button::buttonOver);
        preview->sliceButtons[8]->setState (juce::Button::buttonDown);
    }

    /** The parent (and so the preview) at the scale, as the window paints it. */
    void showAt (float scale)
    {
        preview->setTransform (juce::AffineTransform::scale (scale));
        parent.setSize (juce::roundToInt (width * scale), juce::roundToInt (height * scale));
        recorder->dirty.clear();
    }

    juce::Image paintParent (const juce::RectangleList<int>& clip = {})
    {
        juce::Image image (juce::Image::ARGB, parent.getWidth(), parent.getHeight(), true);
        juce::Graphics g (image);

        if (! clip.isEmpty())
            g.reduceClipRegion (clip);

        parent.paintEntireComponent (g, false);
        return image;
    }

    /** Paints what was asked to be repainted over the last picture, as the
        window does: the dirty areas cleared, then painted. */
    void repaintOver (juce::Image& image)
    {
        for (const auto& area : recorder->dirty)
            image.clear (area);

        juce::Graphics g (image);
        g.reduceClipRegion (recorder->dirty);
        parent.paintEntireComponent (g, false);
        recorder->dirty.clear();
    }

    ChaseController controller;
    juce::Component parent;
    Preview* preview = new Preview (&controller);
    RepaintRecorder* recorder = nullptr;
};

/** The first pixel that differs by more than the tolerance in a channel, or
    an empty text. */
std::string firstDifference (const juce::Image& a, const juce::Image& b, int tolerance = 0)
{
    if (a.getBounds() != b.getBounds())
        return "sizes differ";

    auto differ = [tolerance] (juce::Colour p, juce::Colour q)
    {
        return std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
            || std::abs (p.getBlue() - q.getBlue()) > tolerance || std::abs (p.getAlpha() - q.getAlpha()) > tolerance;
    };

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (differ (a.getPixelAt (x, y), b.getPixelAt (x, y)))
                return "pixel " + std::to_string (x) + ", " + std::to_string (y) + ": "
                       + a.getPixelAt (x, y).toDisplayString (true).toStdString() + " vs "
                       + b.getPixelAt (x, y).toDisplayString (true).toStdString();

    return {};
}

int countPainted (const juce::Image& image)
{
    int painted = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            painted += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return painted;
}
} // namespace

//==============================================================================
TEST_F (PreviewAtScaleFixture, VisitingOnlyTheSlicesInTheClipPaintsWhatPaintingThemAllPaints)
{
    // The preview's own path (the one the window takes) against the
    // framework's walk over every child, at the zooms of a wall and of a
    // close look, for the whole view and for small dirty areas.
    juce::Random random (7);

    for (const auto scale : { 0.07f, 0.37f, 1.0f, 3.5f })
    {
        juce::Array<juce::RectangleList<int>> clips;
        clips.add (juce::RectangleList<int> (juce::Rectangle<int> (0, 0, juce::roundToInt (width * scale), juce::roundToInt (height * scale))));

        for (int i = 0; i < 6; ++i)
        {
            juce::RectangleList<int> clip;
            for (int k = 0; k <= i % 3; ++k)
                clip.add (juce::Rectangle<int> (random.nextInt (juce::roundToInt (width * scale)), random.nextInt (juce::roundToInt (height * scale)),
                                                1 + random.nextInt (30), 1 + random.nextInt (30)));
            clips.add (clip);
        }

        int drawnClips = 0;

        for (const auto& clip : clips)
        {
            const auto size = juce::Rectangle<int> (juce::roundToInt (width * scale), juce::roundToInt (height * scale));
            juce::Image indexed (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);
            juce::Image everyChild (juce::Image::ARGB, size.getWidth(), size.getHeight(), true);

            {
                juce::Graphics g (indexed);
                g.reduceClipRegion (clip);
                g.addTransform (juce::AffineTransform::scale (scale));
                preview->getCachedComponentImage()->paint (g);
            }
            {
                juce::Graphics g (everyChild);
                g.reduceClipRegion (clip);
                g.addTransform (juce::AffineTransform::scale (scale));
                preview->paintEntireComponent (g, false);
            }

            ASSERT_EQ (firstDifference (indexed, everyChild), "") << "scale " << scale << ", clip " << clip.getBounds().toString();
            drawnClips += countPainted (everyChild) > 0 ? 1 : 0;
        }

        EXPECT_GT (drawnClips, clips.size() / 2) << "most areas tried hold slices, at scale " << scale;
    }
}

TEST_F (PreviewAtScaleFixture, WhatAChangeRepaintsBringsThePictureUpToDate)
{
    struct Change
    {
        const char* what;
        std::function<void (ChaseController&, Preview&)> apply;
        bool local; // repaints only a part of the preview
    };

    auto idsFrom = [] (juce::int64 first, juce::int64 last, int stride)
    {
        StepSlices ids;
        for (auto id = first; id <= last; id += stride)
            ids.add (id);
        return ids;
    };

    const Change changes[] = {
        { "a few slices flip", [] (ChaseController& c, Preview&)
          {
              auto ids = c.getStep (c.currentSequence, c.currentStep);
              ids.removeFirstMatchingValue (1003);
              ids.addArray ({ 1001, 1400 });
              c.setCurrentStep (ids);
          }, true },
        { "hundreds flip", [&] (ChaseController& c, Preview&) { c.setCurrentStep (idsFrom (1000, 1599, 2)); }, false },
        { "every slice flips", [&] (ChaseController& c, Preview&) { c.setCurrentStep (idsFrom (1001, 1599, 3)); }, false },
        { "one slice is hidden", [] (ChaseController& c, Preview&) { c.sliceToggled (1010, false, false); }, true },
        { "a ghost is shown", [] (ChaseController& c, Preview&) { c.sliceToggled (1009, true, false); }, true },
        { "a screen is hidden", [] (ChaseController& c, Preview& p)
          {
              c.dataManager.loadTree (DataIdentifiers::Screens).getChild (1).setProperty ("enabled", false, nullptr);
              p.updateSlices();
          }, false },
        { "the factory dots appear", [] (ChaseController&, Preview& p) { p.factoryActive = true; p.updateSlices(); }, false },
    };

    for (const auto scale : { 0.3f, 1.0f, 2.0f })
    {
        showAt (scale);
        auto picture = paintParent();

        for (const auto& change : changes)
        {
            change.apply (controller, *preview);
            const auto dirtyArea = [this]
            {
                double area = 0;
                for (const auto& r : recorder->dirty)
                    area += (double) r.getWidth() * r.getHeight();
                return area;
            }();

            // Where a dirty area cuts through a slice's antialiased edge, the
            // renderer may shade that pixel a level differently: a slice left
            // out of a repaint differs by far more.
            repaintOver (picture);
            ASSERT_EQ (firstDifference (picture, paintParent(), 2), "") << change.what << " at scale " << scale;

            if (change.local)
            {
                EXPECT_LT (dirtyArea, 0.1 * parent.getWidth() * parent.getHeight()) << change.what << " at scale " << scale;
            }
        }

        preview->factoryActive = false;
        preview->updateSlices();
        repaintOver (picture);
    }
}

TEST_F (PreviewAtScaleFixture, ARebuildOrALayoutIsFollowedByTheNextPaint)
{
    // The index follows the children: new buttons, a new composition size.
    showAt (1.0f);
    paintParent();
    putStage (controller, { screenOf (1, { rectangleSlice (1, { 700, 500, 50, 50 }), rectangleSlice (2, { 10, 10, 30, 30 }) }) },
              { width, height });
    preview->updateStage();
    showAt (1.0f);

    const auto afterRebuild = paintParent (juce::RectangleList<int> (juce::Rectangle<int> (690, 490, 80, 80)));
    EXPECT_GT (countPainted (afterRebuild), 2000) << "the new slice in the corner is drawn";
    EXPECT_EQ (countPainted (paintParent (juce::RectangleList<int> (juce::Rectangle<int> (300, 200, 100, 100)))), 0)
        << "nothing is left of the old stage";
}

TEST_F (PreviewAtScaleFixture, HidingAScreenOfAFewSlicesTakesThemOffThePicture)
{
    // Few changed buttons are repainted one by one: a button just hidden
    // repaints nothing itself, so its area is repainted through the preview.
    putStage (controller,
              { screenOf (1, { rectangleSlice (1, { 100, 100, 40, 40 }), rectangleSlice (2, { 300, 200, 60, 30 }) }),
                screenOf (2, { rectangleSlice (3, { 500, 400, 50, 50 }) }) },
              { width, height });
    controller.setCurrentStep ({ 1 });
    preview->updateStage();

    for (const auto scale : { 0.3f, 1.0f })
    {
        showAt (scale);
        auto picture = paintParent();
        const auto firstSlice = (juce::Rectangle<float> (100, 100, 40, 40) * scale).getSmallestIntegerContainer();
        ASSERT_GT (countPainted (paintParent (juce::RectangleList<int> (firstSlice))), 0);

        auto screen = controller.dataManager.loadTree (DataIdentifiers::Screens).getChild (0);
        screen.setProperty ("enabled", false, nullptr);
        preview->updateSlices();
        repaintOver (picture);

        EXPECT_EQ (firstDifference (picture, paintParent()), "") << "at scale " << scale;
        EXPECT_EQ (countPainted (paintParent (juce::RectangleList<int> (firstSlice))), 0) << "at scale " << scale;

        screen.setProperty ("enabled", true, nullptr);
        preview->updateSlices();
        repaintOver (picture);
        EXPECT_EQ (firstDifference (picture, paintParent()), "") << "shown again, at scale " << scale;
    }
}

TEST_F (PreviewAtScaleFixture, OutlinesFromADamagedDocumentPaintAsBefore)
{
    // Coordinates at the edge of what a float holds: the area of such a
    // slice is no longer finite once its name and dot are added.
    putStage (controller,
              { screenOf (1, { rectangleSlice (1, { 10, 10, 50, 50 }),
                               rectangleSlice (2, { -3.0e38f, -3.0e38f, 3.4e38f, 3.4e38f }),
                               maskedSlice (3, points ({ { 3.0e38f, 5 }, { 3.4e38f, 5 }, { 3.4e38f, 50 } })),
                               rectangleSlice (4, { 100, 100, 40, 40 }) }) },
              { width, height });
    preview->updateStage();
    showAt (1.0f);

    for (const auto& clip : { juce::Rectangle<int> (0, 0, width, height), juce::Rectangle<int> (90, 90, 30, 30) })
    {
        juce::Image indexed (juce::Image::ARGB, width, height, true), everyChild (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (indexed);
            g.reduceClipRegion (clip);
            preview->getCachedComponentImage()->paint (g);
        }
        {
            juce::Graphics g (everyChild);
            g.reduceClipRegion (clip);
            preview->paintEntireComponent (g, false);
        }
        EXPECT_EQ (firstDifference (indexed, everyChild), "") << clip.toString();
    }
}
