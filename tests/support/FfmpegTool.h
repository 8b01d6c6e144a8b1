#pragma once

#include <juce_core/juce_core.h>

/** The ffmpeg and ffprobe command-line tools, started with an argument list (no shell): test
    media and benchmark inputs are made with FFmpeg's own encoders, outputs checked with its
    prober. */
namespace FfmpegTool
{
struct Outcome
{
    bool ok = false;
    juce::String output; ///< standard output, and the error output when the tool failed
};

inline Outcome run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { false, "cannot start " + command[0] };

    auto output = process.readAllProcessOutput();
    const auto ok = process.waitForProcessToFinish (600000) && process.getExitCode() == 0;
    return { ok, output };
}

/** ffmpeg quietly, overwriting its outputs; true when it succeeded. */
inline Outcome ffmpeg (const juce::StringArray& arguments)
{
    juce::StringArray command{ "ffmpeg", "-v", "error", "-nostdin", "-y" };
    command.addArray (arguments);
    return run (command);
}

/** ffprobe's standard output (errors only when it failed). */
inline juce::String ffprobe (const juce::StringArray& arguments)
{
    juce::StringArray command{ "ffprobe", "-v", "error" };
    command.addArray (arguments);
    return run (command).output;
}
} // namespace FfmpegTool
