#pragma once

#include "SpawnedProcess.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

/**
    A PulseAudio sound server of its own, for a test: the daemon, without the user's or the
    system's configuration, listening only on a socket in a private temporary folder, with one
    output, a null sink that plays into nothing at the pace of real time. A program given
    PULSE_SERVER=getAddress() plays through it, also through ALSA's "default" device (Debian's
    pulse plugin for ALSA sends it there). Unloading the sink and loading it again is an output
    taken out and plugged back.

    Ends the daemon and removes its folder with the object. Thread: one thread at a time.
*/
class PrivateSoundServer
{
public:
    /** Starts the server, writing its output to outputFile; null, with the reason in whyNot,
        where PulseAudio is missing or does not start. */
    static std::unique_ptr<PrivateSoundServer> start (const juce::File& outputFile, juce::String& whyNot);

    ~PrivateSoundServer();

    /** "unix:" and the socket's path, for PULSE_SERVER. */
    const std::string& getAddress() const noexcept { return address; }

    bool unloadOutput();
    bool loadOutput();

    /** The streams playing into the server (its sink inputs); -1 when it does not answer. */
    int countStreams() const;

    /** The sink's name. */
    static constexpr const char* outputName = "melodrift_test";

private:
    PrivateSoundServer (juce::File folder, const juce::File& outputFile);

    /** Runs pactl against this server; its output when it succeeded, nothing otherwise. */
    std::optional<juce::String> control (const juce::StringArray& arguments) const;

    juce::File folder;
    std::string address;
    std::unique_ptr<SpawnedProcess> daemon;
};
