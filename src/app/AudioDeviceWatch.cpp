/*
 * Keeps the device manager playing, through a system device when one opens and through a silent
 * one otherwise. The timer calls checkDevice(), which looks for a system device during silence,
 * replaces a device that stopped, or reopens when the default device's name has changed. The
 * search runs in a probe off the message thread, and the types it hands over replace all those the
 * manager holds. nextLook and retryDelay set when the next probe may start.
 */
#include "app/AudioDeviceWatch.h"

#include "app/NullAudioIODeviceType.h"

#include <algorithm>

namespace
{
AudioDeviceProbe::TypeFactory systemTypesOf (juce::AudioDeviceManager& manager, AudioDeviceProbe::TypeFactory given)
{
    if (given)
        return given;

    // The manager's list of the platform's types only makes new objects, so any thread may ask.
    return [&manager] (juce::OwnedArray<juce::AudioIODeviceType>& types)
    { manager.createAudioDeviceTypes (types); };
}

juce::String quoted (const juce::String& name)
{
    return "\"" + name + "\"";
}
} // namespace

// retryDelay and probe read the options member, since the parameter has been moved from by then;
// options must therefore be declared before both.
AudioDeviceWatch::AudioDeviceWatch (juce::AudioDeviceManager& manager, std::function<void()> openDefault, Options watchOptions)
    : deviceManager (manager)
    , openDefaultDevice (std::move (openDefault))
    , options (std::move (watchOptions))
    , retryDelay (options.firstRetry)
    , probe (systemTypesOf (manager, options.makeSystemTypes))
{
}

AudioDeviceWatch::~AudioDeviceWatch()
{
    stopTimer();
    deviceManager.removeAudioCallback (this);
}

void AudioDeviceWatch::openDevice()
{
    openDefaultDevice();
    // Runs at every reopening; the manager ignores a callback it already holds.
    deviceManager.addAudioCallback (this);

    if (auto* device = deviceManager.getCurrentAudioDevice())
    {
        openedAt = Clock::now();
        announce ("Playing through " + quoted (device->getName()));
    }
    else
    {
        nextLook = Clock::now() + retryDelay;
        playSilently();
    }

    // The default name at opening time, silent type included, is what checkDevice() later compares
    // with to notice a new default.
    currentDeviceName = getCurrentDeviceName (deviceManager);
}

void AudioDeviceWatch::start()
{
    startTimer (1);
}

void AudioDeviceWatch::checkDevice()
{
    // Silence is tested first, so that the silent device is never treated as a system device that
    // stopped.
    if (isPlayingSilently())
        lookForSystemDevice();
    else if (hasStopped())
        replaceStoppedDevice();
    else if (getCurrentDeviceName (deviceManager) != currentDeviceName)
        openDevice();
}

bool AudioDeviceWatch::isPlayingSilently() const
{
    return deviceManager.getCurrentAudioDeviceType() == NullAudioIODeviceType::typeName;
}

void AudioDeviceWatch::timerCallback()
{
    checkDevice();
}

//==============================================================================
void AudioDeviceWatch::audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples, const juce::AudioIODeviceCallbackContext&)
{
    // The manager adds what each further callback writes to the device's block.
    for (int channel = 0; channel < numOutputs; ++channel)
        if (outputs[channel] != nullptr)
            juce::FloatVectorOperations::clear (outputs[channel], numSamples);
}

void AudioDeviceWatch::audioDeviceAboutToStart (juce::AudioIODevice*)
{
    // An error left by the device before would otherwise get the new one replaced at the next
    // check.
    errorReported = false;
}

void AudioDeviceWatch::audioDeviceError (const juce::String& message)
{
    const std::lock_guard<std::mutex> held (errorLock);
    // The text is stored before the flag is raised, so that a check that sees the flag finds the
    // text as well.
    reportedError = message;
    errorReported = true;
}

//==============================================================================
bool AudioDeviceWatch::hasStopped()
{
    auto* device = deviceManager.getCurrentAudioDevice();
    // exchange() uses the error up, so that one report causes one replacement.
    return errorReported.exchange (false) || device == nullptr || !device->isPlaying();
}

