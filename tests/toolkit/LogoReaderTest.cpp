// The pixel map's logo, read from whatever a user put into Documents/Kintra/logo:
// damaged files and files that are neither PNG nor JPEG give no logo, good
// ones read as the framework reads them whatever their name, and no file
// costs much more than the image it holds.
#include <gtest/gtest.h>

#include "JpegScans.h"
#include "TestSupport.h"
#include "bench/PeakMemory.h"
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

/** With a logo the labels move below the logo box. */
bool showsALogo (const juce::Image& map)
{
    return map.getPixelAt (500, 651) == juce::Colours::black && map.getPixelAt (500, 469) != juce::Colours::black;
}

juce::Image decode (const juce::MemoryBlock& bytes)
{
    return LogoReader::decode (bytes.getData(), bytes.getSize());
}

juce::Image encoded (juce::ImageFileFormat& format, int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::MemoryOutputStream out;
    format.writeImageToStream (image, out);
    return decode (out.getMemoryBlock());
}

juce::MemoryBlock bytesOf (const char* name)
{
    juce::MemoryBlock bytes;
    logoData (name).loadFileAsData (bytes);
    return bytes;
}

juce::MemoryBlock joined (std::initializer_list<juce::MemoryBlock> parts)
{
    juce::MemoryBlock whole;

    for (const auto& part : parts)
        whole.append (part.getData(), part.getSize());

    return whole;
}

juce::MemoryBlock raw (const char* text, size_t size)
{
    return { text, size };
}

juce::MemoryBlock repeated (const juce::MemoryBlock& part, int times)
{
    juce::MemoryBlock whole;

    for (int i = 0; i < times; ++i)
        whole.append (part.getData(), part.getSize());

    return whole;
}

//==============================================================================
// PNG files made chunk by chunk.

juce::MemoryBlock bigEndian (juce::uint32 value)
{
    const juce::uint8 b[] = { juce::uint8 (value >> 24), juce::uint8 (value >> 16), juce::uint8 (value >> 8), juce::uint8 (value) };
    return { b, sizeof (b) };
}

/** The checksum PNG chunks carry (CRC-32), which libpng checks before it
    looks inside a chunk. */
juce::uint32 checksumOf (const juce::MemoryBlock& bytes)
{
    juce::uint32 crc = 0xffffffff;

    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        crc ^= static_cast<juce::uint8> (bytes[i]);

        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }

    return crc ^ 0xffffffff;
}

juce::MemoryBlock chunk (const char* type, const juce::MemoryBlock& data)
{
    const auto typed = joined ({ raw (type, 4), data });
    return joined ({ bigEndian (static_cast<juce::uint32> (data.getSize())), typed, bigEndian (checksumOf (typed)) });
}

juce::MemoryBlock deflated (const juce::MemoryBlock& data)
{
    juce::MemoryOutputStream out;
    juce::GZIPCompressorOutputStream (out, 9).write (data.getData(), data.getSize());
    return out.getMemoryBlock();
}

const juce::MemoryBlock pngSignature = raw ("\x89PNG\r\n\x1a\n", 8);

