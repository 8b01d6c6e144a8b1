// A large project: reads 10 000 sections, and renders 100 000 stored events into a 32-second
// song at 48 kHz stereo. Prints name=value lines, with a checksum of the music
// so that a change of the renderer can show it writes the same samples.
//
// usage: large_project_benchmark [--universe <folder>]   (default: a fresh one in the temporary folder)

#include "BenchUniverse.h"
#include "engine/AudioKernel.h"
#include "engine/Score.h"
#include "engine/TrackSettings.h"
#include "project/ProjectData.h"

#include <iostream>
#include <optional>
#include <random>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr size_t channels = 2;
constexpr double seconds = 32.0;
constexpr int eventCount = 100000;
constexpr int sectionCount = 10000;

using namespace RenderBenchSupport;

/** Events of random samples at random beats of the song, one to four bars long, some faded. */
Score randomEvents (const Package& package, std::mt19937& random)
{
    std::uniform_int_distribution<size_t> pick (0, package.samples.size() - 1);
    std::uniform_int_distribution<int32_t> beat (0, 63), bars (1, 4), fade (0, 2);
    Score score;

    for (int i = 0; i < eventCount; ++i)
    {
        ScoreEvent event;
        event.audioFile = package.samples[pick (random)];
        event.start = ScoreTime::fromWholeBeats (beat (random));
        event.length = ScoreTime (bars (random), 0);
        event.fadeOutTime = ScoreTime (0, fade (random));
        score.events.push_back (event);
    }

    return score;
}

/** Sections in shuffled order of their starts, as a file may list them. */
nlohmann::json projectWithSections (std::mt19937& random)
{
    std::vector<int> bars (sectionCount);

    for (int i = 0; i < sectionCount; ++i)
        bars[static_cast<size_t> (i)] = i;

    std::shuffle (bars.begin(), bars.end(), random);
    auto sections = nlohmann::json::array();

    for (const auto bar : bars)
        sections.push_back ({ { "timeMarker", { { "type", "Climax" }, { "scoreTime", std::to_string (bar) + ".0" }, { "usesTheme", false } } } });

    return { { "sections", sections }, { "packageId", 101 }, { "videoUrl", "" }, { "score", { { "events", nullptr }, { "parts", nullptr } } } };
}

/** FNV-1a over the bits of every sample: equal only for the very same music. */
uint64_t musicHash (const Track& track)
{
    uint64_t hash = 14695981039346656037ull;

    for (size_t c = 0; c < track.getNumChannels(); ++c)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (track.getChannels()[c]);

        for (size_t i = 0; i < track.getLength() * sizeof (float); ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    }

    return hash;
}

} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    BenchUniverse bench (argc, argv, { 5, 1, 5 });
    auto& assets = bench.assets;

    std::mt19937 random (7);
    auto score = randomEvents (*assets.current, random);
    const auto project = projectWithSections (random);

    AudioKernel kernel;
    kernel.prepareToPlay (channels, sampleRate);
    const TrackSettings music { 0.0f }, video { -60.0f };
    double build = 0.0, read = 0.0, compose = 0.0, update = 0.0;
    uint64_t hash = 0;
    size_t sections = 0;
    {
        const QuietStdout quiet;
        build = timeSeconds ([&] { kernel.buildAudio (assets, {}, score, music, video, seconds, HistoryEvent::None); });
        hash = musicHash (kernel.getSong (AudioKernel::Slot::score)->getTrack (0));
        std::optional<ProjectData> document;
        read = timeSeconds ([&] { document = ProjectData::fromJson (project, assets); });
        sections = document->sections.list.size();
        auto markers = document->markers();
        Score composed;
        compose = timeSeconds ([&] { kernel.buildAudio (assets, markers, composed, music, video, seconds, HistoryEvent::None); });
        markers[5].scoreTime = ScoreTime (1, 0);
        update = timeSeconds ([&] { kernel.updateParts (assets, markers, true, HistoryEvent::MoveSection); });
    }

    const auto bandwidth = measureBandwidth();
    const auto bound = renderBytes (score, { static_cast<double> (assets.current->tempo), sampleRate, seconds, channels }) / bandwidth;

    print ("events", static_cast<double> (score.events.size()));
    print ("build_100000_events_s", build);
    print ("memory_bandwidth_gb_per_s", bandwidth / 1.0e9);
    print ("bandwidth_bound_s", bound);
    print ("build_to_bound_ratio", build / bound);
    std::cout << "music_hash=" << std::hex << hash << std::dec << "\n";
    print ("sections", static_cast<double> (sections));
    print ("read_10000_sections_s", read);
    print ("compose_10000_sections_s", compose);
    print ("update_10000_sections_s", update);

    return 0;
}
