#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** SHA-256 digests in lower-case hex. */
class Sha256
{
public:
    static std::string ofBytes (const void* data, size_t size);

    /** @throws std::runtime_error when the file cannot be read */
    static std::string ofFile (const juce::File& file);
};
