/*
 * Gives tests a way to create small WAV files with known samples, returning false when no writer
 * can be made or writing fails.
 */
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <vector>

/** Writes 16-bit PCM WAV test files from per-channel sample lists (all of one length). */
inline bool writeWav (const juce::File& file, const std::vector<std::vector<float>>& channels, double sampleRate)
{
    /* An output stream on an existing file appends to it, so old contents must go first. */
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream> (file);
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format.createWriterFor (stream.get(), sampleRate, static_cast<unsigned int> (channels.size()), 16, {}, 0));

    if (writer == nullptr)
        return false;

    /* The writer owns the stream once it is created; keeping it here too would delete it twice. */
    stream.release();
    std::vector<const float*> pointers;

    for (const auto& channel : channels)
        pointers.push_back (channel.data());

    return writer->writeFromFloatArrays (pointers.data(), static_cast<int> (pointers.size()),
                                         static_cast<int> (channels.front().size()));
}
