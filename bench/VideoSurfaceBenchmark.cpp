// The video surface's processor time while it plays where no new picture comes, against the
// same surface loaded and paused (its 60 Hz timer running), measured in the same run: past the
// last frame of a video whose sound lasts longer, and through a long still frame. Both videos
// are 1280x720 H.264 with one keyframe, so every seek decodes from the start. Prints
// name=value lines: the processor time of the whole process (every decoding thread included)
// in milliseconds per second, the frames decoded, and the ratios to the paused surface.
//
// usage: video_surface_benchmark [--seconds N]      (default 5 s of each)

#include "FfmpegTool.h"
#include "editor/FfmpegVideoContainer.h"

#include <chrono>
#include <ctime>
#include <iostream>

namespace
{
using Clock = std::chrono::steady_clock;

double processCpuSeconds()
{
    timespec now{};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec / 1.0e9;
}

void runMessagesFor (double seconds)
{
    const auto end = Clock::now() + std::chrono::duration<double> (seconds);
    while (Clock::now() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

struct Measured
{
    double cpuMsPerSecond = -1.0;
    int64_t framesDecoded = -1;
};

/** Loads the video, shows the picture at the position, then plays on from there (or stays
    paused) for the seconds, measuring only those. */
Measured measure (const juce::File& video, double from, bool playing, double seconds)
{
    FfmpegVideoContainer surface;
    surface.setBounds (0, 0, 908, 492); // its size in a 1280x800 window

    auto loaded = false;
    surface.loadAsync (juce::URL (video), [&loaded] (const juce::URL&, juce::Result result)
        { loaded = result.wasOk(); });
    for (int i = 0; i < 1000 && ! loaded; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    if (! loaded)
        return {};

    surface.setPlayPosition (from);
    runMessagesFor (1.0);
    if (playing)
        surface.play();

    const auto framesBefore = surface.getFramesDecoded();
    const auto cpuBefore = processCpuSeconds();
    runMessagesFor (seconds);
    return { (processCpuSeconds() - cpuBefore) * 1000.0 / seconds, surface.getFramesDecoded() - framesBefore };
}

void print (const juce::String& name, double value)
{
    std::cout << name << "=" << value << std::endl;
}

bool makeInputs (const juce::File& shortPicture, const juce::File& stillFrame)
{
    const juce::StringArray oneKeyframe{ "-c:v", "libx264", "-preset", "veryfast", "-g", "100000", "-sc_threshold", "0", "-pix_fmt", "yuv420p" };

    // 4 s of picture, 30 s of sound.
    juce::StringArray shortArguments{ "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=4,noise=alls=9:allf=t", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=30" };
    shortArguments.addArray (oneKeyframe);
    shortArguments.addArray ({ "-bf", "3", "-c:a", "aac", shortPicture.getFullPathName() });

    // 30 frames in the first second, the last of them still until 20 s, then 30 more.
    const auto constant = stillFrame.getSiblingFile ("constant.mp4");
    juce::StringArray constantArguments{ "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=2,noise=alls=9:allf=t" };
    constantArguments.addArray (oneKeyframe);
    constantArguments.addArray ({ "-bf", "0", "-video_track_timescale", "600", constant.getFullPathName() });

    return FfmpegTool::ffmpeg (shortArguments).ok && FfmpegTool::ffmpeg (constantArguments).ok
        && FfmpegTool::ffmpeg ({ "-i", constant.getFullPathName(), "-c", "copy", "-bsf:v", "setts=ts='if(lt(N,30),N*20,11400+N*20)':duration=20", "-video_track_timescale", "600", stillFrame.getFullPathName() }).ok;
}

void printAgainstIdle (const juce::String& name, const Measured& measured, const Measured& idle)
{
    print ("surface_" + name + "_cpu_ms_per_s", measured.cpuMsPerSecond);
    print ("surface_" + name + "_frames_decoded", (double) measured.framesDecoded);
    print ("surface_" + name + "_to_idle_ratio", measured.cpuMsPerSecond / idle.cpuMsPerSecond);
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::StringArray args (argv, argc);
    const auto seconds = args.size() > 2 && args[1] == "--seconds" ? args[2].getDoubleValue() : 5.0;

    juce::ScopedJuceInitialiser_GUI gui;
    const auto folder = juce::File::createTempFile ("surface-bench");
    folder.createDirectory();
    const auto shortPicture = folder.getChildFile ("short-picture.mp4"), stillFrame = folder.getChildFile ("still-frame.mp4");
    if (! makeInputs (shortPicture, stillFrame))
    {
        std::cerr << "cannot make the inputs\n";
        folder.deleteRecursively();
        return 1;
    }

    const auto idle = measure (shortPicture, 2.0, false, seconds);
    const auto pastEnd = measure (shortPicture, 5.0, true, seconds);
    const auto still = measure (stillFrame, 2.0, true, seconds);
    folder.deleteRecursively();

    print ("surface_seconds_each", seconds);
    print ("surface_idle_cpu_ms_per_s", idle.cpuMsPerSecond);
    printAgainstIdle ("past_end", pastEnd, idle);
    printAgainstIdle ("still_frame", still, idle);
    return idle.cpuMsPerSecond > 0.0 && pastEnd.framesDecoded >= 0 && still.framesDecoded >= 0 ? 0 : 1;
}