/** The header of a 1 x 1 RGB image of 8 bits per sample. */
juce::MemoryBlock onePixelHeader()
{
    return chunk ("IHDR", raw ("\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 13));
}

/** A 1 x 1 PNG of the colour 80 40 20 with the chunks given before its data. */
juce::MemoryBlock onePixelPng (const juce::MemoryBlock& chunks)
{
    return joined ({ pngSignature, onePixelHeader(), chunks, chunk ("IDAT", deflated (raw ("\0\x80\x40\x20", 4))),
                     chunk ("IEND", {}) });
}

/** 49 bytes: the signature, the header and a chunk of the type given that
    claims 2 GB, of which 8 bytes follow. */
juce::MemoryBlock claimingTwoGigabytes (const char* type)
{
    return joined ({ pngSignature, onePixelHeader(), bigEndian (0x7ffffff0), raw (type, 4), raw ("k\0\0\0\0\0\0\0", 8) });
}

/** A colour profile of 7 MB whose header looks right and whose tag table is
    empty: libpng inflates all of it before it finds it useless. */
juce::MemoryBlock uselessProfile()
{
    constexpr auto size = 7 * 1024 * 1024;
    juce::MemoryBlock profile (size, true);
    profile.copyFrom (bigEndian (size).getData(), 0, 4);
    profile.copyFrom ("lcms\x02\x10\0\0mntrRGB XYZ ", 4, 20);
    profile.copyFrom ("acsp", 36, 4);
    return profile;
}
} // namespace

TEST (LogoReaderTest, DamagedFilesGiveNoLogo)
{
    // Each of these crashed the framework's reader or, the giant and the
    // claim, took a second and gigabytes.
    const char* damaged[] = {
        "signature.png", // the 4 bytes of a PNG signature only
        "half.png",      // a PNG cut in half
        "half.jpg",      // a JPEG cut in half
        "tiny.jpg",      // 24 bytes: a JPEG's frame header and no more
        "gif.png",       // a GIF named .png
        "huge.png",      // 17 KB declaring 12,000 x 12,000 pixels
        "claim.png",     // 49 bytes whose compressed text claims 2 GB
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
    const char* good[] = { "good.png", "palette.png", "gray16.png",      "plain16.png", "interlaced.png",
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

    // 16 bits per sample and nothing said about the colours: sRGB, as with 8
    // bits. 32896 is mid-grey, 128, not 186 as if the samples were linear.
    EXPECT_EQ (LogoReader::read (logoData ("plain16.png")).getPixelAt (10, 10), juce::Colour (128, 128, 128));
}

TEST (LogoReaderTest, TheFirstBytesChooseTheReader)
{
    TemporaryHome home;
    const auto folder = home.getFolder();
    auto copy = [&folder] (const char* from, const char* to) {
        const auto file = folder.getChildFile (to);
        logoData (from).copyFileTo (file);
        return file;
    };

    // Images saved from the web often carry another format's name.
    EXPECT_EQ (LogoReader::read (copy ("good.png", "logo.jpg")).getPixelAt (0, 0), juce::Colours::blue);
    EXPECT_EQ (LogoReader::read (copy ("good.jpg", "logo.png")).getBounds(), juce::Rectangle<int> (160, 80));
    EXPECT_TRUE (LogoReader::read (copy ("good.jpg", "logo.jpeg")).isValid());
    EXPECT_FALSE (LogoReader::read (copy ("gif.png", "logo.gif")).isValid());
    EXPECT_FALSE (LogoReader::read (folder.getChildFile ("missing.png")).isValid());

    const auto directory = folder.getChildFile ("folder.png");
    ASSERT_TRUE (directory.createDirectory());
    EXPECT_FALSE (LogoReader::read (directory).isValid());

    // Opening a named pipe would wait for a writer for ever.
    const auto pipe = folder.getChildFile ("pipe.png");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    EXPECT_FALSE (LogoReader::read (pipe).isValid());

    // The map shows a PNG named .jpg.
    ASSERT_TRUE (logoFolder().createDirectory());
    ASSERT_TRUE (logoData ("good.png").copyFileTo (logoFolder().getChildFile ("logo.jpg")));
    EXPECT_TRUE (showsALogo (mapOfOneLargeSlice()));
}

TEST (LogoReaderTest, JpegFlawsThatLeaveEveryPixelReadAsTheWholeFile)
{
    const auto whole = bytesOf ("good.jpg");
    const auto progressive = bytesOf ("progressive.jpg");
    auto cut = [] (const juce::MemoryBlock& file, size_t end) { return juce::MemoryBlock (file.getData(), end); };
    auto from = [] (const juce::MemoryBlock& file, size_t start) {
        return juce::MemoryBlock (static_cast<const char*> (file.getData()) + start, file.getSize() - start);
    };
    auto withByte = [] (juce::MemoryBlock file, size_t at, char value) {
        file[at] = value;
        return file;
    };

    // good.jpg: JFIF header at 2, tables from 20, its one scan from 338 to the end marker at 2083.
    const struct
    {
        const char* flaw;
        juce::MemoryBlock file, intact;
    } recoverable[] = {
        { "no end marker", cut (whole, whole.getSize() - 2), whole },
        { "no end marker after the last scan", cut (progressive, progressive.getSize() - 2), progressive },
        { "two stray bytes before the scan", joined ({ cut (whole, 338), raw ("\x12\x34", 2), from (whole, 338) }), whole },
        { "two stray bytes between tables", joined ({ cut (whole, 177), raw ("\0\0", 2), from (whole, 177) }), whole },
        { "stray bytes after the scan", joined ({ cut (whole, 2083), raw ("\x12\x34\x12\x34\x12\x34\x12\x34", 8), from (whole, 2083) }),
          whole },
        { "a later JFIF revision", withByte (whole, 11, 2), whole },
        { "an unknown Adobe colour transform in place of the JFIF header",
          joined ({ cut (whole, 2), raw ("\xff\xee\0\x0e" "Adobe\0\x64\0\0\0\0\x07", 16), from (whole, 20) }), whole },
    };

    for (const auto& c : recoverable)
    {
        SCOPED_TRACE (c.flaw);
        const auto image = decode (c.file);
        const auto expected = decode (c.intact);
        ASSERT_TRUE (image.isValid());
        ASSERT_EQ (image.getBounds(), expected.getBounds());

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (image.getPixelAt (x, y), expected.getPixelAt (x, y)) << x << ", " << y;
    }

    // Pixels lost stay refused, as half.jpg is.
    EXPECT_FALSE (decode (cut (whole, 1200)).isValid()) << "cut within its scan";
    EXPECT_FALSE (decode (cut (progressive, 1000)).isValid()) << "cut within a scan";
    EXPECT_FALSE (decode (joined ({ cut (whole, 1200), raw ("\xff\xd9", 2) })).isValid()) << "an end marker within the scan";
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

TEST (LogoReaderTest, PngChunksThatClaimTooMuchOrInflateFarAreNotFollowed)
{
    const auto texts = deflated (juce::MemoryBlock (7 * 1024 * 1024, true));
    const auto profile = deflated (uselessProfile());

    const struct
    {
        const char* what;
        juce::MemoryBlock file;
        bool read;
    } cases[] = {
        { "a compressed text claiming 2 GB", claimingTwoGigabytes ("zTXt"), false },
        { "a text claiming 2 GB", claimingTwoGigabytes ("tEXt"), false },
        { "an international text claiming 2 GB", claimingTwoGigabytes ("iTXt"), false },
        { "a suggested palette claiming 2 GB", claimingTwoGigabytes ("sPLT"), false },
        { "100 compressed texts of 7 MB each",
          onePixelPng (repeated (chunk ("zTXt", joined ({ raw ("Comment\0\0", 9), texts })), 100)), true },
        { "100 compressed international texts of 7 MB each",
          onePixelPng (repeated (chunk ("iTXt", joined ({ raw ("Comment\0\1\0\0\0", 12), texts })), 100)), true },
        { "500 colour profiles of 7 MB each", onePixelPng (repeated (chunk ("iCCP", joined ({ raw ("icc\0\0", 5), profile })), 500)),
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Each took from 0.7 to 2 GB, or seconds: a file's text and profiles are no part of a logo.
        const auto cost = kintra::bench::ownCost ([&c] { decode (c.file); });
        EXPECT_GE (cost.peakMiB, 0.0);
        EXPECT_LT (cost.peakMiB, 64.0);
        EXPECT_GE (cost.processorMs, 0.0);
        EXPECT_LT (cost.processorMs, 1000.0);

        const auto image = decode (c.file);
        ASSERT_EQ (image.isValid(), c.read);

        if (c.read)
        {
            EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0x80, 0x40, 0x20));
        }
    }
}

TEST (LogoReaderTest, JpegsOfTooManyScansOrTooMuchWorkAreRefused)
{
    namespace jpeg = kintra::test::jpeg;

    // Up to 100 scans (the usual progression has 10).
    const auto small = jpeg::plainImage (64, 64, juce::Colours::orange);
    EXPECT_TRUE (decode (jpeg::encode (small, 90, jpeg::narrowScans (100))).isValid());
    EXPECT_FALSE (decode (jpeg::encode (small, 90, jpeg::narrowScans (101))).isValid());

    // Detailed, each that reads takes about half a second at most, each that
    // is refused took from half a second to several seconds. The output
    // counts too: without it, the files whose detail comes 50 and 5 times and
    // the one whose last component comes twice would read.
    const struct
    {
        const char* what;
        int width, height;
        jpeg::Scans scans;
        int timesTheLastScan;
        bool read;
    } cases[] = {
        { "the usual progression of 2048 x 2048 pixels", 2048, 2048, {}, 1, true },
        { "the usual progression of 3000 x 2000 pixels, a photo saved from the web", 3000, 2000, {}, 1, true },
        { "the usual progression of 4096 x 4096 pixels", 4096, 4096, {}, 1, false },
        { "every coefficient of 2048 x 2048 pixels sent bit by bit (44 scans)", 2048, 2048, jpeg::fullRefinements(), 1, false },
        { "4096 x 4096 pixels sent a component per scan, not progressively", 4096, 4096, jpeg::componentByComponent(), 1, true },
        { "1024 x 1024 pixels whose full detail of a component comes 49 times", 1024, 1024, jpeg::denseScans(), 49, true },
        { "1024 x 1024 pixels whose full detail of a component comes 50 times", 1024, 1024, jpeg::denseScans(), 50, false },
        { "3072 x 3072 pixels whose full detail of a component comes 4 times", 3072, 3072, jpeg::denseScans(), 4, true },
        { "3072 x 3072 pixels whose full detail of a component comes 5 times", 3072, 3072, jpeg::denseScans(), 5, false },
        { "4096 x 4096 pixels sent a component per scan, the last twice", 4096, 4096, jpeg::componentByComponent(), 2, false },
    };

    for (const auto& c : cases)
    {
        const auto file = jpeg::encode (jpeg::plainImage (c.width, c.height, juce::Colours::orange), 100, c.scans);
        EXPECT_EQ (decode (jpeg::withLastScanRepeated (file, c.timesTheLastScan)).isValid(), c.read) << c.what;
    }
}

TEST (LogoReaderTest, ArithmeticCodedJpegsCountTheirSlowerDecoding)
{
    namespace jpeg = kintra::test::jpeg;
    const auto oneScan = jpeg::Scans { jpeg::scan (0, 3, 0, 63, 0, 0) };

    // Arithmetic decoding is many times slower than Huffman decoding: full of
    // noise, 2048 x 2048 pixels took 1.5 s and 4096 x 4096 six seconds, where
    // the Huffman-coded 4096 x 4096 takes a third of a second.
    const struct
    {
        const char* what;
        int side;
        jpeg::Scans scans;
        bool read;
    } cases[] = {
        { "1024 x 1024 pixels in one scan", 1024, oneScan, true },
        { "1256 x 1256 pixels in one scan", 1256, oneScan, true },
        { "1264 x 1264 pixels in one scan", 1264, oneScan, false },
        { "2048 x 2048 pixels in one scan", 2048, oneScan, false },
        { "4096 x 4096 pixels a component per scan", 4096, jpeg::componentByComponent(), false },
        { "the usual progression of 2048 x 2048 pixels", 2048, {}, false },
        { "the usual progression of 256 x 256 pixels", 256, {}, true },
    };

    for (const auto& c : cases)
    {
        const auto file = jpeg::encode (jpeg::plainImage (c.side, c.side, juce::Colours::orange), 100, c.scans, true);
        EXPECT_EQ (decode (file).isValid(), c.read) << c.what;
    }

    // Its decoder reads on past the end of a scan cut short as if zero bytes
    // followed, without a word: the file ending early is the only sign, and
    // refuses it.
    const auto whole = jpeg::encode (jpeg::noiseImage (256, 256), 90, oneScan, true);
    ASSERT_TRUE (decode (whole).isValid());
    EXPECT_FALSE (decode (juce::MemoryBlock (whole.getData(), whole.getSize() / 2)).isValid()) << "cut within its scan";

    // The noise costs what the limit allows.
    const auto largest = jpeg::encode (jpeg::noiseImage (1256, 1256), 100, oneScan, true);
    const auto cost = kintra::bench::ownCost ([&largest] { EXPECT_TRUE (decode (largest).isValid()); });
    EXPECT_LT (cost.processorMs, 1000.0);
}
