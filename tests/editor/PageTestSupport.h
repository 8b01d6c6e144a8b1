#pragma once

#include "EditorTestSupport.h"
#include "TemporaryFolder.h"

#include "DemoUniverseLibrary.h"
#include "editor/PlayerPageDelegate.h"
#include "editor/VideoContainer.h"
#include "editor/VideoPlayerComponentDelegate.h"
#include "engine/AudioKernel.h"
#include "engine/Package.h"
#include "engine/PackageLookup.h"
#include "project/ProjectDataController.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/** Helpers for the tests of the video area and the editing page: a composed project over a
    demo Sound Universe, a scripted video surface and delegates that record every report. */
namespace PageTestSupport
{
/** A demo Sound Universe of the packages (101, 102, ... at 120, 96, 128, ... bpm) for the whole
    test process. */
template <int packageCount>
DemoUniverseLibrary& sharedDemoLibrary()
{
    struct Shared
    {
        TemporaryFolder folder;
        DemoUniverse universe = DemoUniverse::generate (folder.getChildFile ("universe"), { 3, packageCount, 5 });
        DemoUniverseLibrary library{ universe };
    };

    static Shared shared;
    return shared.library;
}

/** One package (101, 120 bpm). */
inline DemoUniverseLibrary& demoLibrary() { return sharedDemoLibrary<1>(); }

/** Three packages to choose between. */
inline DemoUniverseLibrary& threePackageLibrary() { return sharedDemoLibrary<3>(); }

/** The demo library with one current package. */
class DemoPackages : public PackageLookup
{
public:
    Package* findPackage (int id) override { return demoLibrary().findPackage (id); }
    Package* getCurrentPackage() override { return current; }
    void setCurrentPackage (Package* package) override { current = package; }

    Package* current = demoLibrary().findPackage (101);
};

/** Takes the sonic logo's sound away from a demo package while it lives. */
class ScopedNoSonicLogo
{
public:
    explicit ScopedNoSonicLogo (Package& packageToChange)
        : package (packageToChange)
        , name (std::exchange (package.sonicLogo->name, {}))
    {
    }
    ~ScopedNoSonicLogo() { package.sonicLogo->name = name; }

private:
    Package& package;
    std::string name;
};

/** A project of the default sections, placed at the given bars, its music composed by the kernel
    for the seconds (the page's rebuild does the same). */
class ComposedProject
{
public:
    explicit ComposedProject (std::vector<int32_t> bars = { 0, 4, 8, 12, 14 })
    {
        auto& list = controller.projectData.sections.list;
        list.resize (std::min (list.size(), bars.size()));

        for (size_t i = 0; i < list.size(); ++i)
            list[i]->timeMarker.scoreTime = ScoreTime (bars[i], 0);

        controller.tempo = 120.0;
    }

    /** Composes and renders the sections anew for a video of the length. */
    void compose (double seconds, HistoryEvent event = HistoryEvent::None)
    {
        controller.duration = seconds;
        auto& project = controller.projectData;
        project.score.events.clear();
        kernel.buildAudio (packages, project.markers(), project.score, project.scoreTrackSettings, project.sourceTrackSettings, seconds, event);
    }

    SectionSettings& section (size_t index) { return *controller.projectData.sections.list.at (index); }
    Song& song() { return *kernel.getSong (AudioKernel::Slot::score); }

    /** Plays the score song for the seconds as the audio device would, in blocks of 441 samples. */
    void render (double seconds)
    {
        constexpr size_t block = 441;
        std::vector<float> left (block), right (block);
        float* channels[] = { left.data(), right.data() };

        for (auto remaining = (size_t) (seconds * kernel.getSampleRate()); remaining > 0;)
        {
            const auto count = std::min (block, remaining);
            kernel.renderBlock (channels, 2, count);
            remaining -= count;
        }
    }

    DemoPackages packages;
    ProjectDataController controller{ packages };
    AudioKernel kernel;
};

//==============================================================================
/** A video surface that does at once what it is told, as the players report it. */
class FakeVideoContainer : public VideoContainer
{
public:
    bool isPlaying() const override { return playing; }
    bool isInit() const override { return true; }
    double getPlayPosition() const override { return position; }
    void setPlayPosition (double seconds) override { position = seconds; }
    juce::URL getCurrentVideoURL() const override { return url; }
    double getVideoDuration() const override { return duration; }

    void play() override
    {
        if (std::exchange (playing, true))
            return;

        if (onPlaybackStarted)
            onPlaybackStarted();
    }

    void stop() override
    {
        if (!std::exchange (playing, false))
            return;

        if (onPlaybackStopped)
            onPlaybackStopped (false);
    }

    void closeVideo() override
    {
        stop();
        url = {};
        duration = 0.0;
    }

    /** Loads at once the videos it knows the length of, by file name; any other never finishes. */
    void loadAsync (juce::URL const& newUrl, std::function<void (juce::URL const&, juce::Result)> onLoaded) override
    {
        url = newUrl;
        const auto known = lengths.find (newUrl.getFileName());

        if (known == lengths.end() || !onLoaded)
            return;

        duration = known->second;
        onLoaded (newUrl, juce::Result::ok());
    }

    void setAudioVolume (float) override {}

    /** A loaded video of the length. */
    void load (double seconds)
    {
        url = juce::URL (juce::File ("/videos/clip.mp4"));
        duration = seconds;
    }

    /** Playing reached the end: the player stops there, then goes back to the start. */
    void reachEnd()
    {
        position = duration;
        stop();
        position = 0.0;
    }

    juce::URL url;
    double position = 0.0;
    double duration = 0.0;
    bool playing = false;
    std::map<juce::String, double> lengths;
};

//==============================================================================
/** Every report of the video area to the page, as text. */
class RecordingAreaDelegate : public VideoPlayerComponentDelegate
{
public:
    void onOpenVideoFileButtonClick() override { calls.push_back ("openVideo"); }
    void onAudioTrackSelectorButtonClick() override { calls.push_back ("soundUniverse"); }
    void onExportButtonClick() override { calls.push_back ("export"); }
    void onSaveButtonClick() override { calls.push_back ("save"); }
    void onPlayStop (bool playing, float seconds) override { calls.push_back ((playing ? "play " : "stop ") + juce::String (seconds, 2).toStdString()); }
    void wantsToEraseSection (SectionView*, bool ask) override { calls.push_back (ask ? "erase ask" : "erase now"); }
    void sectionTimeHasChanged (bool moved) override { calls.push_back (moved ? "moved" : "resized"); }
    void onSectionCountChanged (bool added) override { calls.push_back (added ? "added" : "removed"); }
    void onStopPreListen() override { calls.push_back ("stopPreListen"); }
    void didSelectSection (SectionView*) override { calls.push_back ("select"); }
    void onVolumeButton (unsigned long track, juce::Button*) override { calls.push_back ("volume " + std::to_string (track)); }
    void onSendAudioLog (const QALogFeedback& feedback) override { calls.push_back ("sendLog " + std::to_string (feedback.rating) + " " + feedback.comment.toStdString()); }

    std::vector<std::string> take() { return std::exchange (calls, {}); }

    std::vector<std::string> calls;
};

/** The application's side of the page: counts saves and hands out key mappings. */
class RecordingPageDelegate : public PlayerPageDelegate
{
public:
    void onSaveButtonClicked() override { ++saves; }
    juce::KeyPressMappingSet* getKeyMappings() override { return mappings; }

    int saves = 0;
    juce::KeyPressMappingSet* mappings = nullptr;
};
} // namespace PageTestSupport
