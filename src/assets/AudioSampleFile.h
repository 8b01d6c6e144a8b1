#pragma once

#include <juce_core/juce_core.h>

/**
    Whether a sample file on disk plausibly holds the audio format its extension names, judged
    from its first bytes: no decoding. Extensions without a known signature pass on the head
    test alone (not empty, not a text page).

    Stateless; any thread.
*/
namespace AudioSampleFile
{
bool isValid (const juce::File& file);
}
