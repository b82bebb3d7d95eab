// What the pixel map shows, read back from the rendered pixels.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "views/PixelMapCreator.h"
#include "views/PixelMapFixtures.h"

#include <sys/inotify.h>
#include <unistd.h>

using namespace kintra::test;
using namespace kintra::test::pixelmap;

namespace
{
struct CheckCase
{
    int width, height, columns, rows;
};

void expectNear (juce::Colour actual, juce::Colour expected, const char* what)
{
    EXPECT_NEAR (actual.getRed(), expected.getRed(), 1) << what;
    EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 1) << what;
    EXPECT_NEAR (actual.getBlue(), expected.getBlue(), 1) << what;
    EXPECT_EQ (actual.getAlpha(), 255) << what;
}
} // namespace

TEST (PixelMapCreatorTest, CheckCountsFollowTheDivisorRule)
{
    const CheckCase cases[] = {
        { 1920, 1080, 16, 9 }, // pair 120/120
        { 400, 400, 5, 5 },    // 100/100 and 80/80 tie: the later wins
        { 250, 130, 3, 1 },    // nothing divides: about 80 px
        { 240, 130, 2, 1 },    // only the width divides: 120 leaves the least of 130
        { 130, 240, 1, 2 },    // only the height divides
        { 480, 50, 6, 1 },     // 120, 96 and 80 all leave 50: the smallest
        { 0, 0, 1, 1 },        // never fewer than one check
        { 50, 20, 1, 1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PixelMapCreator::checkCounts (c.width, c.height), juce::Point<int> (c.columns, c.rows))
            << c.width << " x " << c.height;
}

TEST (PixelMapCreatorTest, FullCompositionSliceGets16By9ChecksOf120Pixels)
{
    const auto image = PixelMapCreator::render (screensOf ({ screenOf ({ rectSlice ("Full", 0, 0, 1920, 1080) }) }),
                                                { 1920, 1080 });

    ASSERT_EQ (image.getWidth(), 1920);
    ASSERT_EQ (image.getHeight(), 1080);
    EXPECT_EQ (image.getFormat(), juce::Image::ARGB);

    EXPECT_EQ (checksAlong (image, { 0, 60 }, { 1, 0 }, 1920, red, redDarkened), 16);
    EXPECT_EQ (checksAlong (image, { 60, 0 }, { 0, 1 }, 1080, red, redDarkened), 9);

    // Red first, then red darkened by 0.4, in whole 120 px checks.
    EXPECT_EQ (image.getPixelAt (119, 60), red);
    EXPECT_EQ (image.getPixelAt (120, 60), redDarkened);
    EXPECT_EQ (image.getPixelAt (239, 60), redDarkened);
    EXPECT_EQ (image.getPixelAt (240, 60), red);
    EXPECT_EQ (image.getPixelAt (60, 119), red);
    EXPECT_EQ (image.getPixelAt (60, 120), redDarkened);

    // The inner half of the white stroke and a red dot on the corner.
    EXPECT_EQ (image.getPixelAt (60, 0), juce::Colours::white);
    EXPECT_GT (image.getPixelAt (1919, 500).getPerceivedBrightness(), 0.98f);
    EXPECT_EQ (image.getPixelAt (1917, 1077), red);
}

TEST (PixelMapCreatorTest, SmallerFramesGetTheirOwnCheckCounts)
{
    const auto square = PixelMapCreator::render (screensOf ({ screenOf ({ rectSlice ("S", 100, 100, 400, 400) }) }),
                                                 { 1000, 1000 });
    EXPECT_EQ (checksAlong (square, { 100, 130 }, { 1, 0 }, 400, red, redDarkened), 5);
    EXPECT_EQ (checksAlong (square, { 130, 100 }, { 0, 1 }, 400, red, redDarkened), 5);

    const auto odd = PixelMapCreator::render (screensOf ({ screenOf ({ rectSlice ("O", 50, 50, 250, 130) }) }),
                                              { 600, 400 });
    EXPECT_EQ (checksAlong (odd, { 50, 60 }, { 1, 0 }, 250, red, redDarkened), 3);
    EXPECT_EQ (checksAlong (odd, { 60, 50 }, { 0, 1 }, 130, red, redDarkened), 1);
}

TEST (PixelMapCreatorTest, SlicesStepBackAlongTheColourWheel)
{
    const auto image = PixelMapCreator::render (
        screensOf ({ screenOf ({ rectSlice ("A", 0, 0, 100, 100), rectSlice ("B", 100, 0, 100, 100) }),
                     screenOf ({ rectSlice ("C", 200, 0, 100, 100) }) }),
        { 300, 300 });

    expectNear (image.getPixelAt (25, 90), red, "hue 1");
    expectNear (image.getPixelAt (125, 90), juce::Colours::blue, "hue 2/3");
    expectNear (image.getPixelAt (225, 90), juce::Colour (0, 255, 0), "hue 1/3");
}

TEST (PixelMapCreatorTest, HiddenScreensAndSlicesAreLeftOutAndNotCounted)
{
    auto hidden = rectSlice ("Hidden", 100, 0, 100, 100);
    hidden.enabled = false;

    const auto image = PixelMapCreator::render (
        screensOf ({ screenOf ({ rectSlice ("A", 0, 0, 100, 100), hidden, rectSlice ("B", 200, 0, 100, 100) }),
                     screenOf ({ rectSlice ("Off", 300, 0, 100, 100) }, false) }),
        { 600, 400 });

    EXPECT_TRUE (transparent (image, { 100, 0, 100, 100 }));
    EXPECT_TRUE (transparent (image, { 300, 0, 300, 300 }));
    EXPECT_TRUE (transparent (image, { 0, 100, 600, 200 }));

    // Two drawn slices: the second is half way round the wheel.
    expectNear (image.getPixelAt (25, 90), red, "first drawn");
    expectNear (image.getPixelAt (225, 90), juce::Colours::cyan, "second drawn");
}

TEST (PixelMapCreatorTest, WithoutSlicesOnlyTheSizeFooterIsDrawn)
{
    const auto image = PixelMapCreator::render ({}, { 600, 400 });

    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 600, 400));
    EXPECT_TRUE (transparent (image, { 0, 0, 600, 320 }));
    EXPECT_TRUE (transparent (image, { 590, 320, 10, 80 }));  // the 10 px margin on the right
    EXPECT_TRUE (transparent (image, { 300, 390, 300, 10 })); // and below
    EXPECT_EQ (image.getPixelAt (587, 333), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (587, 388), juce::Colours::black);
}

