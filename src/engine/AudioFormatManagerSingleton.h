#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/**
    The one audio-format manager of the process: JUCE's WAV, AIFF, FLAC and Ogg Vorbis, and MP3
    through FFmpeg (FfmpegMp3AudioFormat), whose lengths and gapless trimming JUCE's own MP3
    reader gets wrong. Every decoding of a sample, a preview or the video's sound goes through
    its createReaderFor. Made on first use, thread-safely; destroyed at process exit.
*/
class AudioFormatManagerSingleton : public juce::AudioFormatManager
{
public:
    static AudioFormatManagerSingleton& getInstance();

private:
    AudioFormatManagerSingleton();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioFormatManagerSingleton)
};
