#pragma once

#include <juce_core/juce_core.h>

#include <string>

/**
    Decodes a video's own sound into the WAV file the engine plays beside the music: a 44-byte
    header (PCM, 2 channels, 44100 Hz, 16 bits) followed by the interleaved samples.

    The sound is placed at its presentation time against the picture, time 0 being the start of
    the movie's timeline: a sound that starts late or has gaps gets silence in its place, and
    samples before 0 (encoder pre-roll) are dropped. Decoder and resampler are drained, so the
    end of the sound is kept. The samples stream to disk; memory stays flat for any length.

    The file is written under a temporary name beside the output and renamed over it only when
    complete. On any failure, and for a video without sound, the output path is removed, so an
    earlier video's sound never stands in for this one's. Put the output in a folder only this
    process writes (PrivateTemporaryFolder).

    Thread: any; blocks until done.
*/
struct SourceAudioExtractor
{
    /** Both paths are full UTF-8 path names. Reports success or the reason of the failure, and
        also prints the outcome on the standard output or standard error. */
    static juce::Result extractSourceAudio (const std::string& inputPath, const std::string& outputPath);
};
