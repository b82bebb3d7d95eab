#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

//==============================================================================
/** A rounded, translucent frame around one owned child, which follows the
    child's size with a margin on every side. */
class OutlineComponent : public juce::Component
{
public:
    explicit OutlineComponent (int margin);
    ~OutlineComponent() override;

    /** Deletes the previous child and takes ownership of the new one, placed
        at (margin, margin) with its own size. Given the child it already
        holds, it keeps it and only places it again. */
    void setContent (juce::Component* newChild);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component* changedChild) override;

    const int margin;
    std::unique_ptr<juce::Component> child;

private:
    void fitAroundChild();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutlineComponent)
};
