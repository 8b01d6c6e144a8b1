// Paints the editing page's timeline as the play head moves over a 1-hour video at 180 bpm
// (10 800 beat ticks on 1600 pixels, 60 sections, both waveforms filled) and prints name=value
// lines: the paint of one frame against its 4 ms goal and against a paint that draws the ruler
// anew, and the cost of loading and laying out a 10-minute waveform.
//
// usage: xvfb-run -a taskset -c 0,1 timeline_paint_benchmark

#include "BenchmarkTiming.h"
#include "engine/PackageLookup.h"
#include "project/ProjectDataController.h"
#include "timeline/TransportComponent.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iostream>
#include <vector>

namespace
{
constexpr double videoSeconds = 3600.0;
constexpr double tempo = 180.0;
constexpr int sliderWidth = 1600;
constexpr int sectionCount = 60;
constexpr int frames = 300;
constexpr double frameGoalMs = 4.0;
constexpr size_t waveformSamples = 48000 * 600;

template <typename Work>
double timeMs (Work&& work)
{
    const auto start = threadMs();
    work();
    return threadMs() - start;
}

double percentile95 (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() * 95 / 100];
}

class NoPackages : public PackageLookup
{
public:
    Package* findPackage (int) override { return nullptr; }
    Package* getCurrentPackage() override { return nullptr; }
    void setCurrentPackage (Package*) override {}
};

/** One section a minute, the types in turn, every third with the brand melody. */
void fillSections (ProjectDataController& controller)
{
    auto& list = controller.projectData.sections.list;
    list.clear();
    const auto beatsPerSection = (int32_t) (videoSeconds / sectionCount / (60.0 / tempo));

    for (int i = 0; i < sectionCount; ++i)
    {
        auto section = std::make_unique<SectionSettings>();
        section->timeMarker.type = (ScorePartType) (i % 6);
        section->timeMarker.scoreTime = ScoreTime::fromWholeBeats (i * beatsPerSection);
        section->timeMarker.usesTheme = i % 3 == 0;
        list.push_back (std::move (section));
    }
}

std::vector<float> makeTrack (size_t count)
{
    std::vector<float> track (count);

    for (size_t i = 0; i < count; ++i)
        track[i] = 0.8f * std::sin ((float) (i % 4800) * 0.05f) * (float) ((i / 4800) % 7) / 7.0f;

    return track;
}

/** What the video loading and the tempo update do to the transport bar. */
void loadTimeline (TransportComponent& transport)
{
    auto& slider = *transport.timelineSlider;
    transport.videoDuration = videoSeconds;
    transport.tempo = tempo;
    slider.tempo = tempo;
    slider.videoDuration = videoSeconds;
    slider.setRange (0.0, videoSeconds, 0.0);
    slider.resetMarkers();
    slider.scoreView->tempo = tempo;
    slider.scoreView->videoDuration = videoSeconds;
    slider.scoreView->placeSections();
    slider.resized();
}

/** Per frame: the play head moves on by one 16 ms step and the whole timeline repaints, as the
    slider asks for when its value changes. With a tempo that jitters the ruler is drawn anew every frame. */
std::vector<double> paintFrames (TransportComponent& transport, juce::Image& canvas, bool redrawRuler)
{
    auto& slider = *transport.timelineSlider;
    std::vector<double> times;

    for (int frame = 0; frame < frames + 20; ++frame)
    {
        if (redrawRuler)
            slider.tempo = frame % 2 == 0 ? tempo : std::nextafter (tempo, 1000.0);

        transport.setVideoPosition (600.0 + frame * 0.016);
        const auto ms = timeMs ([&]
            {
                juce::Graphics g (canvas);
                slider.paintEntireComponent (g, true); });

        if (frame >= 20)
            times.push_back (ms);
    }

    slider.tempo = tempo;
    return times;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    NoPackages packages;
    ProjectDataController controller (packages);
    fillSections (controller);
    controller.projectData.sourceTrackSettings.gain = -60.0f;

    TransportComponent transport (nullptr, &controller);
    transport.setSize (sliderWidth + 58, 200);
    auto& slider = *transport.timelineSlider;

    const auto track = makeTrack (waveformSamples);
    std::vector<double> loads, resizes;

    for (int run = 0; run < 5; ++run)
    {
        loads.push_back (timeMs ([&]
            { slider.scoreView->sampleWaveform->loadSamples (track.data(), track.size()); }));
        resizes.push_back (timeMs ([&]
            { slider.scoreView->sampleWaveform->setSize (sliderWidth + run % 2, 60); }));
    }

    std::vector<float> rectified (track.size());
    const auto rectifyMs = timeMs ([&]
        { std::transform (track.begin(), track.end(), rectified.begin(), [] (float v)
              { return std::abs (v); }); });

    slider.scoreWaveform->waveform->loadSamples (track.data(), track.size());
    slider.scoreWaveform->label->setVisible (true);
    loadTimeline (transport);

    juce::Image canvas (juce::Image::ARGB, slider.getWidth(), slider.getHeight(), true, juce::SoftwareImageType());
    const auto cached = paintFrames (transport, canvas, false);
    const auto uncached = paintFrames (transport, canvas, true);

    const auto frameMs = median (cached);
    const auto uncachedMs = median (uncached);
    std::cout << "slider_width_px=" << slider.getWidth() << "\n"
              << "sections=" << slider.scoreView->sectionViewManager.views.size() << "\n"
              << "frames=" << frames << "\n"
              << "frame_paint_ms=" << frameMs << "\n"
              << "frame_paint_p95_ms=" << percentile95 (cached) << "\n"
              << "frame_goal_ms=" << frameGoalMs << "\n"
              << "frame_to_goal_ratio=" << frameMs / frameGoalMs << "\n"
              << "frame_redrawing_ruler_ms=" << uncachedMs << "\n"
              << "kept_to_redrawn_ruler_ratio=" << frameMs / uncachedMs << "\n"
              << "waveform_samples=" << track.size() << "\n"
              << "waveform_load_ms=" << median (loads) << "\n"
              << "waveform_resize_ms=" << median (resizes) << "\n"
              << "rectify_pass_ms=" << rectifyMs << "\n";
    return 0;
}
