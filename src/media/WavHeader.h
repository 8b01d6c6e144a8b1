#pragma once

#include <array>
#include <cstdint>

/**
    The canonical 44-byte header of a PCM WAV file: "RIFF", "WAVE", a 16-byte "fmt " chunk
    (format 1) and the "data" chunk's head, all sizes 32-bit little-endian, so the samples may
    take at most maxDataBytes. Plain value; any thread.
*/
struct WavHeader
{
    static constexpr int size = 44;
    static constexpr int64_t maxDataBytes = 0xffffffffLL - 36; // both RIFF sizes are 32-bit

    static std::array<uint8_t, size> make (int numChannels, int sampleRate, int bitsPerSample, uint32_t dataBytes);
};
