// The media layer against the ffmpeg command-line tool on the same inputs, each side timed as a
// whole process (start-up included): the video export (picture copied, music encoded as AAC)
// and the extraction of a video's sound. Prints name=value lines with their ratios, and the
// correctness checks made in the same run.
//
// usage: media_benchmark [--seconds N]      (default 60 s of 1280x720 at 30 frames a second)
// Then it plays 20 s of 1920x1080 at 30 frames a second in real time on two cores, the music
// clock driven by the silent audio device, and counts the pictures shown and never shown.
// The same binary runs one job for the timing: --export VIDEO MUSIC OUT, --extract VIDEO OUT,
// --play VIDEO.

#include "FfmpegTool.h"
#include "app/NullAudioIODeviceType.h"
#include "editor/FfmpegVideoContainer.h"
#include "media/SourceAudioExtractor.h"
#include "media/VideoDecoder.h"
#include "media/VideoExporter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iostream>
#include <optional>
#include <sched.h>
#include <sys/resource.h>

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int runs = 5;

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}

struct Timing
{
    double wall = -1.0; ///< seconds, median
    double cpu = -1.0;  ///< user and system seconds of the process, median
};

double childCpuSeconds()
{
    rusage usage{};
    getrusage (RUSAGE_CHILDREN, &usage);
    const auto seconds = [] (const timeval& t)
    { return (double) t.tv_sec + (double) t.tv_usec / 1e6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

/** Runs the two commands as processes by turns (the machine's load then weighs on both
    alike) and gives the medians of each; negative times when one fails. */
std::pair<Timing, Timing> timeProcesses (const juce::StringArray& ours, const juce::StringArray& theirs)
{
    std::vector<double> walls[2], cpus[2];
    for (int i = 0; i < runs; ++i)
        for (int side = 0; side < 2; ++side)
        {
            const auto& command = side == 0 ? ours : theirs;
            const auto start = Clock::now();
            const auto cpuBefore = childCpuSeconds();
            const auto outcome = FfmpegTool::run (command);
            walls[side].push_back (std::chrono::duration<double> (Clock::now() - start).count());
            cpus[side].push_back (childCpuSeconds() - cpuBefore);
            if (! outcome.ok)
            {
                std::cerr << command.joinIntoString (" ") << " failed: " << outcome.output << "\n";
                return {};
            }
        }
    return { { median (walls[0]), median (cpus[0]) }, { median (walls[1]), median (cpus[1]) } };
}

void printComparison (const char* name, const std::pair<Timing, Timing>& timings)
{
    const auto [ours, theirs] = timings;
    const juce::String prefix (name);
    std::cout << prefix << "_s=" << ours.wall << "\n"
              << "ffmpeg_" << prefix << "_s=" << theirs.wall << "\n"
              << prefix << "_to_ffmpeg_ratio=" << ours.wall / theirs.wall << "\n"
              << prefix << "_cpu_s=" << ours.cpu << "\n"
              << "ffmpeg_" << prefix << "_cpu_s=" << theirs.cpu << "\n"
              << prefix << "_cpu_to_ffmpeg_ratio=" << ours.cpu / theirs.cpu << std::endl;
}

juce::StringArray ffmpegCommand (const juce::StringArray& arguments)
{
    juce::StringArray command{ "ffmpeg", "-v", "error", "-nostdin", "-y" };
    command.addArray (arguments);
    return command;
}

/** The rendered music as the program writes it: 24-bit stereo PCM at 48 kHz, two tones. */
bool writeMusic (const juce::File& file, double seconds)
{
    constexpr double rate = 48000.0;
    juce::WavAudioFormat format;
    std::unique_ptr<juce::OutputStream> stream = std::make_unique<juce::FileOutputStream> (file);
    std::unique_ptr<juce::AudioFormatWriter> writer (format.createWriterFor (stream.get(), rate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release();

    juce::AudioBuffer<float> block (2, 48000);
    for (int64_t done = 0; done < (int64_t) (seconds * rate); done += block.getNumSamples())
    {
        for (int i = 0; i < block.getNumSamples(); ++i)
            for (int channel = 0; channel < 2; ++channel)
                block.setSample (channel, i, 0.2f * (float) std::sin (juce::MathConstants<double>::twoPi * (330.0 + 110.0 * channel) * (double) (done + i) / rate));
        if (! writer->writeFromAudioSampleBuffer (block, 0, block.getNumSamples()))
            return false;
    }
    return true;
}

juce::String pictureHash (const juce::File& file)
{
    return FfmpegTool::ffmpeg ({ "-i", file.getFullPathName(), "-map", "0:v", "-c", "copy", "-f", "streamhash", "-hash", "md5", "-" }).output.trim();
}

/** The largest difference between two 16-bit WAV files' samples, over the shorter length. */
int largestSampleDifference (const juce::File& a, const juce::File& b, int64_t& framesA, int64_t& framesB)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> readerA (formats.createReaderFor (a)), readerB (formats.createReaderFor (b));
    if (readerA == nullptr || readerB == nullptr)
        return -1;

    framesA = readerA->lengthInSamples;
    framesB = readerB->lengthInSamples;
    juce::AudioBuffer<float> bufferA (2, 65536), bufferB (2, 65536);
    float largest = 0.0f;
    for (int64_t start = 0; start < std::min (framesA, framesB); start += 65536)
    {
        const auto count = (int) std::min<int64_t> (65536, std::min (framesA, framesB) - start);
        readerA->read (&bufferA, 0, count, start, true, true);
        readerB->read (&bufferB, 0, count, start, true, true);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < count; ++i)
                largest = std::max (largest, std::abs (bufferA.getSample (channel, i) - bufferB.getSample (channel, i)));
    }
    return (int) std::lround (largest * 32768.0f);
}

long peakMemoryKilobytes()
{
    rusage usage{};
    getrusage (RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/** Keeps the process, and every thread it starts from now on, on the first two cores. */
void useTwoCores()
{
    cpu_set_t cores;
    CPU_ZERO (&cores);
    CPU_SET (0, &cores);
    CPU_SET (1, &cores);
    sched_setaffinity (0, sizeof (cores), &cores);
}

/** The music's play position as the application keeps it: samples counted by the device. */
struct MusicClock : juce::AudioIODeviceCallback
{
    void audioDeviceIOCallbackWithContext (const float* const*, int, float* const* outputs, int numOutputs, int numSamples, const juce::AudioIODeviceCallbackContext&) override
    {
        for (int channel = 0; channel < numOutputs; ++channel)
            juce::FloatVectorOperations::clear (outputs[channel], numSamples);
        if (playing)
            samples += numSamples;
    }

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override { rate = device->getCurrentSampleRate(); }
    void audioDeviceStopped() override {}

    std::optional<double> position() const { return playing ? std::optional<double> (samples / rate) : std::nullopt; }

    std::atomic<bool> playing{ false };
    std::atomic<int64_t> samples{ 0 };
    std::atomic<double> rate{ 48000.0 };
};

/** Plays the video to its end at the size the editing page gives it in a 1280x800 window. */
int playJob (const juce::File& video)
{
    useTwoCores();
    juce::ScopedJuceInitialiser_GUI gui;
    juce::AudioDeviceManager devices;
    devices.addAudioDeviceType (std::make_unique<NullAudioIODeviceType>());
    devices.setCurrentAudioDeviceType (NullAudioIODeviceType::typeName, true);
    MusicClock music;
    devices.addAudioCallback (&music);

    FfmpegVideoContainer surface;
    surface.setBounds (0, 0, 908, 492);
    surface.setMasterClock ([&music]
        { return music.position(); });

    auto loaded = false, ended = false;
    surface.loadAsync (juce::URL (video), [&loaded] (const juce::URL&, juce::Result result)
        { loaded = result.wasOk(); });
    for (int i = 0; i < 1000 && ! loaded; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    surface.onPlaybackStarted = [&]
    { music.playing = true; };
    surface.onPlaybackStopped = [&] (bool)
    {
        music.playing = false;
        ended = true;
    };

    const auto cpuBefore = std::clock();
    const auto start = Clock::now();
    surface.play();

    int shown = 0;
    double worstLag = 0.0, lastShown = -1.0;
    while (! ended && Clock::now() - start < std::chrono::seconds ((int) surface.getVideoDuration() + 10))
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        const auto frame = surface.getShownFrameTime();
        if (frame && *frame != lastShown)
        {
            ++shown;
            lastShown = *frame;
        }
        if (frame && music.position())
            worstLag = std::max (worstLag, *music.position() - *frame);
    }

    const auto wall = std::chrono::duration<double> (Clock::now() - start).count();
    std::cout << "play_frames_shown=" << shown << "\n"
              << "play_frames_never_shown=" << (int) std::lround (surface.getVideoDuration() * 30.0) - shown << "\n"
              << "play_worst_picture_lag_ms=" << worstLag * 1000.0 << "\n"
              << "play_cpu_cores=" << (double) (std::clock() - cpuBefore) / CLOCKS_PER_SEC / wall << std::endl;
    devices.removeAudioCallback (&music);
    return ended ? 0 : 1;
}

/** Decodes and converts every picture as fast as it can, as the surface does it, on two cores. */
double decodeAll (const juce::File& video, juce::Rectangle<int> box)
{
    useTwoCores();
    VideoDecoder decoder;
    decoder.setBoxSize (box.getWidth(), box.getHeight());
    if (decoder.open (video).isNotEmpty() || ! decoder.seek (0.0))
        return -1.0;

    const auto start = Clock::now();
    while (decoder.decodeNext())
        decoder.convertDecoded();
    return std::chrono::duration<double> (Clock::now() - start).count();
}

int runJob (const juce::StringArray& args)
{
    if (args[1] == "--play" && args.size() == 3)
        return playJob (juce::File (args[2]));

    if (args[1] == "--export" && args.size() == 5)
    {
        const auto [ok, text] = VideoExporter::exportVideoWithAudio (args[2].toRawUTF8(), args[3].toRawUTF8(), args[4].toRawUTF8(), {});
        std::cerr << text;
        return ok ? 0 : 1;
    }

    if (args[1] == "--extract" && args.size() == 4)
    {
        const auto result = SourceAudioExtractor::extractSourceAudio (args[2].toStdString(), args[3].toStdString());
        std::cout << "peak_kb=" << peakMemoryKilobytes() << "\n";
        return result.wasOk() ? 0 : 1;
    }

    return 2;
}

double extractionPeakMegabytes (const juce::String& self, const juce::File& video, const juce::File& output)
{
    const auto outcome = FfmpegTool::run ({ self, "--extract", video.getFullPathName(), output.getFullPathName() });
    return outcome.output.fromFirstOccurrenceOf ("peak_kb=", false, false).getDoubleValue() / 1024.0;
}

void print (const char* name, double value)
{
    std::cout << name << "=" << value << std::endl;
}

void benchmarkPlayback (const juce::String& self, const juce::File& folder)
{
    const auto video = folder.getChildFile ("1080p.mp4");
    if (! FfmpegTool::ffmpeg ({ "-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30:duration=20,noise=alls=9:allf=t", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", video.getFullPathName() }).ok)
        return;

    print ("play_frames_due", 20 * 30);
    std::cout << FfmpegTool::run ({ self, "--play", video.getFullPathName() }).output;

    // The decoding ceiling: as fast as it goes, against ffmpeg scaling to the same size.
    const auto box = VideoDecoder::fitWithin (1920, 1080, 908, 492);
    const auto ours = decodeAll (video, box);
    const auto start = Clock::now();
    FfmpegTool::run ({ "taskset", "-c", "0,1", "ffmpeg", "-v", "error", "-nostdin", "-i", video.getFullPathName(), "-an", "-vf", "scale=" + juce::String (box.getWidth()) + ":" + juce::String (box.getHeight()) + ",format=bgra", "-f", "null", "-" });
    const auto theirs = std::chrono::duration<double> (Clock::now() - start).count();
    print ("decode_frames_per_s", 600 / ours);
    print ("ffmpeg_decode_frames_per_s", 600 / theirs);
    print ("decode_to_ffmpeg_ratio", ours / theirs);
}

int benchmark (const juce::String& self, double seconds)
{
    const auto folder = juce::File::createTempFile ("media-bench");
    folder.createDirectory();
    const auto video = folder.getChildFile ("video.mp4");
    const auto music = folder.getChildFile ("music.wav");
    const auto duration = juce::String (seconds);

    // Moving noise keeps the picture's bit rate realistic for a camera (tens of Mbit/s).
    if (! FfmpegTool::ffmpeg ({ "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=" + duration + ",noise=alls=12:allf=t", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=" + duration, "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", video.getFullPathName() }).ok || ! writeMusic (music, seconds))
    {
        std::cerr << "cannot make the inputs\n";
        return 1;
    }
    print ("video_seconds", seconds);
    print ("video_megabytes", (double) video.getSize() / 1e6);

    const auto ours = folder.getChildFile ("ours.mp4"), theirs = folder.getChildFile ("theirs.mp4");
    printComparison ("export", timeProcesses ({ self, "--export", video.getFullPathName(), music.getFullPathName(), ours.getFullPathName() }, ffmpegCommand ({ "-i", video.getFullPathName(), "-i", music.getFullPathName(), "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac", "-b:a", "128k", theirs.getFullPathName() })));
    print ("export_picture_identical", pictureHash (ours) == pictureHash (video) ? 1 : 0);

    const auto ourSound = folder.getChildFile ("source.wav"), theirSound = folder.getChildFile ("ffmpeg-source.wav");
    printComparison ("extract", timeProcesses ({ self, "--extract", video.getFullPathName(), ourSound.getFullPathName() }, ffmpegCommand ({ "-i", video.getFullPathName(), "-vn", "-ac", "2", "-ar", "44100", "-c:a", "pcm_s16le", theirSound.getFullPathName() })));

    // Memory stays flat whatever the length: the same peak for the video and for ten minutes.
    const auto long_ = folder.getChildFile ("ten-minutes.m4a");
    FfmpegTool::ffmpeg ({ "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=600", "-c:a", "aac", long_.getFullPathName() });
    print ("extract_peak_megabytes", extractionPeakMegabytes (self, video, ourSound));
    print ("extract_ten_minutes_peak_megabytes", extractionPeakMegabytes (self, long_, folder.getChildFile ("long.wav")));

    int64_t ourFrames = 0, theirFrames = 0;
    print ("extract_largest_sample_difference", largestSampleDifference (ourSound, theirSound, ourFrames, theirFrames));
    print ("extract_frames", (double) ourFrames);
    print ("ffmpeg_extract_frames", (double) theirFrames);

    benchmarkPlayback (self, folder);
    folder.deleteRecursively();
    return 0;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args (argv, argc);
    if (args.size() > 1 && args[1] != "--seconds")
        return runJob (args);

    const auto seconds = args.size() > 2 ? args[2].getDoubleValue() : 60.0;
    return benchmark (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(), seconds);
}
