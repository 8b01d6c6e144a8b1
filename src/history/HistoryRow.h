#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

class HistoryAction;
class PackageLookup;

/** One row of the snapshot and history lists: a blue band when selected; for a snapshot a dot
    in its status colour and its date before the text; the entry's text in white, cut with an
    ellipsis when too long.
*/
namespace HistoryRow
{
/** What a row shows of its entry. */
struct Content
{
    /** The snapshot's dot, in its status colour; none for an undo entry. */
    std::optional<juce::Rectangle<float>> dot;
    juce::Colour dotColour;
    /** Where the text starts; it runs to the row's right edge. */
    int textX = 0;
    juce::String text;
};

/** The content of a row of the height.
    @param assets      names the package of a package choice; may be null
    @param isSnapshot  shows the dot and the date
*/
Content describe (const HistoryAction& entry, PackageLookup* assets, bool isSnapshot, int height);

/** Paints the row; a null entry (a row outside the list) paints only the band. */
void paint (juce::Graphics& g, const HistoryAction* entry, PackageLookup* assets, bool isSnapshot, int width, int height, bool selected);
} // namespace HistoryRow
