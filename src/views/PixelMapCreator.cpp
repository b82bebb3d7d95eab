#include "views/PixelMapCreator.h"

#include "toolkit/DialogManager.h"
#include "toolkit/PlatformFonts.h"
#include "toolkit/LogoReader.h"
#include "views/PathButton.h"

#include <climits>
#include <cmath>

namespace
{
//==============================================================================
/** The slice's outline as the preview's slice buttons hold it: the mask when
    it has points, else the input rectangle, kept relative to the composition
    size and multiplied back, so the map and the preview agree to the bit. */
struct Outline
{
    PathButton button;
    juce::Array<juce::Point<float>> vertices; // in composition pixels

    Outline (const Slice& slice, juce::Point<int> resolution)
        : button (slice.mask.isEmpty() ? slice.inputRect : slice.mask, resolution)
    {
        const auto sx = PathButton::axisScale (resolution.x);
        const auto sy = PathButton::axisScale (resolution.y);

        for (const auto& p : button.points)
            vertices.add ({ p.x * sx, p.y * sy });

        for (int i = 0; i < vertices.size(); ++i)
        {
            if (i == 0)
                button.path.startNewSubPath (vertices.getReference (i));
            else
                button.path.lineTo (vertices.getReference (i));
        }

        if (! vertices.isEmpty())
            button.path.closeSubPath();
    }
};

/** The first image file of Documents/Kintra/logo (.jpg before .png before
    .jpeg), or no file. */
juce::File findLogoFile()
{
    const juce::File folder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getFullPathName()
                             + "/Kintra/logo");

    if (! folder.isDirectory())
        return {};

    for (const auto* pattern : { "*.jpg", "*.png", "*.jpeg" })
        if (const auto files = folder.findChildFiles (juce::File::findFiles, false, pattern); ! files.isEmpty())
            return files.getFirst();

    return {};
}

/** The logo of one rendering. The folder is looked up anew for every slice
    that is large enough to carry a logo, as the user may drop one in at any
    time, but a file is decoded only once: a map of many large slices would
    otherwise decode the same (possibly large) image for each of them. */
class LogoSource
{
public:
    juce::Image find()
    {
        const auto file = findLogoFile();

        if (file == juce::File())
            return {};

        if (file != decodedFile)
        {
            decodedFile = file;
            image = LogoReader::read (file);
        }

        return image;
    }

private:
    juce::File decodedFile;
    juce::Image image;
};

/** Height S and width L of a label box for the text: the font is 0.75 S
    high, the box 16 px wider than the text, and narrowed once to 90 % of the
    frame's width when it is wider. */
struct LabelBox
{
    float height;
    juce::Font font;
    float width;
};

LabelBox fitLabel (const juce::String& text, float height, float frameWidth)
{
    auto font = PlatformFonts::impact (0.75f * height, juce::Font::plain);
    auto measure = [&] { return static_cast<float> (std::ceil (font.getStringWidthFloat (text))) + 16.0f; };
    auto width = measure();

    if (width > 0.9f * frameWidth)
    {
        height *= 0.9f * frameWidth / width;
        font.setHeight (0.75f * height);
        width = measure();
    }

    return { height, font, width };
}

void drawLabel (juce::Graphics& g, const juce::String& text, const juce::Font& font, juce::Rectangle<float> box,
                juce::Colour background, juce::Colour foreground)
{
    g.setColour (background);
    g.fillRect (box);
    g.setColour (foreground);
    g.setFont (font);
    g.drawText (text, box, juce::Justification::centred, true);
}

//==============================================================================
/** Everything that lies along the slice's input orientation: checkerboard,
    circle, diagonals, logo and labels, drawn in the slice frame (the graphics
    are turned so that the frame lands on the slice). */
