#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <thread>

/** Stands in for the system's device type: its devices and its default output can change, and
    it lists the devices it opened. Its devices start and stop on the caller's thread and never
    call for a block; they can fail as a device taken away does. Used by one thread at a time. */
class FakeAudioDeviceType : public juce::AudioIODeviceType
{
public:
    FakeAudioDeviceType()
        : juce::AudioIODeviceType ("Fake system audio")
    {
    }

    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override { return wantInputNames ? juce::StringArray() : names; }
    int getDefaultDeviceIndex (bool forInput) const override { return forInput ? -1 : defaultIndex; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override { return asInput || device == nullptr ? -1 : names.indexOf (device->getName()); }
    bool hasSeparateInputsAndOutputs() const override { return true; }

    juce::AudioIODevice* createDevice (const juce::String& outputName, const juce::String&) override
    {
        return names.contains (outputName) ? new Device (*this, outputName) : nullptr;
    }

    /** How an open device fails. */
    enum class Failure
    {
        stopsWithAnError, ///< no longer playing, its last error set, nobody told (as ALSA's)
        reportsAnError,   ///< tells its callback from a thread of its own, and says it still plays
        stopsItsCallback  ///< stops its callback as if asked to, with no error
    };

    /** Makes the device, one of this type's, fail as described. */
    static void fail (juce::AudioIODevice& device, Failure failure)
    {
        dynamic_cast<Device&> (device).fail (failure);
    }

    static constexpr const char* failureMessage = "Input/output error";

    juce::StringArray names{ "Speakers", "Headphones" };
    int defaultIndex = 0;
    bool devicesFailToOpen = false;
    juce::StringArray opened;

private:
    class Device : public juce::AudioIODevice
    {
    public:
        void fail (Failure failure)
        {
            switch (failure)
            {
                case Failure::stopsWithAnError:
                    lastError = failureMessage;
                    break;
                case Failure::reportsAnError:
                    std::thread ([this]
                        { callback->audioDeviceError (failureMessage); })
                        .join();
                    break;
                case Failure::stopsItsCallback:
                    stop();
                    break;
            }
        }

        Device (FakeAudioDeviceType& typeToReport, const juce::String& deviceName)
            : juce::AudioIODevice (deviceName, typeToReport.getTypeName())
            , type (typeToReport)
        {
        }

        ~Device() override { close(); }

        juce::StringArray getOutputChannelNames() override { return { "L", "R" }; }
        juce::StringArray getInputChannelNames() override { return {}; }
        juce::Array<double> getAvailableSampleRates() override { return { 44100.0 }; }
        juce::Array<int> getAvailableBufferSizes() override { return { 512 }; }
        int getDefaultBufferSize() override { return 512; }

        juce::String open (const juce::BigInteger&, const juce::BigInteger&, double, int) override
        {
            if (type.devicesFailToOpen)
                return "Device busy";

            type.opened.add (getName());
            isOpened = true;
            return {};
        }

        void close() override
        {
            stop();
            isOpened = false;
        }
        bool isOpen() override { return isOpened; }
        void start (juce::AudioIODeviceCallback* callbackToStart) override
        {
            if (callback != nullptr || callbackToStart == nullptr)
                return;

            callback = callbackToStart;
            callback->audioDeviceAboutToStart (this);
        }

        void stop() override
        {
            if (auto* stopped = std::exchange (callback, nullptr))
                stopped->audioDeviceStopped();
        }

        bool isPlaying() override { return callback != nullptr && lastError.isEmpty(); }
        juce::String getLastError() override { return lastError; }
        int getCurrentBufferSizeSamples() override { return 512; }
        double getCurrentSampleRate() override { return 44100.0; }
        int getCurrentBitDepth() override { return 32; }
        juce::BigInteger getActiveOutputChannels() const override { return 3; }
        juce::BigInteger getActiveInputChannels() const override { return {}; }
        int getOutputLatencyInSamples() override { return 0; }
        int getInputLatencyInSamples() override { return 0; }

    private:
        FakeAudioDeviceType& type;
        bool isOpened = false;
        juce::String lastError;
        juce::AudioIODeviceCallback* callback = nullptr;
    };
};