void AudioDeviceWatch::replaceStoppedDevice()
{
    // The name and error have to be read before playSilently() closes the device.
    if (auto* device = deviceManager.getCurrentAudioDevice())
    {
        auto error = device->getLastError();

        // The device's own last error comes first; the text kept by audioDeviceError() is the
        // fallback and is emptied when used.
        if (error.isEmpty())
        {
            const std::lock_guard<std::mutex> held (errorLock);
            error = std::exchange (reportedError, {});
        }

        report ("The sound device " + quoted (device->getName()) + " stopped" + (error.isEmpty() ? juce::String() : ": " + error));
    }

    // A device that played for a while is looked for again at once; one that keeps stopping
    // soon after it opened is looked for less and less often.
    const auto now = Clock::now();
    const auto playedForAWhile = now - openedAt >= options.longestRetry;

    if (playedForAWhile)
        retryDelay = options.firstRetry;

    nextLook = playedForAWhile ? now : now + retryDelay;
    playSilently();
    currentDeviceName = getCurrentDeviceName (deviceManager);
}

void AudioDeviceWatch::playSilently()
{
    deviceManager.closeAudioDevice();

    // The manager creates the system's own types only while it holds none: they must come first.
    if (std::none_of (deviceManager.getAvailableDeviceTypes().begin(), deviceManager.getAvailableDeviceTypes().end(), [] (auto* type)
            { return type->getTypeName() == NullAudioIODeviceType::typeName; }))
        deviceManager.addAudioDeviceType (std::make_unique<NullAudioIODeviceType>());

    deviceManager.setCurrentAudioDeviceType (NullAudioIODeviceType::typeName, true);
    announce ("Playing silently until a sound device opens");
}

void AudioDeviceWatch::lookForSystemDevice()
{
    // A finished result is taken before a new look is considered, because the probe cannot start
    // again until takeTypes() has run.
    if (probe.isFinished())
    {
        auto types = probe.takeTypes();

        if (types.isEmpty())
        {
            // Doubles up to the limit: supposing a first delay of 1 s and a longest of 30 s,
            // failed probes give 2, 4, 8, 16 and then 30 s.
            retryDelay = std::min (retryDelay * 2, options.longestRetry);
            nextLook = Clock::now() + retryDelay;
        }
        else
        {
            useSystemTypes (std::move (types));
        }
    }
    else if (Clock::now() >= nextLook)
    {
        // Reached at every check once nextLook has passed, until the probe ends; start() does
        // nothing while one is under way.
        probe.start();
    }
}

void AudioDeviceWatch::useSystemTypes (juce::OwnedArray<juce::AudioIODeviceType> types)
{
    // The open device comes from one of the types removed next, so it is closed first.
    deviceManager.closeAudioDevice();

    // The silent type goes too, so that the system's types come first again; playSilently() adds
    // it back when it is needed.
    while (!deviceManager.getAvailableDeviceTypes().isEmpty())
        deviceManager.removeAudioDeviceType (deviceManager.getAvailableDeviceTypes().getFirst());

    // Taken from the front, which keeps the order the probe scanned them in.
    while (!types.isEmpty())
        deviceManager.addAudioDeviceType (std::unique_ptr<juce::AudioIODeviceType> (types.removeAndReturn (0)));

    // The device may still fail to open here; openDevice() then returns to silence and sets the
    // next look.
    openDevice();
}

void AudioDeviceWatch::announce (const juce::String& state)
{
    // A reopening that ends in the same state as before gives no second line.
    if (state == announcedState)
        return;

    announcedState = state;
    report (state);
}

void AudioDeviceWatch::report (const juce::String& line)
{
    if (options.report)
        options.report (line);
}

// Gives the default output's name for the current type, not the open device's name, which is how a
// changed system default shows. If no type matches the current one, the first stands in; without
// types, or with an index out of range such as -1, the name is empty.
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
