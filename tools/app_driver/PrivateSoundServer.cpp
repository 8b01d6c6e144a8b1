/*
 * Starts a PulseAudio daemon and steers it with pactl. The static start makes the folder,
 * constructs the object, which launches the daemon, and polls through control until the server
 * answers or is given up. Each later request is a fresh pactl process aimed at the same socket, so
 * the object keeps no record of whether the output is loaded.
 */
#include "PrivateSoundServer.h"

#include <stdexcept>
#include <thread>

#include <cstdlib>

namespace
{
// Used both at the daemon's start and by loadOutput, so a reloaded sink has the same name and rate
// as the first.
const juce::String nullSink = juce::String ("module-null-sink sink_name=") + PrivateSoundServer::outputName + " rate=44100";

/** A new folder under /tmp: a socket's path must stay short, which a test's folder may not be. */
juce::File makePrivateFolder()
{
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array.
    char pattern[] = "/tmp/melodrift-sound-XXXXXX";
    const auto* made = ::mkdtemp (pattern);
    return made != nullptr ? juce::File (made) : juce::File();
}
} // namespace

std::unique_ptr<PrivateSoundServer> PrivateSoundServer::start (const juce::File& outputFile, juce::String& whyNot)
{
    const auto folder = makePrivateFolder();

    if (folder == juce::File())
    {
        whyNot = "no private folder for the sound server";
        return nullptr;
    }

    std::unique_ptr<PrivateSoundServer> server;

    try
    {
        server.reset (new PrivateSoundServer (folder, outputFile));
    }
    catch (const std::runtime_error& error)
    {
        // When the constructor throws, the destructor does not run, so the folder is removed here.
        folder.deleteRecursively();
        whyNot = error.what();
        return nullptr;
    }

    using Clock = std::chrono::steady_clock;
    const auto limit = Clock::now() + std::chrono::seconds (15);

    while (server->daemon->isRunning() && Clock::now() < limit)
    {
        // A running process may not be listening yet, so only a successful pactl request counts as
        // started.
        if (server->control ({ "info" }).has_value())
            return server;

        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }

    whyNot = "PulseAudio did not start: " + outputFile.loadFileAsString().getLastCharacters (500);
    return nullptr;
}

PrivateSoundServer::PrivateSoundServer (juce::File privateFolder, const juce::File& outputFile)
    : folder (std::move (privateFolder))
    , address ("unix:" + folder.getChildFile ("native").getFullPathName().toStdString())
{
    const auto home = folder.getFullPathName().toStdString();
    const auto socket = "module-native-protocol-unix auth-anonymous=1 socket=" + folder.getChildFile ("native").getFullPathName();

    daemon = std::make_unique<SpawnedProcess> (SpawnedProcess::Options{
        { "pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1", "--use-pid-file=no", "--disallow-exit", "--realtime=no", "--high-priority=no", "--load=" + socket.toStdString(), "--load=" + nullSink.toStdString() },
        { { "HOME", home }, { "XDG_RUNTIME_DIR", home }, { "XDG_CONFIG_HOME", home } },
        outputFile.getFullPathName().toStdString() });
}

PrivateSoundServer::~PrivateSoundServer()
{
    daemon.reset();
    folder.deleteRecursively();
}

bool PrivateSoundServer::unloadOutput()
{
    return control ({ "unload-module", "module-null-sink" }).has_value();
}

bool PrivateSoundServer::loadOutput()
{
    juce::StringArray arguments{ "load-module" };
    // pactl takes the module's name apart from its settings, so the string is split at the spaces.
    arguments.addTokens (nullSink, " ", {});
    return control (arguments).has_value();
}

int PrivateSoundServer::countStreams() const
{
    const auto listed = control ({ "list", "short", "sink-inputs" });

    if (!listed.has_value())
        return -1;

    // The short listing has one line per stream; with blank lines gone, no stream gives 0,
    // distinct from the -1 of a failed request.
    auto lines = juce::StringArray::fromLines (*listed);
    lines.removeEmptyStrings();
    return lines.size();
}

std::optional<juce::String> PrivateSoundServer::control (const juce::StringArray& arguments) const
{
    juce::StringArray command{ "pactl", "--server=" + juce::String (address) };
    command.addArray (arguments);

    juce::ChildProcess process;

    if (!process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return std::nullopt;

    auto output = process.readAllProcessOutput();
    const auto ok = process.waitForProcessToFinish (10000) && process.getExitCode() == 0;
    return ok ? std::optional<juce::String> (output) : std::nullopt;
}
