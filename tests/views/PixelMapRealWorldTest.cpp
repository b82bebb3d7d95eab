// The pixel map of the host's own "2 Faces" preset, saved as an artefact to look at.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/AdvancedOutputReader.h"
#include "views/PixelMapCreator.h"

// Renders the preset's screens at its own resolution, saves the picture, then checks that each
// visible slice is opaque at its centre and that seven are visible.
TEST (PixelMapRealWorldTest, TwoFacesPresetMapsEveryVisibleSlice)
{
    KINTRA_SKIP_WITHOUT_REALWORLD();
    const auto setup = kintra::test::realworldFolder().getChildFile ("arena7_2faces_polygons_contours.xml");
    ASSERT_TRUE (setup.existsAsFile());

    const auto screens = AdvancedOutputReader::getScreens (setup);
    const auto resolution = AdvancedOutputReader::getResolution (setup);
    const auto image = PixelMapCreator::render (screens, resolution);

    ASSERT_EQ (image.getWidth(), resolution.x);
    ASSERT_EQ (image.getHeight(), resolution.y);

    const auto artefacts = juce::File (KINTRA_ARTEFACT_DIR);
    // createDirectory also succeeds when the directory already exists, so repeated runs pass this
    // check.
    ASSERT_TRUE (artefacts.createDirectory());
    ASSERT_TRUE (PixelMapCreator::writePng (image, artefacts.getChildFile ("pixelmap-2-faces.png")));

    // Every visible slice is filled inside its outline.
    int visible = 0;

    for (const auto& screen : screens)
        for (const auto& slice : screen.slices)
            if (screen.enabled && slice.enabled)
            {
                ++visible;
                // A slice without a mask is drawn from its input rectangle, so the outline used
                // here makes the same choice.
                const auto& outline = slice.mask.isEmpty() ? slice.inputRect : slice.mask;
                juce::Path path;

                for (int i = 0; i < outline.size(); ++i)
                {
                    if (i == 0)
                        path.startNewSubPath (outline[i]);
                    else
                        path.lineTo (outline[i]);
                }

                path.closeSubPath();
                // The centre of the bounds can fall outside a concave outline, such as an L shape,
                // so it is only probed when the path contains it.
                const auto centre = path.getBounds().getCentre().roundToInt();

                if (path.contains (centre.toFloat()))
                {
                    EXPECT_EQ (image.getPixelAt (centre.x, centre.y).getAlpha(), 255) << slice.name;
                }
            }
    EXPECT_EQ (visible, 7);

    // The preset hides most of its screens and covers the composition with
    // background slices; shown without those, the faces' polygons come out.
    auto allShown = screens;

    // Every screen is shown, whatever the preset says.
    for (auto& screen : allShown)
    {
        screen.enabled = true;

        for (auto& slice : screen.slices)
        {
            const auto& outline = slice.mask.isEmpty() ? slice.inputRect : slice.mask;
            const auto bounds = juce::Rectangle<float>::findAreaContainingPoints (outline.begin(), outline.size());
            // Slices at least 90 % of the composition wide count as background and are hidden; for
            // a width of 1920, only slices narrower than 1728 stay on.
            slice.enabled = bounds.getWidth() < 0.9f * (float) resolution.x;
        }
    }

    ASSERT_TRUE (PixelMapCreator::writePng (PixelMapCreator::render (allShown, resolution),
                                            artefacts.getChildFile ("pixelmap-2-faces-all-shown.png")));
}

TEST (PixelMapRealWorldTest, TallLedSetupKeepsItsCompositionSize)
{
    KINTRA_SKIP_WITHOUT_REALWORLD();
    const auto setup = kintra::test::realworldFolder().getChildFile ("arena7_amk_2screens_27slices_4000x8800.xml");
    ASSERT_TRUE (setup.existsAsFile());

    const auto image = PixelMapCreator::render (AdvancedOutputReader::getScreens (setup),
                                                AdvancedOutputReader::getResolution (setup));
    // The image keeps the full composition size read from the setup and is not shrunk.
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 4000, 8800));

    const auto artefacts = juce::File (KINTRA_ARTEFACT_DIR);
    ASSERT_TRUE (artefacts.createDirectory());
    // The artefact is written at a quarter of each side, 1000 x 2200, which keeps the 4000 x 8800
    // proportions.
    ASSERT_TRUE (PixelMapCreator::writePng (image.rescaled (1000, 2200), artefacts.getChildFile ("pixelmap-amk-quarter.png")));
}
