#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Node and property names of the chase document.

    The effect plug-ins inside the host read the "screens" and "sequences"
    subtrees by these exact names, so they must never change.
*/
namespace DataIdentifiers
{
inline const juce::Identifier Sequence { "sequence" };
inline const juce::Identifier Step { "step" };
inline const juce::Identifier Steps { "steps" };
inline const juce::Identifier Count { "last" };
inline const juce::Identifier Screens { "screens" };
inline const juce::Identifier Sequences { "sequences" };
inline const juce::Identifier Grid { "grid" };
inline const juce::Identifier Slice { "slice" };

// Property names read and written for every slice of large setups: an
// identifier made from a literal at each use goes through the global string
// pool and its lock.
inline const juce::Identifier UniqueId { "uniqueId" };
inline const juce::Identifier Enabled { "enabled" };
inline const juce::Identifier Name { "name" };
} // namespace DataIdentifiers

namespace KintraVersion
{
/** The running application version, written into every document root. */
inline constexpr const char* current = "3.2.0";
} // namespace KintraVersion
