#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/**
    The rules an export's destination has to pass before anything is written. Plain functions;
    any thread.
*/
struct ExportDestination
{
    /** Bytes free on the volume that holds the file; replaceable so that tests can stand in. */
    using FreeSpaceQuery = std::function<juce::int64 (const juce::File&)>;

    /** An export needs this much free space on its destination's volume. */
    static constexpr juce::int64 requiredFreeBytes = juce::int64 (1) << 30;

    /** The volume's own answer: 0 when it cannot be asked. */
    static juce::int64 bytesFreeOnVolume (const juce::File& file);

    /** True unless fewer than requiredFreeBytes are free; a negative count (unknown) passes. */
    static bool hasRoomForExport (juce::int64 freeBytes) noexcept;

    /**
        The chosen file with the source's extension as the source writes it, since the copy keeps
        the source's container: Beach.mp4 for a .mov source becomes Beach.mov, Beach.MOV stays.
        A source without an extension leaves the destination without one.
    */
    static juce::File withSourceExtension (const juce::File& chosen, const juce::File& source);

    /** True when both name one existing file (same device and inode), whatever their paths: links,
        bind mounts and case-insensitive volumes give one file several names. */
    static bool isSameFile (const juce::File& a, const juce::File& b);

    /** True when the destination, renamed from the chosen file, would replace an existing file
        other than the one the user chose (and was asked about). */
    static bool replacesAnotherFile (const juce::File& chosen, const juce::File& destination);
};
