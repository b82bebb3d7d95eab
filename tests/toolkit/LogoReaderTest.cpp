// The pixel map's logo, read from whatever a user put into Documents/Kintra/logo:
// damaged files and files that are not what their name says give no logo,
// good ones read as the framework reads them.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "toolkit/LogoReader.h"
#include "views/PixelMapCreator.h"
#include "views/PixelMapFixtures.h"

#include <sys/stat.h>

using namespace kintra::test;
using namespace kintra::test::pixelmap;

namespace
{
juce::File logoData (const juce::String& name)
{
    return juce::File (KINTRA_TEST_DATA_DIR).getChildFile ("logos").getChildFile (name);
}

juce::File logoFolder()
{
    return documents().getChildFile ("Kintra/logo");
}

/** A map of one 1000 x 1000 slice, large enough to carry the logo. */
juce::Image mapOfOneLargeSlice()
{
    return PixelMapCreator::render (screensOf ({ screenOf ({ rectSlice ("L", 0, 0, 1000, 1000) }) }), { 1000, 1000 });
}

/** Without a logo the middle of the frame holds checks and the name label's
    box ends on the centre line; with one the labels move 182 px down. */
bool showsNoLogo (const juce::Image& map)
{
    const auto middle = map.getPixelAt (360, 440);
    return (middle == red || middle == redDarkened) && map.getPixelAt (500, 469) == juce::Colours::black
           && map.getPixelAt (500, 651) != juce::Colours::black;
}

juce::Image encoded (juce::ImageFileFormat& format, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::MemoryOutputStream out;
    format.writeImageToStream (image, out);
    return LogoReader::decode (out.getData(), out.getDataSize(),
                               dynamic_cast<juce::PNGImageFormat*> (&format) != nullptr ? LogoReader::Format::png
                                                                                          : LogoReader::Format::jpeg);
}
} // namespace

TEST (LogoReaderTest, DamagedFilesGiveNoLogo)
{
    // Each of these crashed the framework's reader or, the giant, took a
    // second and a gigabyte for every large slice.
    const char* damaged[] = {
        "signature.png", // the 4 bytes of a PNG signature only
        "half.png",      // a PNG cut in half
        "half.jpg",      // a JPEG cut in half
        "tiny.jpg",      // 24 bytes: a JPEG's frame header and no more
        "gif.png",       // a GIF named .png
        "huge.png",      // 17 KB declaring 12,000 x 12,000 pixels
    };

    for (const auto* name : damaged)
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (LogoReader::read (logoData (name)).isValid());

        TemporaryHome home;
        ASSERT_TRUE (logoFolder().createDirectory());
        ASSERT_TRUE (logoData (name).copyFileTo (logoFolder().getChildFile (name)));
        EXPECT_TRUE (showsNoLogo (mapOfOneLargeSlice()));
    }
}

TEST (LogoReaderTest, GoodFilesReadAsTheFrameworkReadsThem)
{
    const char* good[] = { "good.png", "palette.png", "gray16.png", "interlaced.png",
                           "good.jpg", "gray.jpg",    "progressive.jpg" };

    for (const auto* name : good)
    {
        SCOPED_TRACE (name);
        const auto ours = LogoReader::read (logoData (name));
        const auto framework = juce::ImageFileFormat::loadFrom (logoData (name));
        ASSERT_TRUE (ours.isValid());
        ASSERT_EQ (ours.getBounds(), framework.getBounds());

        int worst = 0;

        for (int y = 0; y < ours.getHeight(); ++y)
            for (int x = 0; x < ours.getWidth(); ++x)
            {
                const auto a = ours.getPixelAt (x, y), b = framework.getPixelAt (x, y);
                for (const auto difference : { a.getRed() - b.getRed(), a.getGreen() - b.getGreen(),
                                               a.getBlue() - b.getBlue(), a.getAlpha() - b.getAlpha() })
                    worst = juce::jmax (worst, std::abs (difference));
            }

        EXPECT_LE (worst, 1);
    }

    // Straight alpha in the file, premultiplied in the image: half-transparent green stays that.
    const auto png = LogoReader::read (logoData ("good.png"));
    EXPECT_EQ (png.getFormat(), juce::Image::ARGB);
    EXPECT_EQ (png.getPixelAt (120, 10).getAlpha(), 128);
    EXPECT_NEAR (png.getPixelAt (120, 10).getGreen(), 200, 2);
    EXPECT_TRUE (png.getPixelAt (0, 0) == juce::Colours::blue);
}

TEST (LogoReaderTest, TheNameChoosesTheReader)
{
    TemporaryHome home;
    const auto folder = home.getFolder();
    auto copy = [&folder] (const char* from, const char* to) {
        const auto file = folder.getChildFile (to);
        logoData (from).copyFileTo (file);
        return file;
    };

    EXPECT_TRUE (LogoReader::read (copy ("good.jpg", "logo.jpeg")).isValid());
    EXPECT_FALSE (LogoReader::read (copy ("good.png", "logo.jpg")).isValid());  // a PNG named .jpg
    EXPECT_FALSE (LogoReader::read (copy ("good.jpg", "logo2.png")).isValid()); // a JPEG named .png
    EXPECT_FALSE (LogoReader::read (copy ("good.png", "logo.gif")).isValid());
    EXPECT_FALSE (LogoReader::read (copy ("good.png", "logo")).isValid());
    EXPECT_FALSE (LogoReader::read (folder.getChildFile ("missing.png")).isValid());

    const auto directory = folder.getChildFile ("folder.png");
    ASSERT_TRUE (directory.createDirectory());
    EXPECT_FALSE (LogoReader::read (directory).isValid());

    // Opening a named pipe would wait for a writer for ever.
    const auto pipe = folder.getChildFile ("pipe.png");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (LogoReader::read (pipe).isValid());
}

TEST (LogoReaderTest, SidesUpTo4096PixelsAreRead)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;

    struct Case
    {
        juce::ImageFileFormat& format;
        int width, height;
        bool read;
    };

    const Case cases[] = {
        { png, 4096, 4096, true }, { png, 4097, 1, false },   { png, 1, 4097, false },
        { jpeg, 4096, 16, true },  { jpeg, 4097, 16, false }, { jpeg, 16, 4097, false },
    };

    for (const auto& c : cases)
    {
        const auto image = encoded (c.format, c.width, c.height);
        EXPECT_EQ (image.isValid(), c.read) << c.format.getFormatName() << " " << c.width << " x " << c.height;

        if (c.read)
        {
            EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, c.width, c.height));
        }
    }
}
