#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/**
    Writes a whole file so that a reader sees either the old content or the new one, never a
    mix: the bytes go to a temporary file in the same folder, every write and the close are
    checked, the data is flushed to disk, and only then is it renamed over the target.

    On any failure the target is untouched, the temporary is removed, and the returned Result
    says what went wrong. An existing target's permission bits are kept.

    The temporary is hidden, keeps the target's extension (for writers that choose a format by
    it) and has its name shortened to fit any folder, however long the target's name.

    Thread: any; two writers of one target at once are the caller's mistake.
*/
class AtomicFileWriter
{
public:
    static juce::Result write (const juce::File& target, const void* data, size_t numBytes);
    static juce::Result writeText (const juce::File& target, const juce::String& text);
    static juce::Result writeText (const juce::File& target, const std::string& utf8Text);

    /** Streams the content: writeContent gets the temporary file's open descriptor and returns
        false when it could not write everything, errno then telling why. */
    static juce::Result write (const juce::File& target, const std::function<bool (int fd)>& writeContent);

    //==============================================================================
    /** For content that another writer puts into a file it opens by name: reserves a new empty
        temporary beside target. A default File when none can be made. */
    static juce::File createTemporarySibling (const juce::File& target);

    /** Flushes a complete temporary from createTemporarySibling to disk and renames it over
        target; the temporary is removed when that fails. */
    static juce::Result replace (const juce::File& target, const juce::File& temporary);

    /** Removes what writes of target that never finished (the process killed) left beside it:
        the regular files named as its temporaries, nothing else. */
    static void removeLeftovers (const juce::File& target);

    /** The name of the n-th temporary for target: ".<stem>.tmp-<n><extension>", the stem cut
        (at a character boundary) so that the name fits in maxBytes of UTF-8. */
    static juce::String temporaryName (const juce::File& target, int n, size_t maxBytes = 255);

    /** Temporaries of one target are numbered from 1 to this. */
    static constexpr int maxTemporaries = 1000;
};
