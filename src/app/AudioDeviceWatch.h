#pragma once

#include "app/AudioDeviceProbe.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

/**
    Keeps an output device playing: opens the system's default output device, opens it again
    whenever the default device's name changes (headphones plugged in, a card removed), and
    replaces a device that stops or reports an error (checking every millisecond once started).

    openDevice asks the device manager for the system's default device (AudioAppComponent's
    setAudioChannels). While none opens, as on a machine without a sound card or once the only
    output has gone, the silent device plays instead, so the music and the picture still run in
    real time; a probe then looks for a system device on a thread of its own, with fresh device
    types (the system's types read their device list only once), first at once after a device
    that played for a while stopped, otherwise after firstRetry, waiting twice as long after each
    look that finds none, up to longestRetry. A device it finds is opened through the manager with
    those types. A device counts as stopped once it says it no longer plays (ALSA's does when its
    sound server drops the stream, and tells nobody) or once it reported an error, which the
    watch hears as an audio callback of the manager's of its own, after the program's, adding
    silence.

    Each change is reported in a line for the user: the device that plays, a device that stopped
    and why, the silent device taking over.

    Message thread only, except the device callbacks. The manager is borrowed and outlives the
    watch.
*/
class AudioDeviceWatch : private juce::Timer,
                         private juce::AudioIODeviceCallback
{
public:
    struct Options
    {
        /** Makes the system's device types anew, on the probe's thread; empty: the manager's own. */
        AudioDeviceProbe::TypeFactory makeSystemTypes;
        /** Receives a line for the user about each change of device. */
        std::function<void (const juce::String&)> report;
        std::chrono::milliseconds firstRetry{ 2000 };
        std::chrono::milliseconds longestRetry{ 8000 };
    };

    AudioDeviceWatch (juce::AudioDeviceManager& deviceManager, std::function<void()> openDefaultDevice, Options options);
    ~AudioDeviceWatch() override;

    /** Opens the default device (or the silent one) and records the default device's name. */
    void openDevice();

    /** Checks the device every millisecond from now on. */
    void start();

    /** Replaces a device that stopped, takes a system device the probe found while the silent one
        plays, or opens the device again when the default device's name is no longer the one
        recorded. */
    void checkDevice();

    /** Whether the silent device's type is the manager's current one: no system device opened. */
    bool isPlayingSilently() const;

    /**
        The name of the default output device of the manager's current device type (the first
        type when none has the current type's name); empty when there is no default device or
        no device type at all.
    */
    static juce::String getCurrentDeviceName (juce::AudioDeviceManager& deviceManager);

    /** The name recorded when the device was last opened. */
    const juce::String& getRecordedDeviceName() const noexcept { return currentDeviceName; }

private:
    using Clock = std::chrono::steady_clock;

    void timerCallback() override;

    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs, int numSamples, const juce::AudioIODeviceCallbackContext&) override;
    void audioDeviceAboutToStart (juce::AudioIODevice*) override;
    void audioDeviceStopped() override {}
    void audioDeviceError (const juce::String& message) override;

    bool hasStopped();
    void replaceStoppedDevice();
    void playSilently();
    void lookForSystemDevice();
    void useSystemTypes (juce::OwnedArray<juce::AudioIODeviceType> types);
    /** Reports the state once, when it is not the one reported last. */
    void announce (const juce::String& state);
    void report (const juce::String& line);

    juce::AudioDeviceManager& deviceManager;
    std::function<void()> openDefaultDevice;
    Options options;
    juce::String currentDeviceName;
    juce::String announcedState;
    std::atomic<bool> errorReported{ false };
    std::mutex errorLock; // the device's error message, rare, from the device's thread
    juce::String reportedError;
    Clock::time_point openedAt;
    Clock::time_point nextLook;
    std::chrono::milliseconds retryDelay;
    AudioDeviceProbe probe;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceWatch)
};
