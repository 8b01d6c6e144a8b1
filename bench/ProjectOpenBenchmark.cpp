// Opens projects of 1 000, 10 000 and 20 000 sections (the most a file may hold) over a
// 20-second video through the editing page, as the page runs it on the message thread of a
// window on the display: the file is read and adopted, the page loads the video, builds the
// section strip and the music, and records the "Load project" entry. Then one edit and its undo,
// which rebuilds the strip and the music again. In the same run the core alone reads and adopts each file and builds its
// music, the work the page cannot do without.
// Each is run five times, core and page in turn: the medians are printed, and the page's first
// open (the process then takes its memory fresh, which costs much on a virtual machine).
// Prints name=value lines: seconds of each step, the page's open and undo against the core's
// work and against the goal of 5 s.
//
// usage: xvfb-run -a taskset -c 0,1 project_open_benchmark [--universe FOLDER]

#include "BenchUniverse.h"
#include "BenchmarkTiming.h"
#include "FfmpegTool.h"
#include "GuiTestSupport.h"
#include "editor/PlayerPage.h"
#include "engine/AudioKernel.h"
#include "media/SourceAudioExtractor.h"
#include "project/ProjectDataController.h"
#include "project/ProjectFile.h"
#include "project/UniqueIdCounter.h"
#include "services/UserData.h"

#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace
{
constexpr double videoSeconds = 20.0;
constexpr int sizes[] = { 1000, 10000, (int) ProjectData::maxSections };
constexpr int runs = 5;
/** What the open, and one undo, of the largest may hold the window for. */
constexpr double goalSeconds = 5.0;

class NoApplication : public PlayerPageDelegate
{
public:
    void onSaveButtonClicked() override {}
    juce::KeyPressMappingSet* getKeyMappings() override { return nullptr; }
};

juce::File makeVideo (const juce::File& folder)
{
    const auto video = folder.getChildFile ("video.mp4");
    const auto made = FfmpegTool::ffmpeg ({ "-f", "lavfi", "-i", "testsrc2=s=640x360:r=30:d=20", "-f", "lavfi", "-i", "sine=f=220:r=44100:d=20", "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest", video.getFullPathName() }).ok;
    return made ? video : juce::File();
}

/** Sections two beats apart, the types in turn and every third with the brand melody, and no
    composed music: the page composes every section when it opens the file. */
juce::File makeProject (const juce::File& folder, int sections, const juce::File& video)
{
    ProjectData project;
    auto& list = project.sections.list;
    list.clear();

    for (int i = 0; i < sections; ++i)
    {
        auto section = std::make_unique<SectionSettings>();
        section->timeMarker.type = (ScorePartType) (i % 4);
        section->timeMarker.scoreTime = ScoreTime::fromWholeBeats (2 * i);
        section->timeMarker.usesTheme = i % 3 == 0;
        section->timeMarker.uniqueId = takeUniqueId();
        list.push_back (std::move (section));
    }

    project.videoUrl = juce::URL (video);
    project.packageId = 101;
    const auto file = folder.getChildFile ("sections-" + juce::String (sections) + ".mdrz");
    return ProjectFile::save (file, project, {}).wasOk() ? file : juce::File();
}

bool runUntil (const std::function<bool()>& condition)
{
    for (int waited = 0; !condition() && waited < 120000; waited += 1)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

    return condition();
}

struct CoreTimes
{
    double read = 0.0, music = 0.0;
};

/** What the page cannot do without: the file read and adopted, the video's sound decoded, the
    music composed and both tracks rendered. */
CoreTimes coreOpen (const juce::File& file, PackageLookup& packages, const juce::File& video)
{
    ProjectDataController controller (packages);
    AudioKernel kernel;
    CoreTimes times;
    const juce::TemporaryFile sound (".wav");
    times.read = timeSeconds ([&]
        {
            ProjectFile::Contents contents;
            ProjectFile::load (file, packages, contents);
            controller.adoptProject (std::move (contents)); });

    auto& project = controller.projectData;
    times.music = timeSeconds ([&]
        {
            SourceAudioExtractor::extractSourceAudio (video.getFullPathName().toStdString(), sound.getFile().getFullPathName().toStdString());
            kernel.setSourceAudioFile (sound.getFile());
            kernel.buildAudio (packages, project.markers(), project.score, project.scoreTrackSettings, project.sourceTrackSettings, videoSeconds, HistoryEvent::LoadProject); });
    return times;
}

/** Counts the renders of the music on their way to the page. */
class RenderCounter : public AudioKernelDelegate
{
public:
    explicit RenderCounter (AudioKernelDelegate& pageToTell) : page (pageToTell) {}

    void didUpdateBuffers (unsigned long track, HistoryEvent event) override
    {
        musicRenders += track == 0 ? 1 : 0;
        page.didUpdateBuffers (track, event);
    }

    AudioKernelDelegate& page;
    int musicRenders = 0;
};

struct PageTimes
{
    double open = 0.0, undo = 0.0;
    size_t blocks = 0;
};

PageTimes pageOpen (const juce::File& file, PackageLookup& packages)
{
    ProjectDataController controller (packages);
    AudioKernel kernel;
    NoApplication application;
    UserData user;
    PlayerPage page (&application, nullptr, &kernel, &controller, nullptr, nullptr, &user);
    RenderCounter renders (page);
    kernel.setDelegate (&renders);
    page.setSize (1600, 1000);
    page.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    page.setVisible (true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);

    PageTimes times;
    times.open = timeSeconds ([&]
        {
            ProjectFile::Contents contents;
            ProjectFile::load (file, packages, contents);
            controller.adoptProject (std::move (contents));
            page.loadVideo (true, true);
            runUntil ([&] { return controller.history.size() == 1; }); });

    auto& strip = *page.videoPlayer->transport->timelineSlider->scoreView;
    times.blocks = strip.sectionViewManager.views.size();

    // One edit, then its undo as the Edit menu runs it.
    page.onUseTheme (! controller.projectData.sections.list[1]->timeMarker.usesTheme, controller.projectData.sections.list[1].get());
    runUntil ([&] { return controller.history.size() == 2; });

    times.undo = timeSeconds ([&]
        {
            const auto before = renders.musicRenders;
            controller.undo();
            page.loadVideo (true, false);
            runUntil ([&] { return renders.musicRenders > before; }); });

    page.cancelAndJoinWorkers();
    kernel.setDelegate (nullptr);
    return times;
}
} // namespace

