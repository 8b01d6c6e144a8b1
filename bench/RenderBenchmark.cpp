// Composes and renders a 3-minute project of 8 sections at 48 kHz stereo from a generated
// Sound Universe and prints name=value lines: render times, the memory-bandwidth bound the
// render is compared with, and the decoding time against the ffmpeg command-line tool.
//
// usage: render_benchmark [--universe <folder>]   (default: a fresh one in the temporary folder)

#include "BenchUniverse.h"
#include "engine/AudioKernel.h"
#include "engine/Score.h"
#include "engine/TrackSettings.h"

#include <algorithm>
#include <iostream>
#include <set>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr size_t channels = 2;
constexpr double seconds = 180.0;
constexpr int warmRuns = 5;

using namespace RenderBenchSupport;

// Sections start at ascending bars and carry no end of their own. What closes the last one, begun
// at bar 86, is the song length that main passes separately.
std::vector<TimeMarker> threeMinuteSections()
{
    const std::pair<ScorePartType, int32_t> layout[] = {
        { ScorePartType::Start, 0 },      { ScorePartType::BuildUp, 12 },   { ScorePartType::Climax, 24 },
        { ScorePartType::BuildDown, 38 }, { ScorePartType::BuildUp, 48 },   { ScorePartType::Climax, 60 },
        { ScorePartType::BuildDown, 74 }, { ScorePartType::SonicLogo, 86 },
    };

    std::vector<TimeMarker> markers;

    for (const auto& [type, bar] : layout)
    {
        TimeMarker marker;
        marker.type = type;
        marker.scoreTime = ScoreTime (bar, 0);
        // The id is taken before the push, so the markers get 1 to 8 in order, all distinct and
        // none zero.
        marker.uniqueId = static_cast<int64_t> (markers.size() + 1);
        markers.push_back (marker);
    }

    return markers;
}

} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    BenchUniverse bench (argc, argv, { 5, 1, 20 });
    auto& library = bench.library;
    auto& assets = bench.assets;

    AudioKernel kernel;
    kernel.prepareToPlay (channels, sampleRate);
    auto markers = threeMinuteSections();
    Score score;
    const TrackSettings music { 0.0f }, video { -60.0f };
    // Captures by reference, so each call works on the markers and score as they stand at that
    // moment.
    const auto build = [&] { kernel.buildAudio (assets, markers, score, music, video, seconds, HistoryEvent::None); };

    double cold = 0.0, reshuffle = 0.0, move = 0.0;
    // The block bounds the silence: standard output comes back when quiet is destroyed at its end,
    // so results must be printed after it.
    std::vector<double> warm;
    {
        const QuietStdout quiet;
        build(); // composes and decodes the samples the arrangement uses
        library.forgetDecodedAudio();
        cold = timeSeconds (build); // the stored arrangement rendered again, decoding every sample

        // These must follow the cold run, which has just decoded the samples again; the warm times
        // then leave decoding out.
        for (int run = 0; run < warmRuns; ++run)
            warm.push_back (timeSeconds (build));

        reshuffle = timeSeconds ([&] { kernel.reshufflePart (assets, markers, 2, HistoryEvent::Reshuffle); });
        // Bar 39 still lies between the neighbours at 24 and 48, so the markers stay in ascending
        // order.
        markers[3].scoreTime = ScoreTime (39, 0);
        move = timeSeconds ([&] { kernel.updateParts (assets, markers, true, HistoryEvent::MoveSection); });
    }

    // A set, because many events can play one file, and ffmpeg should decode each file just once.
    std::set<std::string> decodedPaths;

    for (const auto& event : score.events)
        if (event.audioFile != nullptr)
            decodedPaths.insert (event.audioFile->path);

    const auto warmRender = median (warm);
    const auto bandwidth = measureBandwidth();
    // The per-song part alone is 180 s * 48000 * 20 bytes * 2 channels, about 0.35 GB; the events
    // and stretched samples add to it.
    const auto bytes = renderBytes (score, { static_cast<double> (assets.current->tempo), sampleRate, seconds, channels });
    const auto bound = bytes / bandwidth;
    // Cold and warm renders differ in the decoding, so 1.5 s cold and 0.9 s warm would give 0.6 s.
    // Cold is a single run, so noise shifts this figure directly.
    const auto decode = cold - warmRender;
    const auto ffmpeg = timeFfmpeg (decodedPaths);

    print ("loops", static_cast<double> (std::count_if (library.getSamples().begin(), library.getSamples().end(),
                                                         [] (const AudioFile& file) { return file.type == SampleType::Loop; })));
    print ("events_rendered", static_cast<double> (score.events.size()));
    print ("warm_render_s", warmRender);
    print ("cold_render_s", cold);
    print ("reshuffle_one_section_s", reshuffle);
    print ("move_one_section_update_s", move);
    print ("memory_bandwidth_gb_per_s", bandwidth / 1.0e9);
    print ("render_bytes_gb", bytes / 1.0e9);
    print ("bandwidth_bound_s", bound);
    print ("warm_render_to_bound_ratio", warmRender / bound);
    print ("decoded_files", static_cast<double> (decodedPaths.size()));
    print ("cold_decode_s", decode);
    print ("ffmpeg_decode_s", ffmpeg);
    // A failed ffmpeg run yields a negative time; the ratio is then printed as -1 and the exit
    // code stays 0.
    print ("decode_to_ffmpeg_ratio", ffmpeg > 0.0 ? decode / ffmpeg : -1.0);

    return 0;
}
