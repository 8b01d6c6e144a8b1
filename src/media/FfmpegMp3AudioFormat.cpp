/*
 * Plugs FFmpeg's MP3 decoding into JUCE's audio format interface: it screens files and turns a
 * file stream into a reader that opens the same file again by name.
 */
#include "media/FfmpegMp3AudioFormat.h"

#include "media/FfmpegMp3Reader.h"

FfmpegMp3AudioFormat::FfmpegMp3AudioFormat() : juce::AudioFormat ("MP3 file", ".mp3") {}

FfmpegMp3AudioFormat::~FfmpegMp3AudioFormat() = default;

bool FfmpegMp3AudioFormat::canHandleFile (const juce::File& file)
{
    // The extension is tested first, so the file system is asked only about names that match.
    return juce::AudioFormat::canHandleFile (file) && FfmpegHandles::regularFileProblem (file).isEmpty();
}

juce::Array<int> FfmpegMp3AudioFormat::getPossibleSampleRates()
{
    // MPEG-1, MPEG-2 and MPEG-2.5.
    return { 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000 };
}

juce::Array<int> FfmpegMp3AudioFormat::getPossibleBitDepths()
{
    return {};
}

bool FfmpegMp3AudioFormat::canDoStereo()
{
    return true;
}

bool FfmpegMp3AudioFormat::canDoMono()
{
    return true;
}

bool FfmpegMp3AudioFormat::isCompressed()
{
    return true;
}

juce::AudioFormatReader* FfmpegMp3AudioFormat::createReaderFor (juce::InputStream* sourceStream, bool deleteStreamIfOpeningFails)
{
    // FFmpeg opens the file by its name; the stream only says which file it is.
    auto* fileStream = dynamic_cast<juce::FileInputStream*> (sourceStream);
    // The reader takes ownership of the stream, but open hands it over only after its checks pass;
    // after a null result the stream still belongs to this call's caller.
    auto reader = fileStream != nullptr ? FfmpegMp3Reader::open (fileStream->getFile(), sourceStream) : nullptr;

    if (reader == nullptr && deleteStreamIfOpeningFails)
        delete sourceStream;

    // Ownership of the reader passes to the caller, who gets null on failure.
    return reader.release();
}

juce::AudioFormatWriter* FfmpegMp3AudioFormat::createWriterFor (juce::OutputStream*, double, unsigned int, int,
                                                                const juce::StringPairArray&, int)
{
    return nullptr;
}
