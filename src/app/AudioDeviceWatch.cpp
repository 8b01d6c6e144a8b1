#include "app/AudioDeviceWatch.h"

#include "editor/NullAudioIODeviceType.h"

AudioDeviceWatch::AudioDeviceWatch (juce::AudioDeviceManager& manager, std::function<void()> openDefault)
    : deviceManager (manager)
    , openDefaultDevice (std::move (openDefault))
{
    // Asking for the types first makes the manager create the system's own: it only does so
    // while it holds none, so the silent type must come after them.
    deviceManager.getAvailableDeviceTypes();
    deviceManager.addAudioDeviceType (std::make_unique<NullAudioIODeviceType>());
}

AudioDeviceWatch::~AudioDeviceWatch()
{
    stopTimer();
}

void AudioDeviceWatch::openDevice()
{
    openDefaultDevice();

    if (deviceManager.getCurrentAudioDevice() == nullptr)
        deviceManager.setCurrentAudioDeviceType (NullAudioIODeviceType::typeName, true);

    currentDeviceName = getCurrentDeviceName (deviceManager);
}

void AudioDeviceWatch::start()
{
    startTimer (1);
}

void AudioDeviceWatch::checkDevice()
{
    if (getCurrentDeviceName (deviceManager) != currentDeviceName)
        openDevice();
}

void AudioDeviceWatch::timerCallback()
{
    checkDevice();
}

juce::String AudioDeviceWatch::getCurrentDeviceName (juce::AudioDeviceManager& manager)
{
    const auto& types = manager.getAvailableDeviceTypes();

    if (types.isEmpty())
        return {};

    auto* type = types.getFirst();

    for (auto* candidate : types)
        if (candidate->getTypeName() == manager.getCurrentAudioDeviceType())
        {
            type = candidate;
            break;
        }

    const auto names = type->getDeviceNames (false);
    const auto index = type->getDefaultDeviceIndex (false);
    return juce::isPositiveAndBelow (index, names.size()) ? names[index] : juce::String();
}
