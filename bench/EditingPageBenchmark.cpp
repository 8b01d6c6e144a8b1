// Repaints the editing page during playback, as the 16 ms tick does: a 3-minute project of 20
// sections with its music composed from a generated Sound Universe, and a loaded 1280x720 video
// playing on the music's clock, the page 1600x1000. Each frame the music plays on by 16 ms, the
// video area's tick moves the play head and the message loop runs until the frame is due (the
// surface shows its next picture meanwhile). Then the page is painted twice: where the window
// repaints it for that frame (the timeline, and the video when its picture changed), and whole.
// Prints name=value lines: medians and 99th percentiles of the painting thread's processor time
// (other work on a shared machine does not count) and of wall time, and the 99th percentiles
// against the 8 ms goal.
//
// usage: xvfb-run -a taskset -c 0,1 editing_page_benchmark [--universe FOLDER]

#include "BenchUniverse.h"
#include "BenchmarkTiming.h"
#include "FfmpegTool.h"
#include "editor/FfmpegVideoContainer.h"
#include "editor/PlayerPage.h"
#include "engine/AudioKernel.h"
#include "media/SourceAudioExtractor.h"
#include "project/ProjectDataController.h"
#include "project/UniqueIdCounter.h"
#include "services/UserData.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <vector>

namespace
{
using Slot = AudioKernel::Slot;
constexpr double projectSeconds = 180.0;
constexpr double tempo = 120.0;
constexpr int sectionCount = 20;
constexpr int frames = 600;
constexpr int warmUpFrames = 30;
constexpr double tickMs = 16.0;
constexpr double goalMs = 8.0;

double wallMs()
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

double percentile (std::vector<double> values, int percent)
{
    std::sort (values.begin(), values.end());
    return values[std::min (values.size() - 1, values.size() * (size_t) percent / 100)];
}

struct Times
{
    std::vector<double> wall, cpu;
};

/** Paints the page as its window does, within the area (all of it when null); times kept when asked. */
void paintTimed (juce::Component& page, juce::Image& canvas, const juce::RectangleList<int>* area, Times* times)
{
    const auto wallStart = wallMs();
    const auto cpuStart = threadMs();
    {
        juce::Graphics g (canvas);

        if (area != nullptr)
            g.reduceClipRegion (*area);

        page.paintEntireComponent (g, true);
    }

    if (times != nullptr)
    {
        times->cpu.push_back (threadMs() - cpuStart);
        times->wall.push_back (wallMs() - wallStart);
    }
}

class NoApplication : public PlayerPageDelegate
{
public:
    void onSaveButtonClicked() override {}
    juce::KeyPressMappingSet* getKeyMappings() override { return nullptr; }
};

/** 20 sections of 18 beats each, the types in turn, every third with the brand melody. */
void fillSections (ProjectDataController& controller)
{
    auto& list = controller.projectData.sections.list;
    list.clear();

    for (int i = 0; i < sectionCount; ++i)
    {
        auto section = std::make_unique<SectionSettings>();
        section->timeMarker.type = (ScorePartType) (i % 5);
        section->timeMarker.scoreTime = ScoreTime::fromWholeBeats (i * 18);
        section->timeMarker.usesTheme = i % 3 == 0;
        section->timeMarker.uniqueId = takeUniqueId();
        list.push_back (std::move (section));
    }
}

/** Ten seconds of a moving test picture with a tone, repeated to three minutes without re-encoding. */
juce::File makeVideo (const juce::File& folder)
{
    const auto segment = folder.getChildFile ("segment.mp4");
    const auto video = folder.getChildFile ("video.mp4");
    const auto made = FfmpegTool::ffmpeg ({ "-f", "lavfi", "-i", "testsrc2=s=1280x720:r=30:d=10", "-f", "lavfi", "-i", "aevalsrc=0.6*sin(2*PI*220*t)*(0.55+0.45*sin(2*PI*0.13*t)):s=44100:d=10", "-c:v", "libx264", "-preset", "veryfast", "-g", "60", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", segment.getFullPathName() }).ok && FfmpegTool::ffmpeg ({ "-stream_loop", "17", "-i", segment.getFullPathName(), "-c", "copy", "-t", juce::String (projectSeconds), video.getFullPathName() }).ok;
    return made ? video : juce::File();
}

bool runUntil (const std::function<bool()>& condition)
{
    for (int waited = 0; !condition() && waited < 30000; waited += 10)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    return condition();
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const auto folder = juce::File::createTempFile ("editing-page-benchmark");
    folder.createDirectory();

    BenchUniverse bench (argc, argv, { 5, 1, 6 });
    auto& packages = bench.assets;
    ProjectDataController controller (packages);
    fillSections (controller);
    controller.tempo = tempo;
    controller.duration = projectSeconds;

    const auto video = makeVideo (folder);
    const auto sound = folder.getChildFile ("source.wav");
    if (video == juce::File() || !SourceAudioExtractor::extractSourceAudio (video.getFullPathName().toStdString(), sound.getFullPathName().toStdString()).wasOk())
    {
        std::cerr << "cannot make the video\n";
        folder.deleteRecursively();
        return 1;
    }

    AudioKernel kernel;
    kernel.setSourceAudioFile (sound);
    NoApplication application;
    UserData user;
    PlayerPage page (&application, nullptr, &kernel, &controller, nullptr, nullptr, &user);
    page.setSize (1600, 1000);
    auto& area = *page.videoPlayer;
    auto& surface = *area.videoContainer;

    // What the video loading and the rebuild do.
    bool loaded = false;
    surface.loadAsync (juce::URL (video), [&loaded] (const juce::URL&, juce::Result result)
        { loaded = result.wasOk(); });
    if (!runUntil ([&loaded]
            { return loaded; }))
    {
        std::cerr << "cannot load the video\n";
        return 1;
    }

    controller.setVideoUrl (juce::URL (video));
    surface.setVisible (true);
    area.videoPlaceholder->setAlpha (0.0f);
    area.videoPlaceholder->browseButton->setVisible (false);
    area.transport->videoDuration = surface.getVideoDuration();
    area.transport->timelineSlider->setRange (0.0, surface.getVideoDuration(), 0.0);
    auto& project = controller.projectData;
    kernel.buildAudio (packages, project.markers(), project.score, project.scoreTrackSettings, project.sourceTrackSettings, projectSeconds, HistoryEvent::None);
    area.transport->timelineSlider->resetMarkers();
    area.setTempo (tempo, true);
    area.setCurrentAudioTrack (packages.current);

    // Playing from 30 s on.
    area.onTimelineChanged (30.0f);
    area.onPlayPause();

    const auto blockSize = (size_t) (kernel.getSampleRate() * tickMs / 1000.0);
    std::vector<float> left (blockSize), right (blockSize);
    float* channels[] = { left.data(), right.data() };
    juce::Image canvas (juce::Image::ARGB, page.getWidth(), page.getHeight(), true, juce::SoftwareImageType());
    const auto& ffmpegSurface = dynamic_cast<FfmpegVideoContainer&> (surface);
    const auto sliderArea = page.getLocalArea (area.transport->timelineSlider.get(), area.transport->timelineSlider->getLocalBounds());
    const auto videoArea = page.getLocalArea (&area, surface.getBounds());
    Times frame, whole;
    int pictures = 0;
    auto lastPicture = ffmpegSurface.getShownFrameTime();
    auto frameDue = wallMs();

    for (int i = 0; i < frames + warmUpFrames; ++i)
    {
        kernel.renderBlock (channels, 2, blockSize);
        area.timerCallback();

        frameDue += tickMs;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::jmax (1, (int) (frameDue - wallMs())));

        // What the tick makes the window repaint: the timeline, and the video when its picture changed.
        juce::RectangleList<int> dirty (sliderArea);
        const auto picture = ffmpegSurface.getShownFrameTime();

        if (picture != lastPicture)
        {
            dirty.add (videoArea);
            lastPicture = picture;
            pictures += i >= warmUpFrames ? 1 : 0;
        }

        const auto count = i >= warmUpFrames;
        paintTimed (page, canvas, &dirty, count ? &frame : nullptr);
        paintTimed (page, canvas, nullptr, count ? &whole : nullptr);
    }

    const auto p99 = percentile (frame.cpu, 99);
    std::cout << "page_px=" << page.getWidth() << "x" << page.getHeight() << "\n"
              << "sections=" << area.transport->timelineSlider->scoreView->sectionViewManager.views.size() << "\n"
              << "project_s=" << projectSeconds << "\n"
              << "frames=" << frames << "\n"
              << "frames_with_new_picture=" << pictures << "\n"
              << "play_head_s=" << area.transport->timelineSlider->getValue() << "\n"
              << "frame_paint_ms=" << percentile (frame.cpu, 50) << "\n"
              << "frame_paint_p99_ms=" << p99 << "\n"
              << "frame_paint_wall_ms=" << percentile (frame.wall, 50) << "\n"
              << "frame_paint_wall_p99_ms=" << percentile (frame.wall, 99) << "\n"
              << "whole_page_paint_ms=" << percentile (whole.cpu, 50) << "\n"
              << "whole_page_paint_p99_ms=" << percentile (whole.cpu, 99) << "\n"
              << "whole_page_paint_wall_p99_ms=" << percentile (whole.wall, 99) << "\n"
              << "frame_goal_ms=" << goalMs << "\n"
              << "frame_p99_to_goal_ratio=" << p99 / goalMs << "\n"
              << "whole_page_p99_to_goal_ratio=" << percentile (whole.cpu, 99) / goalMs << "\n";

    folder.deleteRecursively();
    return 0;
}
