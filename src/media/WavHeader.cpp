/*
 * Fills the 44 bytes field by field at fixed offsets, shifting each number out byte by byte so the
 * result doesn't depend on the host's byte order.
 */
#include "media/WavHeader.h"

#include <algorithm>

namespace
{
void putLittleEndian (uint8_t* destination, uint32_t value, int numBytes)
{
    for (int i = 0; i < numBytes; ++i)
        destination[i] = (uint8_t) (value >> (8 * i));
}
} // namespace

std::array<uint8_t, WavHeader::size> WavHeader::make (int numChannels, int sampleRate, int bitsPerSample, uint32_t dataBytes)
{
    // One sample for each channel: 2 channels at 16 bits give 4 bytes, so at 48000 Hz the rate
    // stored at offset 28 is 192000.
    const auto bytesPerFrame = (uint32_t) (numChannels * bitsPerSample / 8);

    std::array<uint8_t, size> header{};
    const auto text = [&header] (int offset, const char* four)
    { std::copy (four, four + 4, header.begin() + offset); };

    text (0, "RIFF");
    // Counts what follows this field: the 36 header bytes left plus the samples. Above
    // maxDataBytes the sum would wrap.
    putLittleEndian (&header[4], dataBytes + 36, 4);
    text (8, "WAVE");
    text (12, "fmt ");
    putLittleEndian (&header[16], 16, 4);
    putLittleEndian (&header[20], 1, 2);
    putLittleEndian (&header[22], (uint32_t) numChannels, 2);
    putLittleEndian (&header[24], (uint32_t) sampleRate, 4);
    putLittleEndian (&header[28], (uint32_t) sampleRate * bytesPerFrame, 4);
    putLittleEndian (&header[32], bytesPerFrame, 2);
    putLittleEndian (&header[34], (uint32_t) bitsPerSample, 2);
    text (36, "data");
    putLittleEndian (&header[40], dataBytes, 4);
    return header;
}