int main (int argc, char** argv)
{
    const GuiTestSupport::VirtualDesktop desktop;
    juce::ScopedJuceInitialiser_GUI juce;
    BenchUniverse bench (argc, argv, { 5, 1, 5 });
    auto& packages = bench.assets;
    const auto folder = juce::File::createTempFile ("project-open-benchmark");
    folder.createDirectory();
    const auto video = makeVideo (folder);

    if (video == juce::File())
    {
        std::cerr << "cannot make the video\n";
        return 1;
    }

    // The samples are decoded once, as the library does before the page shows, and the page
    // has drawn once.
    {
        const RenderBenchSupport::QuietStdout quiet;
        const auto small = makeProject (folder, 10, video);
        coreOpen (small, packages, video);
        pageOpen (small, packages);
    }

    for (const auto sections : sizes)
    {
        const auto file = makeProject (folder, sections, video);
        std::vector<double> reads, musics, cores, opens, undos;
        size_t blocks = 0;

        for (int run = 0; run < runs; ++run)
        {
            const RenderBenchSupport::QuietStdout quiet;
            const auto core = coreOpen (file, packages, video);
            const auto page = pageOpen (file, packages);
            reads.push_back (core.read);
            musics.push_back (core.music);
            cores.push_back (core.read + core.music);
            opens.push_back (page.open);
            undos.push_back (page.undo);
            blocks = page.blocks;
        }

        const auto name = std::to_string (sections);
        const auto print = [&name] (const char* what, double value)
        { RenderBenchSupport::print ((what + name).c_str(), value); };
        print ("blocks_", (double) blocks);
        print ("core_read_s_", median (reads));
        print ("core_music_s_", median (musics));
        print ("page_open_s_", median (opens));
        print ("page_open_first_s_", opens.front());
        print ("page_undo_s_", median (undos));
        print ("page_open_to_core_ratio_", median (opens) / median (cores));
        print ("page_undo_to_core_ratio_", median (undos) / median (cores));
        print ("page_open_to_goal_ratio_", median (opens) / goalSeconds);
        print ("page_undo_to_goal_ratio_", median (undos) / goalSeconds);
    }

    folder.deleteRecursively();
    return 0;
}
