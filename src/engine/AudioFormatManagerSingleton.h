#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

/**
    The one audio-format manager of the process, with JUCE's basic formats (WAV, AIFF, FLAC,
    Ogg Vorbis, MP3). Every decoding of a sample, a preview or the video's sound goes through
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
