#pragma once

#include "toolkit/ZoomableComponent.h"

#include <functional>
#include <memory>

//==============================================================================
/** The view over one zoomable content. Zoom and pan live entirely in the
    content's transform: the content itself is never moved or resized.

    Mouse wheel, trackpad pinch and Cmd+'=' / Cmd+'-' (Ctrl on Linux and
    Windows) zoom about the pointer; dragging on the empty area draws a lasso,
    or pans (with inertia) while pan mode is on. Holding the space bar turns
    pan mode on for as long as it is held. The owner registers this object as
    a key listener on the component that holds the keyboard focus.
*/
class ZoomportComponent : public juce::Component,
                          public juce::Timer,
                          public juce::KeyListener
{
public:
    //==============================================================================
    /** Hears of every lasso, with the rectangle in the zoom port's coordinates,
        and of every point looked up under the pointer. */
    class MouseActionFollower
    {
    public:
        virtual ~MouseActionFollower() = default;

        virtual void areaSelected (juce::Component* source, juce::Rectangle<int> area,
                                   juce::ModifierKeys mods) = 0;

        /** The framework is looking for the component under this point of
            the zoom port (as the pointer hovers or presses), and asks the
            content next. The content's own hit tests get the point rounded
            to whole units of the content, many pixels of the view apart at a
            high zoom; here it is exact to a pixel of the view. */
        virtual void pointerLookedUp (juce::Component* source, juce::Point<int> point)
        {
            juce::ignoreUnused (source, point);
        }
    };

    //==============================================================================
    ZoomportComponent();
    ~ZoomportComponent() override;

    void setContent (ZoomableComponent* newContent);
    void addMouseActionFollower (MouseActionFollower* follower);

    /** One zoom step by factor about a point of the content's untransformed
        parent space. A step is refused whole unless the factor is finite and
        above 0 and the new scale is above 0 and at most maxScale. */
    void zoomOnPoint (float factor, juce::Point<float> point);

    /** Fits the content's width to three quarters of the view (times factor)
        and centres it. The fit holds until the message loop takes over again:
        a content that changes its extent in the same round, as the canvas
        does when the views rebuild one after the other, is fitted again. */
    void resetView (float factor);

    void setPanning (bool shouldPan);
    bool isPanning() const noexcept { return panning; }

    /** The scale of the content's transform (1 without content). */
    float getScale() const;

    /** Where a zoom about the given screen position has to pivot: the content
        point under it, expressed in the content's untransformed parent space. */
    juce::Point<float> pivotForScreenPosition (juce::Point<float> screenPosition) const;

    /** The same for a point in the zoom port's own coordinates. */
    juce::Point<float> pivotForLocalPoint (juce::Point<float> localPoint) const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;
    bool hitTest (int x, int y) override;
    void childBoundsChanged (juce::Component* child) override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify (const juce::MouseEvent& e, float scaleFactor) override;

    using juce::Component::keyPressed;
    using juce::Component::keyStateChanged;
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

    void timerCallback() override;

    static constexpr float maxScale = 1000.0f;

    //==============================================================================
    std::function<void (float)> onZoomChanged;
    std::function<void (bool)> onPanningChanged;

    std::unique_ptr<ZoomableComponent> content;

private:
    void zoomAboutMouse (float factor);
    void pan (juce::Point<float> delta);

    static double scaleOf (const juce::AffineTransform& t) noexcept;
    static bool isFinite (const juce::AffineTransform& t) noexcept;

    juce::Array<MouseActionFollower*> followers;
    juce::Point<int> lastDragOffset;
    juce::Point<int> dragStep;
    juce::Point<float> velocity;
    std::unique_ptr<juce::LookAndFeel_V4> lassoLookAndFeel;
    juce::TextButton lasso;
    bool panning { false };

    // The last fit, while it holds (see resetView).
    bool fitHeld { false };
    bool fitting { false };
    float fitFactor { 1.0f };
    juce::Rectangle<int> fittedBounds;

    bool contentTakesClicks { true };
    bool contentChildrenTakeClicks { true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZoomportComponent)
};
