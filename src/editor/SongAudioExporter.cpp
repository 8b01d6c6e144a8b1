#include "editor/SongAudioExporter.h"

#include "engine/AudioKernel.h"
#include "media/WavHeader.h"
#include "services/AtomicFileWriter.h"
#include "tables/DescriptorWriter.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr int renderBlock = 4096;
constexpr int bytesPerSample = 3;
constexpr int maxChannels = 32;

/** A render fills fresh memory, where every 4 KiB page costs a fault: huge pages take far fewer. */
void adviseHugePages (void* data, size_t numBytes)
{
    constexpr uintptr_t hugePage = uintptr_t (2) << 20;
    const auto start = reinterpret_cast<uintptr_t> (data);
    const auto first = (start + hugePage - 1) & ~(hugePage - 1);
    const auto last = (start + numBytes) & ~(hugePage - 1);

    if (last > first)
        ::madvise (reinterpret_cast<void*> (first), last - first, MADV_HUGEPAGE);
}

/** Room for numFrames of the channels; empty when there are none or too many for a WAV file. */
SongAudioExporter::Music allocate (int numChannels, size_t numFrames, double sampleRate)
{
    const auto numBytes = numFrames * (size_t) numChannels * bytesPerSample;
    if (numBytes == 0 || numChannels > maxChannels || numBytes > (size_t) WavHeader::maxDataBytes)
        return {};

    SongAudioExporter::Music music;
    // One spare byte: convertTo24Bit stores four bytes a sample.
    music.pcm.malloc (numBytes + 1);
    adviseHugePages (music.pcm.get(), numBytes);
    music.numBytes = numBytes;
    music.numChannels = numChannels;
    music.sampleRate = sampleRate;
    return music;
}

/** One channel in 24-bit steps, clipped at ±1 and rounded to the nearest (halves to even). The
    compiler does not vectorise the clipped conversion, and it is most of an export's work. */
void convertChannel (const float* source, int32_t* destination, int count) noexcept
{
    constexpr float fullScale = 8388607.0f;
    int i = 0;
#if defined(__SSE2__)
    const auto scale = _mm_set1_ps (fullScale), low = _mm_set1_ps (-fullScale);
    for (; i + 4 <= count; i += 4)
    {
        const auto scaled = _mm_mul_ps (_mm_loadu_ps (source + i), scale);
        _mm_storeu_si128 (reinterpret_cast<__m128i*> (destination + i), _mm_cvtps_epi32 (_mm_min_ps (_mm_max_ps (scaled, low), scale)));
    }
#endif
    for (; i < count; ++i)
        destination[i] = (int32_t) std::lrint (std::clamp (source[i] * fullScale, -fullScale, fullScale));
}

/**
    Writes numFrames of the channels at destination, interleaved. Converts a stretch of each
    channel at a time, then stores each sample as 4 bytes whose last one the next sample
    overwrites: destination needs one spare byte after the frames.
*/
void convertTo24Bit (const float* const* channels, int numChannels, int numFrames, uint8_t* destination) noexcept
{
    constexpr int stretch = 256;
    std::array<std::array<int32_t, stretch>, maxChannels> converted;

    for (int first = 0; first < numFrames; first += stretch)
    {
        const auto count = std::min (stretch, numFrames - first);

        for (int c = 0; c < numChannels; ++c)
            convertChannel (channels[c] + first, converted[(size_t) c].data(), count);

        for (int i = 0; i < count; ++i)
            for (int c = 0; c < numChannels; ++c, destination += bytesPerSample)
            {
                const auto littleEndian = juce::ByteOrder::swapIfBigEndian ((uint32_t) converted[(size_t) c][(size_t) i]);
                std::memcpy (destination, &littleEndian, sizeof (littleEndian));
            }
    }
}

bool writeWav (const SongAudioExporter::Music& music, int fd)
{
    const auto header = WavHeader::make (music.numChannels, juce::roundToInt (music.sampleRate), 8 * bytesPerSample, (uint32_t) music.numBytes);
    return DescriptorWriter::writeAll (fd, reinterpret_cast<const char*> (header.data()), header.size()) && DescriptorWriter::writeAll (fd, reinterpret_cast<const char*> (music.pcm.get()), music.numBytes);
}
} // namespace

SongAudioExporter::Music SongAudioExporter::render (const AudioKernel& kernel)
{
    JUCE_ASSERT_MESSAGE_THREAD

    const auto* song = kernel.getSong (AudioKernel::Slot::score);
    if (song == nullptr)
        return {};

    const auto length = song->getLength();
    const auto numChannels = (int) kernel.getNumChannels();
    auto music = allocate (numChannels, length, kernel.getSampleRate());
    if (music.isEmpty())
        return {};

    juce::AudioBuffer<float> block (numChannels, renderBlock);
    auto* destination = music.pcm.get();
    for (size_t start = 0; start < length; start += renderBlock)
    {
        const auto count = (int) std::min<size_t> (renderBlock, length - start);
        song->renderFirstTrack (block.getArrayOfWritePointers(), (size_t) numChannels, (size_t) count, start);
        convertTo24Bit (block.getArrayOfReadPointers(), numChannels, count, destination);
        destination += count * numChannels * bytesPerSample;
    }
    return music;
}

SongAudioExporter::Music SongAudioExporter::fromSamples (const juce::AudioBuffer<float>& samples, double sampleRate)
{
    auto music = allocate (samples.getNumChannels(), (size_t) samples.getNumSamples(), sampleRate);
    if (!music.isEmpty())
        convertTo24Bit (samples.getArrayOfReadPointers(), samples.getNumChannels(), samples.getNumSamples(), music.pcm.get());
    return music;
}

juce::Result SongAudioExporter::writeToFile (const Music& music, const juce::File& file)
{
    if (music.isEmpty())
        return juce::Result::fail ("There is no music to export");

    return AtomicFileWriter::write (file, [&music] (int fd)
        { return writeWav (music, fd); });
}

juce::Result SongAudioExporter::writeScratchFile (const Music& music, const juce::File& file)
{
    if (music.isEmpty())
        return juce::Result::fail ("There is no music to export");

    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const auto written = fd >= 0 && writeWav (music, fd);
    const auto closed = fd >= 0 && ::close (fd) == 0;
    return written && closed ? juce::Result::ok() : juce::Result::fail ("Cannot write " + file.getFullPathName() + ": " + juce::String (std::strerror (errno)));
}
