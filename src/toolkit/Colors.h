#pragma once

#include <juce_graphics/juce_graphics.h>

/** The one palette and the embedded typefaces every view draws with.

    Everything here is made during static initialisation, before the
    application object starts, and is never changed afterwards. No other
    static initialiser may read these values: their order across files is
    not defined.
*/
namespace Colors
{
/** The blue family. */
namespace Primary
{
extern const juce::Colour base;      // 0xff19a9ff
extern const juce::Colour darker;    // 0xff035180
extern const juce::Colour darkest;   // 0xff002033
extern const juce::Colour brighter;  // 0xff45baff
extern const juce::Colour brightest; // 0xff72cafd
} // namespace Primary

/** The orange family (it has no darkest entry). */
namespace Secondary
{
extern const juce::Colour base;      // 0xffff920b
extern const juce::Colour darker;    // 0xff331c00
extern const juce::Colour brighter;  // 0xffffa73a
extern const juce::Colour brightest; // 0xffffbc6a
} // namespace Secondary

/** The dark blue-grey family of panels and backgrounds. */
namespace Greyscale
{
extern const juce::Colour base;      // 0xff1c2c3a
extern const juce::Colour darker;    // 0xff16222d
extern const juce::Colour darkest;   // 0xff152029
extern const juce::Colour brighter;  // 0xff2d3843
extern const juce::Colour brightest; // 0xff99a8b7
} // namespace Greyscale

//==============================================================================
/** A typeface made from embedded font data.

    The object itself is constant-initialised, so it can be a global like the
    colours; the framework's typeface is made the first time it is read. It
    cannot be made during static initialisation: on Linux that scans the
    font configuration with the framework's XML reader, whose own static
    strings may not exist yet, and the process crashes before main.

    Reads as a juce::ReferenceCountedObjectPtr<juce::Typeface>, so
    `juce::Font (Colors::bold)` and `Colors::bold->getName()` work as they
    would on the pointer. The typeface lives until exit, and is released after
    the application object and its windows are gone.
*/
class EmbeddedTypeface
{
public:
    using Getter = const juce::ReferenceCountedObjectPtr<juce::Typeface>& (*) ();

    constexpr explicit EmbeddedTypeface (Getter g) noexcept : getter { g } {}

    const juce::ReferenceCountedObjectPtr<juce::Typeface>& getPointer() const { return getter(); }
    juce::Typeface* get() const { return getter().get(); }

    operator const juce::ReferenceCountedObjectPtr<juce::Typeface>& () const { return getter(); }
    juce::Typeface* operator->() const { return get(); }

private:
    Getter getter;
};

/** The embedded bold face: titles, names and numbers, at a height of the view's own. */
extern const EmbeddedTypeface bold;

/** The embedded regular face of the same family. */
extern const EmbeddedTypeface regular;
} // namespace Colors

/** The bold font file itself (the same bytes as Colors::bold is made from).
    The flat look-and-feel and the flat text field make typefaces of their
    own from it, separate from Colors::bold. */
extern const char* const& temp2;
extern const int temp2Size;
