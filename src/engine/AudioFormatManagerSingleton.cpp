/*
 * Registers the decoders once, on the first getInstance call; the manager takes ownership of each
 * format object.
 */
#include "engine/AudioFormatManagerSingleton.h"

#include "media/FfmpegMp3AudioFormat.h"

AudioFormatManagerSingleton::AudioFormatManagerSingleton()
{
    // The true flag makes WAV the manager's default format.
    registerFormat (new juce::WavAudioFormat(), true);
    registerFormat (new juce::AiffAudioFormat(), false);
    registerFormat (new juce::FlacAudioFormat(), false);
    registerFormat (new juce::OggVorbisAudioFormat(), false);
    registerFormat (new FfmpegMp3AudioFormat(), false);
}

AudioFormatManagerSingleton& AudioFormatManagerSingleton::getInstance()
{
    static AudioFormatManagerSingleton instance;
    return instance;
}
