// The exports of the editing page, each against the least work it could be, in the same run:
// - the WAV export of a 10-minute song (the copy of its music taken on the message thread, then
//   written) against the render alone plus writing the same bytes to the same disk, and its
//   peak memory against the song's two tracks plus one 24-bit copy of the music;
// - the video export as the page runs it (the music copied, then the export's own thread: the
//   music's WAV file, the copy of the video with that music, the rename) against the ffmpeg
//   command-line tool making the same copy from the same video and WAV file.
// Prints name=value lines with their ratios.
//
// usage: export_benchmark [--universe <folder>]   (default: a fresh one in the temporary folder)

#include "BenchUniverse.h"
#include "FfmpegTool.h"
#include "editor/SongAudioExporter.h"
#include "editor/VideoExportWorker.h"
#include "engine/AudioKernel.h"
#include "engine/Score.h"
#include "engine/TrackSettings.h"
#include "tables/DescriptorWriter.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
using namespace RenderBenchSupport;

constexpr double sampleRate = 48000.0;
constexpr int runs = 5;

/** A kernel holding a composed score song of the given length: sections every 16 bars. */
class ComposedSong
{
public:
    ComposedSong (CurrentPackage& assets, double seconds)
    {
        kernel.prepareToPlay (2, sampleRate);
        std::vector<TimeMarker> markers;
        const ScorePartType cycle[] = { ScorePartType::Start, ScorePartType::BuildUp, ScorePartType::Climax, ScorePartType::BuildDown };
        const auto bars = (int) (seconds * assets.current->tempo / 240.0);
        for (int bar = 0; bar < bars - 4; bar += 16)
        {
            TimeMarker marker;
            marker.type = cycle[markers.size() % 4];
            marker.scoreTime = ScoreTime (bar, 0);
            marker.uniqueId = (int64_t) markers.size() + 1;
            markers.push_back (marker);
        }

        const QuietStdout quiet;
        kernel.buildAudio (assets, markers, score, music, video, seconds, HistoryEvent::None);
    }

    /** Bytes of the song's two tracks. */
    double trackBytes()
    {
        const auto& song = *kernel.getSong (AudioKernel::Slot::score);
        double bytes = 0.0;
        for (size_t t = 0; t < song.getNumTracks(); ++t)
            bytes += (double) song.getLength() * (double) song.getNumChannels() * sizeof (float);
        return bytes;
    }

    TrackSettings music{ 0.0f }, video{ -60.0f };
    Score score;
    AudioKernel kernel;
};

/** A line of /proc/self/status in bytes ("VmRSS", "VmHWM"). */
double statusBytes (const std::string& key)
{
    std::ifstream status ("/proc/self/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind (key + ":", 0) == 0)
            return std::stod (line.substr (key.size() + 1)) * 1024.0;
    return -1.0;
}

/** Starts a new peak of resident memory from the current size. */
void resetPeakMemory()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}

/** The bytes written to a new file and flushed to disk, as the export finishes its file. */
bool writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const auto ok = fd >= 0 && DescriptorWriter::writeAll (fd, static_cast<const char*> (bytes.getData()), bytes.getSize()) && ::fsync (fd) == 0;
    return (fd >= 0 && ::close (fd) == 0) && ok;
}

/** The render alone: the music into floats in memory, in the blocks of the device (fresh memory
    on huge pages, as the export's copy). */
void renderAlone (const AudioKernel& kernel)
{
    const auto& song = *kernel.getSong (AudioKernel::Slot::score);
    const auto length = song.getLength();
    constexpr size_t hugePage = 2 << 20;
    const auto bytes = (length * song.getNumChannels() * sizeof (float) + hugePage - 1) / hugePage * hugePage;
    const std::unique_ptr<float, decltype (&std::free)> memory (static_cast<float*> (std::aligned_alloc (hugePage, bytes)), &std::free);
    ::madvise (memory.get(), bytes, MADV_HUGEPAGE);

    std::vector<float*> channels;
    for (size_t c = 0; c < song.getNumChannels(); ++c)
        channels.push_back (memory.get() + c * length);

    int position = 0;
    bool finished = false;
    for (size_t start = 0; start < length; start += 4096)
        song.process (channels.data(), channels.size(), std::min<size_t> (4096, length - start), start, true, position, finished);
}

void print (const char* name, double value)
{
    std::cout << name << "=" << value << std::endl;
}

