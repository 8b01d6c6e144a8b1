#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

class AudioKernel;

/**
    The composed music as the exports take it: the score song's first track at that track's own
    gain (the project's music volume and the video's own sound are left out), from the song's
    start over its whole length, as 24-bit PCM.

    It is copied out of the song once, on the message thread, before anything else happens to
    it; the copy then travels to whatever writes it (the audio export on the message thread,
    the video export and the audio log on their own threads), so no thread but the message
    thread ever reads a song that edits may rebuild.
*/
class SongAudioExporter
{
public:
    /** The copy, already in the form a WAV file holds. */
    struct Music
    {
        /** Interleaved little-endian 24-bit samples, beyond ±1 clipped. */
        juce::HeapBlock<uint8_t> pcm;
        size_t numBytes = 0;
        int numChannels = 0;
        double sampleRate = 44100.0;

        bool isEmpty() const noexcept { return numBytes == 0; }
    };

    /** Message thread, between edits. Empty when the kernel has no score song, one of length 0,
        or one too long for a WAV file. */
    static Music render (const AudioKernel& kernel);

    /** The same form for samples at hand. */
    static Music fromSamples (const juce::AudioBuffer<float>& samples, double sampleRate);

    /**
        Any thread. Writes the music as a PCM WAV file under a temporary name beside file, which
        is renamed over it when the file is complete: on failure, and for empty music, file is
        left as it was and nothing else stays behind.
    */
    static juce::Result writeToFile (const Music& music, const juce::File& file);

    /** Any thread. Writes the music into a file that is only read by the program and deleted
        after use: in place, without waiting for the disk. */
    static juce::Result writeScratchFile (const Music& music, const juce::File& file);
};
