#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/** The curves drawn above the step row while a step is dragged for copying:
    one from the pressed step to the target, or, once a multi-copy is armed,
    one to every step it will write, nearest first and fading with distance.

    Takes no clicks. Its owner sets the members and shows, hides and
    repaints it.
*/
class CopyGuideComponent : public juce::Component
{
public:
    CopyGuideComponent();
    ~CopyGuideComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** One multi-copy target and its distance from the source. */
    struct Pair
    {
        int index = 0;
        int distance = 0;
    };

    /** Nearest first (for juce::Array::sort). */
    struct ComparePair
    {
        static int compareElements (const Pair& a, const Pair& b) noexcept
        {
            return a.distance < b.distance ? -1 : (b.distance < a.distance ? 1 : 0);
        }
    };

    /** The x centre of every step button in this component's coordinates, in step order. */
    juce::Array<int> centres;
    int source = 0;
    int target = 0;
    bool multiCopy = false;

    /** The steps other than the source that a multi-copy writes, in the order they are drawn. */
    juce::Array<Pair> multiCopyTargets() const;

    /** The alpha of each curve when that many are drawn, as a byte. */
    static juce::uint8 alphaOf (int position, int count);

private:
    void paintPath (juce::Graphics& g, int from, int to);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CopyGuideComponent)
};