TEST (PixelMapCreatorTest, QuarterTurnedSliceTurnsItsChecksButNotItsOutline)
{
    const auto halfPi = juce::MathConstants<float>::halfPi;
    const auto straight = PixelMapCreator::render (screensOf ({ screenOf ({ rectSlice ("S", 300, 400, 400, 200) }) }),
                                                   { 1000, 1000 });
    const auto turned = PixelMapCreator::render (
        screensOf ({ screenOf ({ rectSlice ("S", 300, 400, 400, 200, halfPi) }) }), { 1000, 1000 });

    // Straight: four 100 px columns, the first red. Turned: the frame (200 x 400)
    // lies along the slice with its first check at the top-right corner.
    EXPECT_EQ (straight.getPixelAt (350, 450), red);
    EXPECT_EQ (straight.getPixelAt (650, 450), redDarkened);
    EXPECT_EQ (turned.getPixelAt (350, 450), redDarkened);
    EXPECT_EQ (turned.getPixelAt (650, 450), red);

    // The outline, its stroke and the vertex dots stay where the slice is.
    for (const auto* image : { &straight, &turned })
    {
        EXPECT_EQ (image->getPixelAt (300, 450), juce::Colours::white);
        EXPECT_EQ (image->getPixelAt (302, 402), red);
        EXPECT_TRUE (transparent (*image, { 0, 0, 1000, 400 }));
        EXPECT_TRUE (transparent (*image, { 0, 400, 300, 200 }));
        EXPECT_TRUE (transparent (*image, { 700, 400, 300, 200 }));
    }
}

TEST (PixelMapCreatorTest, OnlyOutlinesOfMoreThanThreePointsGetTheCircle)
{
    // The same triangle twice, the second with a fourth point on its long side.
    Slice triangle;
    triangle.mask = points ({ { 0, 0 }, { 400, 0 }, { 0, 400 } });
    Slice quadrilateral;
    quadrilateral.mask = points ({ { 0, 0 }, { 400, 0 }, { 200, 200 }, { 0, 400 } });

    auto circlePixels = [] (const Slice& slice) {
        const auto image = PixelMapCreator::render (screensOf ({ screenOf ({ slice }) }), { 500, 500 });
        int found = 0;

        // Around the point at 200 degrees on the circle (diameter 400 about (200, 200)).
        for (int y = 127; y < 138; ++y)
            for (int x = 7; x < 18; ++x)
                if (const auto c = image.getPixelAt (x, y); c != red && c != redDarkened)
                    ++found;

        return found;
    };

    EXPECT_EQ (circlePixels (triangle), 0);
    EXPECT_GT (circlePixels (quadrilateral), 0);
}

