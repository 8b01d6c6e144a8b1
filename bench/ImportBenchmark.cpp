// Imports a long generated video into the editing page as a chosen file is imported (the
// project's video set, then the page's video load, its sound decoded and the music built for its
// length, all on the message thread, until the page has been painted with the result) and times
// it against its parts measured alone in the same run, import and parts twice taking turns (the
// faster counts): the extraction of the video's sound, and the music composed and rendered for
// the video's length from the same sections into a new song; beside them, the song's two tracks
// alone, taken and written once. A 10 ms timer on the message thread measures the longest time
// the window could not repaint. The video: 1 picture a second, 64x36, with a tone, 2 hours by
// default. Prints name=value lines; the goal is an import within 2x the sum of its parts.
//
// usage: xvfb-run -a import_benchmark [--seconds N] [--universe FOLDER]

#include "BenchUniverse.h"
#include "BenchmarkTiming.h"
#include "LongVideo.h"
#include "editor/PlayerPage.h"
#include "engine/AudioKernel.h"
#include "engine/BufferArray.h"
#include "media/SourceAudioExtractor.h"
#include "project/ProjectDataController.h"
#include "services/UserData.h"

#include <fstream>
#include <iostream>
#include <vector>

namespace
{
using Slot = AudioKernel::Slot;
constexpr double goalRatio = 2.0;

class NoApplication : public PlayerPageDelegate
{
public:
    void onSaveButtonClicked() override {}
    juce::KeyPressMappingSet* getKeyMappings() override { return nullptr; }
};

/** The longest gap between two ticks of a 10 ms timer on the message thread. */
class StallProbe : private juce::Timer
{
public:
    StallProbe() { startTimer (10); }
    ~StallProbe() override { stopTimer(); }

    double longestSeconds() const { return longest; }

private:
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounterHiRes();
        longest = std::max (longest, (now - last) / 1000.0);
        last = now;
    }

    double last = juce::Time::getMillisecondCounterHiRes();
    double longest = 0.0;
};

/** The process's peak resident memory so far, in GB. */
double peakMemoryGb()
{
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind ("VmHWM:", 0) == 0)
            return std::stod (line.substr (6)) / 1.0e6;

    return 0.0;
}

/**
    Memory a process gives back returns to a virtual machine's host after about two seconds
    (the balloon's free page reporting), and taking it again costs the host's first touch of
    every page. Each measurement starts after a pause, as an import does once the user has
    chosen the file: they all find the memory in the same state.
*/
void settle()
{
    juce::Thread::sleep (5000);
}

bool runUntil (const std::function<bool()>& condition, int timeoutMs)
{
    for (int waited = 0; !condition() && waited < timeoutMs; waited += 5)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    return condition();
}

struct Arguments
{
    double seconds = 7200.0;
    std::vector<char*> rest;
};

Arguments readArguments (int argc, char** argv)
{
    Arguments arguments;
    arguments.rest.push_back (argv[0]);

    for (int i = 1; i < argc; ++i)
    {
        if (juce::String (argv[i]) == "--seconds" && i + 1 < argc)
            arguments.seconds = juce::String (argv[++i]).getDoubleValue();
        else
            arguments.rest.push_back (argv[i]);
    }

    return arguments;
}

struct Import
{
    double seconds = 0.0;
    double longestStall = 0.0;
    double videoSeconds = 0.0;
    size_t songSamples = 0;
    double songTracksGb = 0.0;
    std::vector<TimeMarker> markers;
};

/** The import as the program runs it, on a page that has shown its empty project first. */
Import importVideo (PackageLookup& packages, const juce::File& video)
{
    ProjectDataController controller (packages);
    AudioKernel kernel;
    NoApplication application;
    UserData user;
    PlayerPage page (&application, nullptr, &kernel, &controller, nullptr, nullptr, &user);
    page.setSize (1600, 1000);
    page.loadVideo (false, true);

    // The window has shown the empty page before the user imports.
    juce::Image canvas (juce::Image::ARGB, page.getWidth(), page.getHeight(), true, juce::SoftwareImageType());
    const auto paint = [&]
    {
        juce::Graphics g (canvas);
        page.paintEntireComponent (g, true);
    };
    paint();

    const auto entriesBefore = controller.getHistoryAndSnapshots().size();
    Import result;
    StallProbe probe;
    result.seconds = timeSeconds ([&]
        {
        controller.setVideoUrl (juce::URL (video));
        page.loadVideo (false, true);
        runUntil ([&]
            { return controller.getHistoryAndSnapshots().size() > entriesBefore; },
            600000);
        paint(); });

    result.longestStall = probe.longestSeconds();
    result.videoSeconds = page.videoPlayer->transport->videoDuration;
    result.markers = controller.projectData.markers();
    const auto* song = kernel.getSong (Slot::score);
    if (song != nullptr)
    {
        result.songSamples = song->getLength();
        result.songTracksGb = (double) (song->getLength() * song->getNumChannels() * song->getNumTracks() * sizeof (float)) / 1.0e9;
    }

    page.cancelAndJoinWorkers();
    return result;
}

