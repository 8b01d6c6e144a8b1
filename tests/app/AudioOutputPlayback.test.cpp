#include "app/AudioOutput.h"

#include "EditedPageTest.h"

#include "editor/NullAudioIODeviceType.h"

namespace
{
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