TEST (PixelMapCreatorTest, LargeFramesCarryTheFirstLogoOfTheLogoFolder)
{
    TemporaryHome home;
    const auto folder = documents().getChildFile ("Kintra/logo");
    ASSERT_TRUE (folder.createDirectory());

    auto writeLogo = [&folder] (const juce::String& fileName, juce::Colour colour, juce::ImageFileFormat& format) {
        juce::Image logo (juce::Image::RGB, 100, 50, false);
        logo.clear (logo.getBounds(), colour);
        juce::FileOutputStream out (folder.getChildFile (fileName));
        ASSERT_TRUE (format.writeImageToStream (logo, out));
    };

    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    writeLogo ("a.png", juce::Colours::lime, png);
    writeLogo ("b.jpg", juce::Colours::blue, jpeg); // .jpg files come before .png files

    const auto large = PixelMapCreator::render (screensOf ({ screenOf ({ rectSlice ("L", 0, 0, 1000, 1000) }) }),
                                                { 1000, 1000 });

    // A 300 x 300 box in the middle; the 2:1 logo fills its width.
    const auto inLogo = large.getPixelAt (360, 440);
    EXPECT_LT (inLogo.getRed(), 20);
    EXPECT_LT (inLogo.getGreen(), 20);
    EXPECT_GT (inLogo.getBlue(), 230);
    EXPECT_EQ (large.getPixelAt (360, 400), redDarkened); // above the logo: checks

    // The labels move below the logo box: the name label starts 150 px below the centre.
    EXPECT_EQ (large.getPixelAt (500, 651), juce::Colours::black);
    EXPECT_NE (large.getPixelAt (500, 490), juce::Colours::black);

    // 400 x 400 is not above 400: no logo, labels on the centre line.
    const auto small = PixelMapCreator::render (screensOf ({ screenOf ({ rectSlice ("S", 0, 0, 400, 400) }) }),
                                                { 1000, 1000 });
    EXPECT_EQ (small.getPixelAt (187, 170), juce::Colours::black);
    EXPECT_EQ (small.getPixelAt (200, 223), juce::Colours::white);
}

TEST (PixelMapCreatorTest, TheLogoFolderIsLookedUpForEverySliceButTheLogoReadOncePerMap)
{
    TemporaryHome home;
    const auto folder = documents().getChildFile ("Kintra/logo");
    ASSERT_TRUE (folder.createDirectory());
    const auto logo = folder.getChildFile ("logo.png");
    ASSERT_TRUE (juce::File (KINTRA_TEST_DATA_DIR).getChildFile ("logos/good.png").copyFileTo (logo));

    // The kernel reports every opening of the folder (a listing) and of the file (a read).
    const auto watcher = ::inotify_init1 (IN_NONBLOCK);
    ASSERT_GE (watcher, 0);
    // (Closings are watched too: the kernel folds repeated identical events into one.)
    const auto folderWatch = ::inotify_add_watch (watcher, folder.getFullPathName().toRawUTF8(), IN_OPEN | IN_CLOSE_NOWRITE);
    const auto fileWatch = ::inotify_add_watch (watcher, logo.getFullPathName().toRawUTF8(), IN_OPEN);
    ASSERT_GE (fileWatch, 0);

    // Openings of the file itself, and of the folder (not of the files in it).
    auto openings = [watcher, folderWatch, fileWatch] {
        alignas (inotify_event) char buffer[4096];
        juce::Point<int> count;

        for (ssize_t length; (length = ::read (watcher, buffer, sizeof (buffer))) > 0;)
            for (char* p = buffer; p < buffer + length; p += sizeof (inotify_event) + reinterpret_cast<inotify_event*> (p)->len)
            {
                const auto* event = reinterpret_cast<inotify_event*> (p);
                count.x += event->wd == fileWatch ? 1 : 0;
                count.y += event->wd == folderWatch && event->len == 0 && (event->mask & IN_OPEN) != 0 ? 1 : 0;
            }

        return count;
    };

    // Four slices of 500 x 500, each large enough to carry the logo.
    const auto slices = screensOf ({ screenOf ({ rectSlice ("A", 0, 0, 500, 500), rectSlice ("B", 500, 0, 500, 500),
                                                 rectSlice ("C", 0, 500, 500, 500), rectSlice ("D", 500, 500, 500, 500) }) });
    const auto map = PixelMapCreator::render (slices, { 1000, 1000 });

    // Each shows it: the blue half of the logo left of its centre, where the checks would be.
    for (const auto centre : { juce::Point<int> (250, 250), { 750, 250 }, { 250, 750 }, { 750, 750 } })
        EXPECT_EQ (map.getPixelAt (centre.x - 100, centre.y - 20), juce::Colours::blue) << centre.toString();

    const auto opened = openings();
    EXPECT_EQ (opened.x, 1) << "logo reads";
    EXPECT_GE (opened.y, 4) << "folder listings";

    // The next map reads the folder's first logo again.
    ASSERT_TRUE (juce::File (KINTRA_TEST_DATA_DIR).getChildFile ("logos/good.jpg").copyFileTo (folder.getChildFile ("a.jpg")));
    const auto next = PixelMapCreator::render (slices, { 1000, 1000 });
    EXPECT_TRUE (next.getPixelAt (150, 230).getBlue() > 200 && next.getPixelAt (150, 230).getRed() < 50);
    EXPECT_GT (next.getPixelAt (330, 230).getRed(), 200); // its yellow half
    EXPECT_GT (next.getPixelAt (330, 230).getGreen(), 200);
    ::close (watcher);
}
