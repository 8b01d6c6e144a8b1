/*
 * Appends report text to one UTF-8 buffer; << builds on addBlock and adds the line feed.
 */
#include "engine/DebugLines.h"

DebugLines& DebugLines::operator<< (const juce::String& line)
{
    addBlock (line);
    text += '\n';
    return *this;
}

void DebugLines::addBlock (const juce::String& block)
{
    // The length is in bytes; a character count would cut off text beyond ASCII.
    text.append (block.toRawUTF8(), block.getNumBytesAsUTF8());
}

juce::String DebugLines::toString() const
{
    return juce::String (juce::CharPointer_UTF8 (text.data()), juce::CharPointer_UTF8 (text.data() + text.size()));
}
