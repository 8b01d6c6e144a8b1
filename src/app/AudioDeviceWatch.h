#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>

/**
    Opens the output device and opens it again whenever the system's default output device
    changes (headphones plugged in, a card removed), checking its name every millisecond once
    started.

    openDevice asks the device manager for the system's default device (AudioAppComponent's
    setAudioChannels); when none opens, as on a machine without a sound card, the silent device
    plays instead, so the music still runs in real time. The silent device type is added to the
    manager here, after the system's own types.

    Message thread only. The manager is borrowed and outlives the watch.
*/
class AudioDeviceWatch : private juce::Timer
{
public:
    AudioDeviceWatch (juce::AudioDeviceManager& deviceManager, std::function<void()> openDefaultDevice);
    ~AudioDeviceWatch() override;

    /** Opens the default device (or the silent one) and records the default device's name. */
    void openDevice();

    /** Checks the default device every millisecond from now on. */
    void start();

    /** Opens the device again when the default device's name is no longer the one recorded. */
    void checkDevice();

    /**
        The name of the default output device of the manager's current device type (the first
        type when none has the current type's name); empty when there is no default device or
        no device type at all.
    */
    static juce::String getCurrentDeviceName (juce::AudioDeviceManager& deviceManager);

    /** The name recorded when the device was last opened. */
    const juce::String& getRecordedDeviceName() const noexcept { return currentDeviceName; }

private:
    void timerCallback() override;

    juce::AudioDeviceManager& deviceManager;
    std::function<void()> openDefaultDevice;
    juce::String currentDeviceName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceWatch)
};
