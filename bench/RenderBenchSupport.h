#pragma once

// What the render benchmarks share: timing, the renderer's standard output kept quiet, a
// package lookup with one current package, the bytes a render moves and the memory bandwidth
// measured in the same run, and the ffmpeg command-line tool's decoding time.

#include "BenchmarkTiming.h"
#include "engine/AudioFile.h"
#include "engine/PackageLookup.h"
#include "engine/Score.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace RenderBenchSupport
{
using Clock = std::chrono::steady_clock;

/** The renderer writes its normalisation factor to standard output; keep the results readable. */
class QuietStdout
{
public:
    QuietStdout() : saved (dup (STDOUT_FILENO))
    {
        std::fflush (stdout);
        std::cout.flush();
        const auto null = std::fopen ("/dev/null", "w");
        dup2 (fileno (null), STDOUT_FILENO);
        std::fclose (null);
    }

    ~QuietStdout()
    {
        std::cout.flush();
        std::fflush (stdout);
        dup2 (saved, STDOUT_FILENO);
        close (saved);
    }

private:
    int saved;
};

struct CurrentPackage : PackageLookup
{
    Package* findPackage (int) override { return current; }
    Package* getCurrentPackage() override { return current; }
    void setCurrentPackage (Package* package) override { current = package; }
    Package* current = nullptr;
};

/** Single-thread bandwidth of a[i] += b[i] over two 64 MB arrays (two reads and a write per element), best of five. */
inline double measureBandwidth()
{
    const size_t count = (64u << 20) / sizeof (float);
    std::vector<float> a (count, 1.0f), b (count, 0.5f);
    double best = 1.0e30;

    for (int run = 0; run < 5; ++run)
        best = std::min (best, timeSeconds ([&]
                                            {
                                                for (size_t i = 0; i < count; ++i)
                                                    a[i] += b[i];
                                            }));

    volatile float keep = a[count / 2];
    (void) keep;
    return 3.0 * static_cast<double> (count * sizeof (float)) / best;
}

struct SongFormat
{
    double bpm, sampleRate, seconds;
    size_t channels;
};

/**
    The bytes the render moves in its own design. Per played event sample and channel: the
    stretched sample read, track 0 read and written (12 bytes). Per stretched frame (each sample
    as far as its longest event plays it, at most its own length) and channel: the source read
    and the stretched copy written (8 bytes). Per song sample and channel: the two tracks zeroed,
    and track 0 read for its peak and read and written to scale it (20 bytes).
*/
inline double renderBytes (const Score& score, const SongFormat& format)
{
    const auto framesPerBeat = 60.0 / format.bpm * format.sampleRate;
    const auto songFrames = format.seconds * format.sampleRate;
    double eventFrames = 0.0;
    std::map<const AudioFile*, double> stretchedFrames;

    for (const auto& event : score.events)
    {
        const auto* file = event.audioFile;
        const auto start = event.start.inBeats() * framesPerBeat;
        const auto frames = std::max (0.0, std::min (event.length.inBeats() * framesPerBeat, songFrames - start));
        const auto ratio = format.bpm / (file->tempo > 0.0 ? file->tempo : format.bpm);
        const auto fileFrames = static_cast<double> (file->lengthInSamples) * format.sampleRate / file->sampleRate / ratio;
        auto& stretched = stretchedFrames[file];
        stretched = std::max (stretched, std::min (frames, fileFrames));
        eventFrames += frames;
    }

    double allStretched = 0.0;

    for (const auto& entry : stretchedFrames)
        allStretched += entry.second;

    return (eventFrames * 12.0 + allStretched * 8.0 + songFrames * 20.0) * static_cast<double> (format.channels);
}

/** ffmpeg decoding every file to raw float in one process, or a negative time when it cannot run. */
inline double timeFfmpeg (const std::set<std::string>& paths)
{
    juce::StringArray command { "ffmpeg", "-v", "error", "-nostdin" };

    for (const auto& path : paths)
        command.addArray ({ "-i", juce::String (path) });

    for (size_t i = 0; i < paths.size(); ++i)
        command.addArray ({ "-map", juce::String (i) + ":a", "-f", "f32le", "-y", "/dev/null" });

    juce::ChildProcess process;
    const auto start = Clock::now();

    if (! process.start (command, juce::ChildProcess::wantStdErr))
        return -1.0;

    const auto errors = process.readAllProcessOutput();

    if (errors.isNotEmpty())
        std::cerr << errors;

    const auto elapsed = std::chrono::duration<double> (Clock::now() - start).count();
    return process.getExitCode() == 0 ? elapsed : -1.0;
}

inline void print (const char* name, double value)
{
    std::cout << name << "=" << value << "\n";
}
} // namespace RenderBenchSupport
