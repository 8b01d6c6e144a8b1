#pragma once

#include <juce_core/juce_core.h>

#include <string>

/**
    Collects a composition report's lines, each ended by a line feed. Each append costs the length
    of what it adds, never that of the text so far, so a log of thousands of sections is built in
    time proportional to its length.
*/
class DebugLines
{
public:
    /** Adds the line and a line feed. */
    DebugLines& operator<< (const juce::String& line);

    /** Adds a block that already ends with its own line feed. */
    void addBlock (const juce::String& block);

    juce::String toString() const;

private:
    /** UTF-8, as juce::String holds it, so that nothing is converted on the way in or out. */
    std::string text;
};
