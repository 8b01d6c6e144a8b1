#pragma once

#include "FakeAudioDeviceType.h"

#include "app/AudioDeviceProbe.h"

#include <atomic>

/** What the system offers to the device types the device watch makes anew, on its probe's
    thread: fake types whose output is there, gone from the list, or listed but not opening. */
struct FakeSoundSystem
{
    enum class Output
    {
        plugged,
        unlisted,   ///< a card taken out: the types list no device
        failsToOpen ///< a sound server without its output: the device is listed but does not open
    };

    AudioDeviceProbe::TypeFactory factory()
    {
        return [this] (juce::OwnedArray<juce::AudioIODeviceType>& types)
        {
            ++typesMade;
            auto type = std::make_unique<FakeAudioDeviceType>();
            type->names = output == Output::unlisted ? juce::StringArray() : type->names;
            type->devicesFailToOpen = output == Output::failsToOpen;
            types.add (type.release());
        };
    }

    std::atomic<Output> output{ Output::plugged };
    std::atomic<int> typesMade{ 0 };
};
