/*
 * Checks an audio device type that has no hardware behind it: first the names and devices it
 * offers, then its timing when a real device manager runs it. The manager calls a counting
 * callback from the device's thread while the test thread polls the counters. The callback must be
 * removed before the device is closed and the callback goes out of scope.
 */
#include "app/NullAudioIODeviceType.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
// Written on the audio thread and read by the test thread, hence the atomic counters.
struct CountingCallback : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples, const juce::AudioIODeviceCallbackContext&) override
    {
        // firstBlock is not atomic. It is written before blocks is first incremented, and the test
        // reads it after seeing blocks reach 20, so the counter publishes it.
        if (blocks == 0)
            firstBlock = std::chrono::steady_clock::now();
        for (int channel = 0; channel < numOutputs; ++channel)
            juce::FloatVectorOperations::fill (outputs[channel], 0.5f, numSamples);
        channels = numOutputs;
        samples = numSamples;
        // Incremented last, so a reader that sees the new count also sees the channel and sample
        // numbers of that block.
        ++blocks;
    }

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override { rate = device->getCurrentSampleRate(); }
    void audioDeviceStopped() override { stopped = true; }

    std::atomic<int> blocks{ 0 }, channels{ 0 }, samples{ 0 };
    std::atomic<double> rate{ 0.0 };
    std::atomic<bool> stopped{ false };
    std::chrono::steady_clock::time_point firstBlock;
};

// Polls up to 1000 times at 5 ms, so it gives up after roughly five seconds. The final call
// decides the result, even after a timeout.
bool waitFor (const std::function<bool()>& condition)
{
    for (int i = 0; i < 1000 && ! condition(); ++i)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    return condition();
}
} // namespace

TEST (NullAudioIODeviceType, OffersOneStereoOutputWithNoInputs)
{
    NullAudioIODeviceType type;
    EXPECT_EQ (type.getTypeName(), NullAudioIODeviceType::typeName);
    EXPECT_EQ (type.getDeviceNames (false), juce::StringArray (NullAudioIODeviceType::deviceName));
    EXPECT_TRUE (type.getDeviceNames (true).isEmpty());

    // createDevice hands over ownership of a raw pointer; for an unknown name it returns null, so
    // there is nothing to free below.
    std::unique_ptr<juce::AudioIODevice> device (type.createDevice (NullAudioIODeviceType::deviceName, {}));
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (type.getIndexOfDevice (device.get(), false), 0);
    EXPECT_EQ (device->getOutputChannelNames().size(), 2);
    EXPECT_EQ (type.createDevice ("another device", {}), nullptr);
}

TEST (NullAudioIODeviceType, CallsTheDeviceManagersCallbackAtThePaceOfRealTime)
{
    // The device manager relies on JUCE's message system. Declared first, this outlives the
    // manager.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioDeviceManager manager;
    manager.addAudioDeviceType (std::make_unique<NullAudioIODeviceType>());
    manager.setCurrentAudioDeviceType (NullAudioIODeviceType::typeName, true);

    auto setup = manager.getAudioDeviceSetup();
    setup.outputDeviceName = NullAudioIODeviceType::deviceName;
    setup.sampleRate = 48000.0;
    setup.bufferSize = 480; // 10 ms a block
    setup.useDefaultOutputChannels = true;
    // JUCE reports success as an empty string and failure as an error text.
    ASSERT_EQ (manager.setAudioDeviceSetup (setup, true), "");
    ASSERT_NE (manager.getCurrentAudioDevice(), nullptr);

    CountingCallback callback;
    manager.addAudioCallback (&callback);
    ASSERT_TRUE (waitFor ([&]
        { return callback.blocks >= 20; }));

    // Never faster than real time: 20 blocks take at least 19 block lengths after the first.
    const auto elapsed = std::chrono::steady_clock::now() - callback.firstBlock;
    // From the first to the twentieth block there are 19 intervals of 480 / 48000 s = 10 ms, which
    // gives 190 ms. Only a lower bound is checked, so a slow machine does not fail the test.
    EXPECT_GE (elapsed, std::chrono::milliseconds (190));
    EXPECT_EQ (callback.rate.load(), 48000.0);
    EXPECT_EQ (callback.channels.load(), 2);
    EXPECT_EQ (callback.samples.load(), 480);

    manager.removeAudioCallback (&callback);
    // Removing a callback calls audioDeviceStopped before returning, so no wait is needed.
    EXPECT_TRUE (callback.stopped);
    manager.closeAudioDevice();
    const auto blocks = callback.blocks.load();
    std::this_thread::sleep_for (std::chrono::milliseconds (30));
    EXPECT_EQ (callback.blocks.load(), blocks) << "no block after the device closed";
}
