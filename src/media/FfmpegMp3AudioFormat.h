#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/**
    MP3 ("MP3 file", .mp3) read through FFmpeg: lengths and samples are those of FFmpeg's own
    decode, at every MPEG version's sample rates and with the encoder delay and padding the
    file declares taken off. Reads only files (a juce::FileInputStream); writes nothing.

    @see FfmpegMp3Reader
*/
class FfmpegMp3AudioFormat : public juce::AudioFormat
{
public:
    FfmpegMp3AudioFormat();
    ~FfmpegMp3AudioFormat() override;

    /** Only a regular file: the format manager would otherwise open a pipe, which blocks. */
    bool canHandleFile (const juce::File& file) override;

    juce::Array<int> getPossibleSampleRates() override;
    juce::Array<int> getPossibleBitDepths() override;
    bool canDoStereo() override;
    bool canDoMono() override;
    bool isCompressed() override;

    juce::AudioFormatReader* createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails) override;

    using juce::AudioFormat::createWriterFor;

    /** Always null: MP3 is only read. */
    juce::AudioFormatWriter* createWriterFor (juce::OutputStream* streamToWriteTo, double sampleRateToUse,
                                              unsigned int numberOfChannels, int bitsPerSample,
                                              const juce::StringPairArray& metadataValues, int qualityOptionIndex) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FfmpegMp3AudioFormat)
};
