#include "app/AudioOutput.h"

#include "EditedPageTest.h"
#include "FakeSoundSystem.h"

#include "app/AudioDeviceWatch.h"

#include "app/NullAudioIODeviceType.h"

using namespace std::chrono_literals;

namespace
{
/** Feeds the output as the main component does. */
struct OutputSource : juce::AudioSource
{
    explicit OutputSource (AudioOutput& outputToFeed)
        : output (outputToFeed)
    {
    }

    void prepareToPlay (int, double sampleRate) override { output.prepareToPlay (sampleRate); }
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& block) override { output.renderBlock (block); }

    AudioOutput& output;
};

/** The edited page's music played by the silent device on its own thread, fed as the main
    component feeds it, with the page rendering the music again when the device changes rate. */
class AudioOutputPlaybackTest : public EditedPageTest
{
protected:
    AudioOutputPlaybackTest()
    {
        devices.addAudioDeviceType (std::make_unique<NullAudioIODeviceType>());
        EXPECT_EQ (devices.initialise (0, AudioOutput::numOutputChannels, nullptr, false), "");
        devices.addAudioCallback (&player);
        player.setSource (&source);
    }

    ~AudioOutputPlaybackTest() override
    {
        player.setSource (nullptr);
        devices.removeAudioCallback (&player);
        devices.closeAudioDevice();
    }

    void restartDeviceAt (double rate)
    {
        auto setup = devices.getAudioDeviceSetup();
        setup.sampleRate = rate;
        ASSERT_EQ (devices.setAudioDeviceSetup (setup, false), "");
    }

    /** Waits until the device has played some more of the score song. */
    bool devicePlaysOn()
    {
        const auto position = project.kernel.getPosition (Slot::score);
        return GuiTestSupport::runUntil ([this, position]
            { return project.kernel.getPosition (Slot::score) > position; });
    }

    AudioOutput output{ project.kernel, [this]
        {
            page.makeSong (false, false, HistoryEvent::None, true);
            return true;
        } };
    OutputSource source{ output };
    juce::AudioSourcePlayer player;
    juce::AudioDeviceManager devices;
};
} // namespace

TEST_F (AudioOutputPlaybackTest, TheDeviceThreadPlaysOnWhileThePageRendersTheMusicAgain)
{
    const double rates[] = { 48000.0, 44100.0, 48000.0 };

    for (auto rate : rates)
    {
        SCOPED_TRACE (rate);
        play();
        ASSERT_TRUE (devicePlaysOn());

        // Built anew while the device plays it, as after a change of rate.
        page.makeSong (false, false, HistoryEvent::None, true);
        project.kernel.setPlaying (Slot::score, true);
        ASSERT_TRUE (devicePlaysOn());

        // The page's own edits stop the music first; the device goes on asking for blocks.
        page.onReshuffle (&project.section (2));
        page.onUseTheme (!project.section (1).timeMarker.usesTheme, &project.section (1));
        project.kernel.setPlaying (Slot::score, true);
        ASSERT_TRUE (devicePlaysOn());

        restartDeviceAt (rate);
        EXPECT_EQ (project.song().getSampleRate(), rate);
        EXPECT_TRUE (devicePlaysOn()) << "the music plays on at the new rate";
        area().onStop();
    }
}

namespace
{
/** The edited page's music played as the main component plays it, through a fake system output
    watched by the device watch on its timer, which the test takes away and plugs back. */
class AudioOutputDeviceLossTest : public EditedPageTest
{
protected:
    AudioOutputDeviceLossTest()
    {
        auto type = std::make_unique<FakeAudioDeviceType>();
        devices.addAudioDeviceType (std::move (type));
        watch.openDevice();
        watch.start();
    }

    ~AudioOutputDeviceLossTest() override
    {
        player.setSource (nullptr);
        devices.removeAudioCallback (&player);
        devices.closeAudioDevice();
    }

    juce::String deviceName() { return devices.getCurrentAudioDevice()->getName(); }

    bool devicePlaysOn()
    {
        const auto position = project.kernel.getPosition (Slot::score);
        return GuiTestSupport::runUntil ([this, position]
            { return project.kernel.getPosition (Slot::score) > position; });
    }

    AudioDeviceWatch::Options watchOptions()
    {
        AudioDeviceWatch::Options options;
        options.makeSystemTypes = soundSystem.factory();
        options.firstRetry = 10ms;
        options.longestRetry = 40ms;
        return options;
    }

    AudioOutput output{ project.kernel, []
        { return false; } };
    OutputSource source{ output };
    juce::AudioSourcePlayer player;
    juce::AudioDeviceManager devices;
    FakeSoundSystem soundSystem;
    AudioDeviceWatch watch{ devices, [this]
        {
            devices.initialise (0, AudioOutput::numOutputChannels, nullptr, true);
            devices.addAudioCallback (&player);
            player.setSource (&source);
        },
        watchOptions() };
};
} // namespace

TEST_F (AudioOutputDeviceLossTest, ThePlayHeadMovesOnWithoutTheOutputWhichPlaysAgainOnceBack)
{
    play();
    ASSERT_EQ (deviceName(), "Speakers");

    soundSystem.output = FakeSoundSystem::Output::failsToOpen;
    FakeAudioDeviceType::fail (*devices.getCurrentAudioDevice(), FakeAudioDeviceType::Failure::stopsWithAnError);
    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return watch.isPlayingSilently(); }));
    EXPECT_TRUE (devicePlaysOn());

    soundSystem.output = FakeSoundSystem::Output::plugged;
    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return !watch.isPlayingSilently(); }));
    EXPECT_EQ (deviceName(), "Speakers");
    EXPECT_TRUE (project.kernel.isPlaying (Slot::score)) << "the music was never stopped";
    area().onStop();
}