void drawFrameContent (juce::Graphics& g, const Slice& slice, int vertexCount, juce::Point<float> centre,
                       juce::Rectangle<float> frame, juce::Colour colour, LogoSource& logos)
{
    const auto xf = frame.getX(), yf = frame.getY(), w = frame.getWidth(), h = frame.getHeight();
    const auto wholeW = juce::roundToInt (w), wholeH = juce::roundToInt (h);
    const auto floorW = std::floor (w), floorH = std::floor (h);

    const auto checks = PixelMapCreator::checkCounts (wholeW, wholeH);

    // A frame without area has no checks to draw (and the checkerboard takes no zero-sized checks).
    if (w > 0.0f && h > 0.0f)
        g.fillCheckerBoard (frame, w / static_cast<float> (checks.x), h / static_cast<float> (checks.y), colour,
                            colour.darker (0.4f));

    g.setColour (juce::Colours::white);

    if (vertexCount > 3)
    {
        const auto m = juce::jmin (w, h);
        g.drawEllipse (centre.x - m / 2.0f, centre.y - m / 2.0f, m, m, 1.0f);
    }

    g.drawLine (xf, yf, xf + w, yf + h, 1.0f);
    g.drawLine (xf, yf + h, xf + w, yf, 1.0f);

    float shift = 0.0f;
    int logoOffset = 0;
    bool hasLogo = false;

    if (static_cast<int> (w) > 400 && static_cast<int> (h) > 400)
    {
        const auto logo = logos.find();

        if (logo.isValid())
        {
            const auto boxW = juce::jmin (floorW * 0.5f, 300.0f);
            const auto boxH = juce::jmin (floorH * 0.5f, 300.0f);
            g.drawImage (logo, { xf + (w - boxW) / 2.0f, yf + (h - boxH) / 2.0f, boxW, boxH },
                         juce::RectanglePlacement::centred);
            logoOffset = juce::jmin (static_cast<int> (floorH) / 2, 300) / 2;
            hasLogo = true;
        }
    }

    const auto name = fitLabel (slice.name, juce::jmin (0.33f * floorH, 32.0f), floorW);

    if (hasLogo)
        shift = std::floor (name.height) + static_cast<float> (logoOffset);

    const auto fx = xf + w / 2.0f, fy = yf + h / 2.0f;
    drawLabel (g, slice.name, name.font, { fx - name.width / 2.0f, fy - name.height + shift, name.width, name.height },
               juce::Colours::black, juce::Colours::white);

    const auto positionText = juce::String (juce::roundToInt (xf)) + ", " + juce::String (juce::roundToInt (yf))
                              + " // " + juce::String (wholeW) + " x " + juce::String (wholeH);
    const auto position = fitLabel (positionText, 0.75f * name.height, floorW);
    drawLabel (g, positionText, position.font, { fx - position.width / 2.0f, fy + shift, position.width, position.height },
               juce::Colours::white, juce::Colours::black);
}

/** Clips to the outline by way of its bounds: clipping a whole-image clip to a
    path straight away builds a scanline table as tall as the image, which for
    thousands of slices on a large composition costs seconds. */
void clipTo (juce::Graphics& g, const juce::Path& outline)
{
    g.reduceClipRegion (outline.getBounds().getSmallestIntegerContainer());
    g.reduceClipRegion (outline);
}

void drawSlice (juce::Graphics& g, const Slice& slice, int index, int count, juce::Point<int> resolution,
                LogoSource& logos)
{
    const Outline shape (slice, resolution);
    const auto& vertices = shape.vertices;
    const auto& outline = shape.button.path;

    if (vertices.isEmpty())
        return;

    const auto centre = outline.getBounds().getCentre();
    const auto theta = slice.inputOrientation;

    auto turned = outline;
    turned.applyTransform (juce::AffineTransform::rotation (-theta, centre.x, centre.y));
    const auto frame = turned.getBounds();

    // Hue 1 is red; every later slice steps back along the colour wheel.
    const auto colour = juce::Colour::fromHSV (1.0f - static_cast<float> (index) / static_cast<float> (count), 1.0f,
                                               1.0f, 1.0f);

    g.setColour (juce::Colours::white);
    g.saveState();
    clipTo (g, outline);
    g.addTransform (juce::AffineTransform::rotation (theta, centre.x, centre.y));
    drawFrameContent (g, slice, vertices.size(), centre, frame, colour, logos);
    g.restoreState();

    // Clipped to the outline, only the inner half of the 2 px stroke and of the dots shows,
    // so neighbouring slices never paint over each other's edges.
    g.saveState();
    clipTo (g, outline);
    g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.setColour (juce::Colours::red);

    for (const auto& v : vertices)
        g.fillEllipse (v.x - 5.0f, v.y - 5.0f, 10.0f, 10.0f);

    g.restoreState();
}

void drawSizeFooter (juce::Graphics& g, juce::Point<int> resolution, int imageWidth, int imageHeight)
{
    const auto text = juce::String (resolution.x) + " x " + juce::String (resolution.y);
    const auto font = PlatformFonts::impact (45.0f, juce::Font::bold);
    const auto boxW = juce::jmin (static_cast<int> (std::ceil (font.getStringWidthFloat (text))) + 16, imageWidth);
    const auto boxH = juce::jmin (imageHeight, 60);

    drawLabel (g, text, font,
               juce::Rectangle<int> (imageWidth - 10 - boxW, imageHeight - 10 - boxH, boxW, boxH).toFloat(),
               juce::Colours::black, juce::Colours::white);
}
} // namespace

//==============================================================================
bool PixelMapCreator::sizeFits (juce::Point<int> resolution)
{
    return resolution.x >= 1 && resolution.y >= 1 && resolution.x <= maxSide && resolution.y <= maxSide;
}

