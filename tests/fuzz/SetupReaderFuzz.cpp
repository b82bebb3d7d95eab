// Arbitrary bytes as the host's setup file and as its preferences file.
#include "FuzzHome.h"
#include "host/AdvancedOutputReader.h"

namespace
{
const juce::File& workFolder()
{
    static const juce::File folder = [] {
        const auto f = kintra::fuzz::ownFolder ("setup");
        f.getChildFile ("Preferences").createDirectory();
        return f;
    }();
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto setup = workFolder().getChildFile ("Preferences/AdvancedOutput.xml");
    setup.replaceWithData (data, size);

    const auto screens = AdvancedOutputReader::getScreens (setup);
    const auto size2d = AdvancedOutputReader::getResolution (setup);
    const auto assFile = AdvancedOutputReader::getAssFile (workFolder());

    // Touch what was read so nothing is optimised away.
    volatile size_t sink = static_cast<size_t> (screens.size() + size2d.x + size2d.y) + assFile.getFullPathName().length();
    for (const auto& screen : screens)
        for (const auto& slice : screen.slices)
            sink = sink + static_cast<size_t> (slice.mask.size() + slice.name.length());
    (void) sink;
    return 0;
}
