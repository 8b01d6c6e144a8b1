#pragma once

#include <juce_core/juce_core.h>

/**
    Writes a whole file so that a reader sees either the old content or the new one, never a
    mix: the bytes go to a temporary file in the same folder, every write and the close are
    checked, the data is flushed to disk, and only then is it renamed over the target.

    On any failure the target is untouched, the temporary is removed, and the returned Result
    says what went wrong. An existing target's permission bits are kept.

    Thread: any; two writers of one target at once are the caller's mistake.
*/
class AtomicFileWriter
{
public:
    static juce::Result write (const juce::File& target, const void* data, size_t numBytes);
    static juce::Result writeText (const juce::File& target, const juce::String& text);
    static juce::Result writeText (const juce::File& target, const std::string& utf8Text);
};
