#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/**
    Splits separator-delimited texts into lists and joins lists into such texts: the catalogue
    keeps part names, instruments, tags and transients as one text with ";" between the items.

    Stateless; any thread.
*/
class StringHelper
{
public:
    /** The non-empty pieces of text between separators, untrimmed; empty pieces leave nothing. */
    static std::vector<std::string> explode (const std::string& text, const char& separator);

    /** The items joined with separator; it is added only once the result is non-empty. */
    static std::string implode (const std::vector<std::string>& items, const std::string& separator);

    /** The model keeps names as UTF-8 std::strings; the interface shows them as JUCE strings. */
    static juce::String fromUtf8 (const std::string& text);
};
