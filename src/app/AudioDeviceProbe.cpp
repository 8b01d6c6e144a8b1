/*
 * Tests on its own thread whether a default output device opens, and keeps the scanned types if it
 * does. run() fills types and then sets finished; takeTypes() joins the thread, clears the flag
 * and empties the array, after which start() can run again. types has no lock: the release store
 * and acquire load of finished pass it between the threads.
 */
#include "app/AudioDeviceProbe.h"

namespace
{
/** Opens and closes the default output device of the first type that lists any device, as
    the device manager picks its type and device; whether it opened. */
bool defaultOutputOpens (const juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    for (auto* type : types)
    {
        const auto outputs = type->getDeviceNames (false);

        // A type that lists inputs but no outputs is not skipped: its name comes out empty below,
        // and the probe fails without trying later types.
        if (outputs.isEmpty() && type->getDeviceNames (true).isEmpty())
            continue;

        const auto name = outputs[type->getDefaultDeviceIndex (false)];
        const std::unique_ptr<juce::AudioIODevice> device (name.isEmpty() ? nullptr : type->createDevice (name, {}));

        if (device == nullptr)
            return false;

        juce::BigInteger stereo;
        stereo.setRange (0, 2, true);
        // open() returns an error text, which is empty on success.
        const auto opened = device->open ({}, stereo, 0.0, 0).isEmpty();
        device->close();
        return opened;
    }

    return false;
}
} // namespace

AudioDeviceProbe::AudioDeviceProbe (TypeFactory factory)
    : makeTypes (std::move (factory))
{
}

AudioDeviceProbe::~AudioDeviceProbe()
{
    join();
}

void AudioDeviceProbe::start()
{
    // The thread stays joinable after run() returns, so a result not yet taken blocks a new probe
    // too.
    if (thread.joinable())
        return;

    thread = std::thread ([this]
        { run(); });
}

juce::OwnedArray<juce::AudioIODeviceType> AudioDeviceProbe::takeTypes()
{
    jassert (isFinished());
    join();
    finished.store (false, std::memory_order_relaxed);

    juce::OwnedArray<juce::AudioIODeviceType> taken;
    taken.swapWith (types);
    return taken;
}

void AudioDeviceProbe::run()
{
    makeTypes (types);

    for (auto* type : types)
        type->scanForDevices();

    if (!defaultOutputOpens (types))
        types.clear();

    finished.store (true, std::memory_order_release);
}

void AudioDeviceProbe::join()
{
    if (thread.joinable())
        thread.join();
}