juce::Image PixelMapCreator::render (const juce::Array<Screen>& screens, juce::Point<int> resolution)
{
    if (! sizeFits (resolution))
        return {};

    juce::Image image (juce::Image::ARGB, resolution.x, resolution.y, true);

    // When the memory cannot be had the framework still hands out an image,
    // one without pixels: drawing into it would crash.
    if (juce::Image::BitmapData (image, juce::Image::BitmapData::readOnly).data == nullptr)
        return {};

    juce::Array<const Slice*> drawn;

    for (const auto& screen : screens)
        if (screen.enabled)
            for (const auto& slice : screen.slices)
                if (slice.enabled)
                    drawn.add (&slice);

    juce::Graphics g (image);
    LogoSource logos;

    for (int i = 0; i < drawn.size(); ++i)
        drawSlice (g, *drawn.getUnchecked (i), i, drawn.size(), resolution, logos);

    drawSizeFooter (g, resolution, image.getWidth(), image.getHeight());
    return image;
}

juce::Point<int> PixelMapCreator::checkCounts (int width, int height)
{
    juce::Array<int> widthDivisors, heightDivisors;

    for (int side = 124; side >= 64; side -= 4)
    {
        if (width % side == 0)
            widthDivisors.add (side);

        if (height % side == 0)
            heightDivisors.add (side);
    }

    auto counts = [width, height] (int checkWidth, int checkHeight) -> juce::Point<int> {
        return { juce::jmax (width / checkWidth, 1), juce::jmax (height / checkHeight, 1) };
    };

    if (widthDivisors.isEmpty() && heightDivisors.isEmpty())
        return counts (80, 80);

    if (! widthDivisors.isEmpty() && ! heightDivisors.isEmpty())
    {
        // The squarest pair; of equal ones the last, so the smaller checks.
        int bestA = 0, bestB = 0, bestDifference = INT_MAX;

        for (auto a : widthDivisors)
            for (auto b : heightDivisors)
                if (std::abs (a - b) <= bestDifference)
                {
                    bestDifference = std::abs (a - b);
                    bestA = a;
                    bestB = b;
                }

        return counts (bestA, bestB);
    }

    // One side divides: square checks that leave the least over on the other side.
    const auto& divisors = widthDivisors.isEmpty() ? heightDivisors : widthDivisors;
    const auto otherSide = widthDivisors.isEmpty() ? width : height;
    int best = 0, bestRemainder = INT_MAX;

    for (auto d : divisors)
        if (otherSide % d <= bestRemainder)
        {
            bestRemainder = otherSide % d;
            best = d;
        }

    return counts (best, best);
}

//==============================================================================
void PixelMapCreator::saveAsPng (juce::String name, juce::Array<Screen> screens, juce::Point<int> resolution)
{
    // A show file that could not be read gives a composition of 0 x 0, and a PNG
    // without pixels cannot exist (the encoder would abort the process).
    if (resolution.x < 1 || resolution.y < 1)
    {
        DialogManager::getInstance()->show ("Can't export pixelmap",
                                            "The composition has no size, so there is no pixel map to export.",
                                            { "Ok" });
        return;
    }

    const auto size = juce::String (resolution.x) + " x " + juce::String (resolution.y);
    const auto limit = juce::String (maxSide) + " x " + juce::String (maxSide);

    // A setup or a document can name any size; the map is a full image of it.
    if (! sizeFits (resolution))
    {
        DialogManager::getInstance()->show ("Can't export pixelmap",
                                            "The composition is " + size
                                                + " pixels. A pixel map can be made of compositions up to " + limit
                                                + " pixels.",
                                            { "Ok" });
        return;
    }

    const auto image = render (screens, resolution);

    if (! image.isValid())
    {
        DialogManager::getInstance()->show ("Can't export pixelmap",
                                            "There is not enough memory for a pixel map of " + size + " pixels.",
                                            { "Ok" });
        return;
    }

    // A new account may have no Desktop folder: the dialog then starts at home.
    if (exportFolder == juce::File())
    {
        exportFolder = juce::File::getSpecialLocation (juce::File::userDesktopDirectory);

        if (! exportFolder.isDirectory())
            exportFolder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    }

    juce::FileChooser chooser ("Export Pixelmap as...", exportFolder.getChildFile (name + ".png"), "*.png", true,
                               false, nullptr);

    if (! chooser.browseForFileToSave (true))
        return;

    auto target = chooser.getResult();

    // The map is always a PNG. A file the user named without that extension is
    // left alone: only the file the map replaces is overwritten.
    if (! target.hasFileExtension ("png"))
        target = target.getSiblingFile (target.getFileNameWithoutExtension() + ".png");

    if (! writePng (image, target))
    {
        DialogManager::getInstance()->show ("Can't export pixelmap",
                                            "The pixel map could not be written to " + target.getFullPathName(),
                                            { "Ok" });
        return;
    }

    exportFolder = target.getParentDirectory();
}

bool PixelMapCreator::writePng (const juce::Image& image, const juce::File& target)
{
    if (! image.isValid() || image.getWidth() < 1 || image.getHeight() < 1 || target.isDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile(), 16384);

        if (out.failedToOpen())
            return false;

        // The encoder does not report a failed write; the stream keeps the error.
        juce::PNGImageFormat png;

        if (! png.writeImageToStream (image, out))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
