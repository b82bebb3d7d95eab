#pragma once

#include <juce_core/juce_core.h>

/** Reading and writing the achievements file.

    The file is the user's, shared by every chase document, and may have been
    edited by hand: anything in it that is not ours to change is kept as it
    stands. Numbers are read the C way (leading decimal digits, 0 otherwise).
*/
namespace AchievementsFile
{
/** The file's root element, or nullptr when it cannot be parsed. */
std::unique_ptr<juce::XmlElement> read (const juce::File& file);

/** Writes the tree in the framework's default text format (XML declaration,
    60-column wrap, CR LF), through a temporary file that replaces the old one
    (AtomicFileWriter). */
bool write (const juce::XmlElement& root, const juce::File& file);

/** Removes the leftovers that writes of the file cut short left beside it
    (AtomicFileWriter::removeLeftovers). */
void removeLeftovers (const juce::File& file);

/** The element's "id" read as an int (ExternalXml::readIntClamped). */
int readId (const juce::XmlElement& element);

/** Puts one record into the tree: into the last child whose id reads as
    `id` (a file edited by hand may name an id twice), or into a new
    "achievement" element appended at the end. "count", "triggered" and
    "title" are replaced in place or added; nothing else is touched. */
void storeRecord (juce::XmlElement& root, int id, int count, bool triggered, const juce::String& title);
} // namespace AchievementsFile
