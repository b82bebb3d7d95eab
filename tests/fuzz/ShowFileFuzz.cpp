// Arbitrary bytes as Maverick's show file.
#include "FuzzHome.h"
#include "host/MaverickShowReader.h"

namespace
{
const juce::File& showFile()
{
    static const juce::File file = kintra::fuzz::ownFolder ("show").getChildFile ("show.xml ");
    return file;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    showFile().replaceWithData (data, size);

    const auto result = MaverickShowReader::read (showFile());

    // What the import stores: the screen node with every square, and the size.
    const auto node = result.screen.toValueTree();
    volatile size_t sink = static_cast<size_t> (node.getNumChildren() + result.size.x + result.size.y);
    for (const auto& slice : result.screen.slices)
        for (const auto& p : slice.inputRect)
            sink = sink + static_cast<size_t> (p.x != p.y);
    (void) sink;
    return 0;
}