/** The song's two tracks alone: their memory taken and every sample written once, as an
    import must (the music into one, the video's sound into the other). */
double writeSongTracks (size_t samples)
{
    std::vector<BufferArray<float>> tracks (2);
    return timeSeconds ([&]
        {
        for (auto& track : tracks)
        {
            track.length = samples;
            track.resizeArray (2);

            for (size_t c = 0; c < track.numChannels; ++c)
                std::fill (track.channels[c], track.channels[c] + samples, 0.5f);
        } });
}

/** The music alone: composed and rendered for the sections over the length into a new song,
    without the video's sound. */
double buildMusic (PackageLookup& packages, const std::vector<TimeMarker>& markers, double seconds)
{
    ProjectDataController controller (packages);
    AudioKernel kernel;
    auto& project = controller.projectData;
    return timeSeconds ([&]
        { kernel.buildAudio (packages, markers, project.score, project.scoreTrackSettings, project.sourceTrackSettings, seconds, HistoryEvent::None); });
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto arguments = readArguments (argc, argv);
    const auto folder = juce::File::createTempFile ("import-benchmark");
    folder.createDirectory();

    BenchUniverse bench ((int) arguments.rest.size(), arguments.rest.data(), { 5, 1, 6 });
    const auto video = makeLongVideo (folder, arguments.seconds);

    if (video == juce::File())
    {
        std::cerr << "cannot make the video\n";
        folder.deleteRecursively();
        return 1;
    }

    Import import;
    double extractSeconds = 1.0e30, musicSeconds = 1.0e30, memorySeconds = 1.0e30;
    {
        RenderBenchSupport::QuietStdout quiet;
        const auto alone = folder.getChildFile ("alone.wav");
        const auto measureParts = [&] (const Import& layout)
        {
            settle();
            extractSeconds = std::min (extractSeconds, timeSeconds ([&]
                { SourceAudioExtractor::extractSourceAudio (video.getFullPathName().toStdString(), alone.getFullPathName().toStdString()); }));
            alone.deleteFile();
            settle();
            musicSeconds = std::min (musicSeconds, buildMusic (bench.assets, layout.markers, layout.videoSeconds));
            settle();
            memorySeconds = std::min (memorySeconds, writeSongTracks (layout.songSamples));
        };
        const auto measureImport = [&]
        {
            settle();
            const auto result = importVideo (bench.assets, video);

            if (import.seconds == 0.0 || result.seconds < import.seconds)
                import = result;
        };

        // Every sample decoded once first, as a page that has played any music has them, and
        // the sections an import lays out for the length.
        buildMusic (bench.assets, { TimeMarker() }, 60.0);
        const auto layout = importVideo (bench.assets, video);

        // The import and each part twice, taking turns, the faster counting; one at a time holds memory.
        for (int run = 0; run < 2; ++run)
        {
            measureParts (layout);
            measureImport();
        }
    }
    folder.deleteRecursively();

    const auto parts = extractSeconds + musicSeconds;
    std::cout << "video_s=" << import.videoSeconds << "\n"
              << "song_samples=" << import.songSamples << "\n"
              << "song_tracks_gb=" << import.songTracksGb << "\n"
              << "sections=" << import.markers.size() << "\n"
              << "extract_s=" << extractSeconds << "\n"
              << "music_build_and_render_s=" << musicSeconds << "\n"
              << "song_tracks_written_s=" << memorySeconds << "\n"
              << "parts_s=" << parts << "\n"
              << "import_s=" << import.seconds << "\n"
              << "import_longest_stall_s=" << import.longestStall << "\n"
              << "peak_memory_gb=" << peakMemoryGb() << "\n"
              << "goal_ratio=" << goalRatio << "\n"
              << "import_to_parts_ratio=" << import.seconds / parts << "\n";
    return 0;
}
