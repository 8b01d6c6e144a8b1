#pragma once

#include "media/FfmpegHandles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

/**
    Reads an MP3 file through FFmpeg's demuxer and decoder, with the encoder delay and padding
    the file declares taken off: the frames and their count are those of FFmpeg's own decode,
    at every MPEG version's sample rates.

    Opening reads the file's frame headers (no decoding) to learn the exact length. Reads decode
    forward from where the last one ended, so reading the file once from the start decodes it
    once; a read that starts earlier decodes again from the beginning. Samples are 32-bit float.
    Only a regular file is handed to FFmpeg, and only through its "file" protocol.

    One thread at a time, as every juce::AudioFormatReader.
*/
class FfmpegMp3Reader : public juce::AudioFormatReader
{
public:
    /** Null when the file is not a regular file holding MP3 audio; then stream is not taken. */
    static std::unique_ptr<FfmpegMp3Reader> open (const juce::File& file, juce::InputStream* stream);

    ~FfmpegMp3Reader() override;

    bool readSamples (int* const* destChannels, int numDestChannels, int startOffsetInDestBuffer,
                      juce::int64 startSampleInFile, int numSamples) override;

private:
    struct Decoding;

    FfmpegMp3Reader (const juce::File& file, juce::InputStream* stream);

    bool restart();
    bool decodeNextFrame();
    void copyFromFrame (int* const* destChannels, int numDestChannels, int destOffset, juce::int64 frameOffset, int count) const;

    juce::File file;
    std::unique_ptr<Decoding> decoding;
    /** The position in the file of the first sample of the frame held in decoding. */
    juce::int64 frameStart = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FfmpegMp3Reader)
};
