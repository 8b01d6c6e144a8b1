#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

/**
    An audio device type for machines without a sound card: its one device, "Silent output",
    has two output channels and calls its callback from its own thread at the pace of real
    time (one block every block length), discarding what is written. The application plays
    with it, music clock and all, when no real device opens: add the type to the
    AudioDeviceManager, and when initialise() leaves no current device, call
    setCurrentAudioDeviceType (typeName, true).

    Thread: created and opened on the message thread; the callback runs on the device's thread.
*/
class NullAudioIODeviceType : public juce::AudioIODeviceType
{
public:
    static constexpr const char* typeName = "No sound card";
    static constexpr const char* deviceName = "Silent output";

    NullAudioIODeviceType();

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool forInput) const override { return forInput ? -1 : 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NullAudioIODeviceType)
};
