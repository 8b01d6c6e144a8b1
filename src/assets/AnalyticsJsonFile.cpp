#include "assets/AnalyticsJsonFile.h"

#include "assets/AssetFileHead.h"

bool AnalyticsJsonFile::isValid (const juce::File& file)
{
    if (! AssetFileHead::isNonEmptyFile (file))
        return false;

    // A page ("<" or "<?xml") fails here too: it starts with neither bracket.
    const auto text = file.loadFileAsString().trimStart();
    return text.startsWithChar ('{') || text.startsWithChar ('[');
}
