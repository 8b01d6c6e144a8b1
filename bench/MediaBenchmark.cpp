// The media layer against the ffmpeg command-line tool on the same inputs, each side timed as a
// whole process (start-up included): the video export (picture copied, music encoded as AAC)
// and the extraction of a video's sound. Prints name=value lines with their ratios, and the
// correctness checks made in the same run.
//
// usage: media_benchmark [--seconds N]      (default 60 s of 1280x720 at 30 frames a second)
// The same binary runs one job for the timing: --export VIDEO MUSIC OUT, --extract VIDEO OUT.

#include "FfmpegTool.h"
#include "editor/SourceAudioExtractor.h"
#include "editor/VideoExporter.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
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

int runJob (const juce::StringArray& args)
{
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
