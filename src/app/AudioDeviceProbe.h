#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>
#include <thread>

/**
    Looks, on a thread of its own, for a system output device that opens: it makes the system's
    device types anew (their device lists are read once, when scanned, so only new ones see a
    card plugged in since), scans them, and opens and closes again the default output device of
    the first type that lists any device, the one the device manager would choose. Scanning and
    opening take from a few to over a thousand milliseconds, which the message thread must not
    wait for.

    The types it made are handed over when the device opened, for the device manager to use
    without scanning again.

    Thread: start, isFinished and takeTypes on one thread (the message thread); makeTypes and
    everything done with the new types run on the probe's thread. The destructor waits for a
    probe under way.
*/
class AudioDeviceProbe
{
public:
    using TypeFactory = std::function<void (juce::OwnedArray<juce::AudioIODeviceType>&)>;

    /** makeTypes adds new, unscanned device types to the array; it is called on the probe's thread. */
    explicit AudioDeviceProbe (TypeFactory makeTypes);
    ~AudioDeviceProbe();

    /** Starts a probe; nothing when one is under way or its result was not taken yet. */
    void start();

    /** Whether a probe was started and has ended; its result waits in takeTypes. */
    bool isFinished() const noexcept { return finished.load (std::memory_order_acquire); }

    /** Once finished: the scanned types when the default device of one of them opened, empty
        otherwise; the probe can then start again. */
    juce::OwnedArray<juce::AudioIODeviceType> takeTypes();

private:
    void run();
    void join();

    TypeFactory makeTypes;
    juce::OwnedArray<juce::AudioIODeviceType> types;
    std::atomic<bool> finished{ false };
    std::thread thread;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceProbe)
};