void wavExport (CurrentPackage& assets, const juce::File& folder)
{
    ComposedSong song (assets, 600.0);
    const auto file = folder.getChildFile ("export.wav");
    const auto plain = folder.getChildFile ("plain.wav");

    std::vector<double> exports, renders, writes, copyRenders, copyWrites;
    juce::MemoryBlock bytes;
    for (int run = 0; run < runs; ++run)
    {
        exports.push_back (timeSeconds ([&]
            { SongAudioExporter::writeToFile (SongAudioExporter::render (song.kernel), file); }));
        if (bytes.isEmpty())
            file.loadFileAsData (bytes);
        SongAudioExporter::Music music;
        renders.push_back (timeSeconds ([&]
            { renderAlone (song.kernel); }));
        copyRenders.push_back (timeSeconds ([&]
            { music = SongAudioExporter::render (song.kernel); }));
        copyWrites.push_back (timeSeconds ([&]
            { SongAudioExporter::writeToFile (music, file); }));
        writes.push_back (timeSeconds ([&]
            { writeBytes (plain, bytes); }));
    }

    resetPeakMemory();
    const auto before = statusBytes ("VmRSS");
    SongAudioExporter::writeToFile (SongAudioExporter::render (song.kernel), file);
    const auto exportMemory = song.trackBytes() + statusBytes ("VmHWM") - before;
    const auto wantedMemory = song.trackBytes() + (double) bytes.getSize() - 44.0;

    print ("wav_song_seconds", 600.0);
    print ("wav_file_megabytes", (double) bytes.getSize() / 1e6);
    print ("wav_export_s", median (exports));
    print ("wav_render_alone_s", median (renders));
    print ("wav_write_same_bytes_s", median (writes));
    print ("wav_copy_render_s", median (copyRenders));
    print ("wav_copy_write_s", median (copyWrites));
    print ("wav_export_to_render_and_write_ratio", median (exports) / (median (renders) + median (writes)));
    print ("wav_export_peak_megabytes", exportMemory / 1e6);
    print ("wav_tracks_and_24_bit_copy_megabytes", wantedMemory / 1e6);
    print ("wav_export_memory_ratio", exportMemory / wantedMemory);
}

/** The page's path: the copy of the music, then the worker until its result arrives. */
double timeVideoExport (AudioKernel& kernel, const juce::File& video, const juce::File& output, const juce::File& scratch)
{
    return timeSeconds ([&]
        {
        VideoExportWorker worker;
        bool done = false;
        worker.start ({ video, output, SongAudioExporter::render (kernel), scratch }, { {}, {}, [&] (const VideoExportWorker::Result& result)
        {
            done = true;
            if (! result.first)
                std::cerr << "video export failed: " << result.second << "\n";
        } });
        while (! done)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1); });
}

void videoExport (CurrentPackage& assets, const juce::File& folder)
{
    const auto video = folder.getChildFile ("video.mp4");
    const auto music = folder.getChildFile ("music.wav");
    const auto scratch = folder.getChildFile ("scratch");
    scratch.createDirectory();

    // 60 s of 1280x720 at 30 frames a second; moving noise keeps the bit rate a camera's.
    if (!FfmpegTool::ffmpeg ({ "-f", "lavfi", "-i", "testsrc2=size=1280x720:rate=30:duration=60,noise=alls=12:allf=t", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=60", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", video.getFullPathName() }).ok)
    {
        std::cerr << "cannot make the video\n";
        return;
    }

    ComposedSong song (assets, 60.0);
    SongAudioExporter::writeToFile (SongAudioExporter::render (song.kernel), music);

    const auto ours = folder.getChildFile ("ours.mp4"), theirs = folder.getChildFile ("theirs.mp4");
    std::vector<double> page, ffmpeg;
    for (int run = 0; run < runs; ++run)
    {
        page.push_back (timeVideoExport (song.kernel, video, ours, scratch));
        ffmpeg.push_back (timeSeconds ([&]
            { FfmpegTool::ffmpeg ({ "-i", video.getFullPathName(), "-i", music.getFullPathName(), "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac", "-b:a", "128k", theirs.getFullPathName() }); }));
    }

    const auto pictureHash = [] (const juce::File& file)
    { return FfmpegTool::ffmpeg ({ "-i", file.getFullPathName(), "-map", "0:v", "-c", "copy", "-f", "streamhash", "-hash", "md5", "-" }).output.trim(); };

    print ("video_seconds", 60.0);
    print ("video_megabytes", (double) video.getSize() / 1e6);
    print ("video_export_s", median (page));
    print ("ffmpeg_video_export_s", median (ffmpeg));
    print ("video_export_to_ffmpeg_ratio", median (page) / median (ffmpeg));
    print ("video_export_picture_identical", pictureHash (ours) == pictureHash (video) ? 1.0 : 0.0);
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    BenchUniverse bench (argc, argv, { 5, 1, 20 });
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("melodrift-export-bench", "", false);
    folder.createDirectory();

    wavExport (bench.assets, folder);
    videoExport (bench.assets, folder);

    folder.deleteRecursively();
    return 0;
}
