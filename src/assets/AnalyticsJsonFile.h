#pragma once

#include <juce_core/juce_core.h>

/**
    Whether a sample's analytics file on disk holds text that begins like a JSON object or
    array; it is not parsed here (a parse error surfaces when the analytics are read).

    Stateless; any thread.
*/
namespace AnalyticsJsonFile
{
bool isValid (const juce::File& file);
}
