/*
 * Simulates a stereo output by calling the audio callback from a thread that sleeps between
 * blocks, and offers this device through a device type. A device goes through open, start, stop
 * and close; open and start first stop whatever is still running. The callback pointer doubles as
 * the playing state: while it is set, the thread exists. The lock guards only the stopping flag,
 * since the format and buffer change only when no thread runs.
 */
#include "app/NullAudioIODeviceType.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

class NullAudioIODevice : public juce::AudioIODevice
{
public:
    NullAudioIODevice()
        : juce::AudioIODevice (NullAudioIODeviceType::deviceName, NullAudioIODeviceType::typeName)
    {
    }

    // Ends the thread before the members it uses go away; destroying a joinable std::thread would
    // terminate the program.
    ~NullAudioIODevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return { "Left", "Right" }; }
    juce::StringArray getInputChannelNames() override { return {}; }
    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0, 88200.0, 96000.0 }; }
    juce::Array<int> getAvailableBufferSizes() override { return { 128, 256, 480, 512, 1024, 2048 }; }
    int getDefaultBufferSize() override { return 512; }

    // Unusable values fall back to 44100 Hz and 512 samples, and inputs are ignored. The mask 3
    // keeps channel bits 0 and 1, so a request for four outputs (15) leaves 3, two channels. The
    // buffer keeps at least one channel even when none is active.
    juce::String open (const juce::BigInteger&, const juce::BigInteger& outputChannels, double sampleRate, int bufferSizeSamples) override
    {
        close();
        rate = sampleRate > 0.0 ? sampleRate : 44100.0;
        blockSize = bufferSizeSamples > 0 ? bufferSizeSamples : getDefaultBufferSize();
        activeOutputs = outputChannels;
        activeOutputs &= juce::BigInteger (3); // the two channels there are
        outputs.setSize (juce::jmax (1, activeOutputs.countNumberOfSetBits()), blockSize);
        opened = true;
        return {};
    }

    void close() override
    {
        stop();
        opened = false;
    }

    bool isOpen() override { return opened; }

    void start (juce::AudioIODeviceCallback* newCallback) override
    {
        if (! opened || newCallback == nullptr || newCallback == callback)
            return;

        stop();
        callback = newCallback;
        // The callback prepares itself before the thread exists, so no block can arrive earlier.
        callback->audioDeviceAboutToStart (this);
        stopping = false;
        thread = std::thread ([this]
            { run(); });
    }

    // Setting the flag under the lock keeps the wake-up from slipping in between the thread's
    // check and its wait. The join comes before audioDeviceStopped, so no block follows that call.
    // Must not be called from the audio callback, which would have the thread join itself.
    void stop() override
    {
        if (callback == nullptr)
            return;

        {
            const std::lock_guard<std::mutex> held (lock);
            stopping = true;
        }
        wake.notify_all();
        thread.join();

        auto* stopped = std::exchange (callback, nullptr);
        stopped->audioDeviceStopped();
    }

    bool isPlaying() override { return callback != nullptr; }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return rate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return {}; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

private:
    /** One block per block length, against the start time so that the pace never drifts. A
        thread held up for long (a suspended machine) goes on from now instead of catching up. */
    void run()
    {
        // 512 samples at 44100 Hz give about 11.6 ms.
        const auto blockLength = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSize / rate));
        auto due = Clock::now();
        const auto count = activeOutputs.countNumberOfSetBits();

        std::unique_lock<std::mutex> held (lock);
        while (! stopping)
        {
            // Released during the callback so that stop() can set the flag without waiting for the
            // block to end.
            held.unlock();
            callback->audioDeviceIOCallbackWithContext (nullptr, 0, outputs.getArrayOfWritePointers(), count, blockSize, {});
            held.lock();

            due += blockLength;
            if (Clock::now() - due > std::chrono::seconds (1))
                due = Clock::now();

            // Returns at once when the due time has passed, so a delay of up to a second is made
            // up by blocks in quick succession.
            wake.wait_until (held, due, [this]
                { return stopping; });
        }
    }

    double rate = 44100.0;
    int blockSize = 512;
    juce::BigInteger activeOutputs;
    juce::AudioBuffer<float> outputs;
    bool opened = false;
    juce::AudioIODeviceCallback* callback = nullptr;
    std::mutex lock;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};
} // namespace

NullAudioIODeviceType::NullAudioIODeviceType()
    : juce::AudioIODeviceType (typeName)
{
}

juce::StringArray NullAudioIODeviceType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? juce::StringArray() : juce::StringArray (deviceName);
}

int NullAudioIODeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    return ! asInput && dynamic_cast<NullAudioIODevice*> (device) != nullptr ? 0 : -1;
}

// An empty name means the default device; an unknown one gives null. The caller owns the new
// device.
juce::AudioIODevice* NullAudioIODeviceType::createDevice (const juce::String& outputDeviceName, const juce::String&)
{
    return outputDeviceName.isEmpty() || outputDeviceName == deviceName ? new NullAudioIODevice() : nullptr;
}
