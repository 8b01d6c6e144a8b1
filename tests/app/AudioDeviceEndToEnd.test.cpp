// The sound device with the real program: its only output, a PulseAudio sink, taken away while
// the music plays and plugged back.

#include "EndToEndTest.h"

#include "FfmpegTool.h"
#include "PrivateSoundServer.h"
#include "app/MainComponent.h"

#include <gtest/gtest.h>

#include <cstring>

using Page = ShownPage::Page;
using namespace std::chrono_literals;

namespace
{
// Compares row by row, because rows may be padded in memory. The second image is read with the
// width, height and pixel size of the first, so both must have the same size and format, as two
// grabs of one screen do.
bool samePixels (const juce::Image& first, const juce::Image& second)
{
    const juce::Image::BitmapData a (first, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (second, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.height; ++y)
        if (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), static_cast<size_t> (a.width * a.pixelStride)) != 0)
            return false;

    return true;
}

class AudioDeviceEndToEnd : public EndToEndTest
{
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        juce::String whyNot;
        sound = PrivateSoundServer::start (folder.getChildFile ("pulseaudio.txt"), whyNot);

        // The skip returns from SetUp, so neither the video is made nor the test body run.
        // TearDown still runs, with an empty sound pointer.
        if (sound == nullptr)
            GTEST_SKIP() << "No PulseAudio server of the test's own could start here, so the sound device cannot be taken away: " << whyNot;

        video = folder.getChildFile ("minute.mp4");
        // A minute of moving test pattern, 64 by 48 pixels at 10 frames a second, with a 330 Hz
        // tone: long enough to go on playing through the steps of the test.
        const auto made = FfmpegTool::ffmpeg ({ "-f", "lavfi", "-i", "testsrc=s=64x48:r=10:d=60", "-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=60", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", video.getFullPathName() });
        ASSERT_TRUE (made.ok) << made.output;
        serve (false);
    }

    void TearDown() override
    {
        // The server goes first, while what the base class set up is still there.
        sound.reset();
        EndToEndTest::TearDown();
    }

    /** Whether the screen changes within a few seconds: while the music plays, the picture and
        the play head move with it. */
    bool screenMoves()
    {
        // One grab is the reference and later ones are compared with it until one differs. Any
        // changed pixel counts, so nothing else may be moving on the screen when this is asked.
        const auto before = display->getSession().grabScreen();
        return ProgramUser::waitFor ([&]
            { return !samePixels (before, display->getSession().grabScreen()); },
            5s);
    }

    bool waitForStreams (int count)
    {
        // The count must match exactly: a second stream open beside the program's own keeps the
        // wait going.
        return ProgramUser::waitFor ([&]
            { return sound->countStreams() == count; },
            30s);
    }

    juce::StringArray soundDeviceEvents() const
    {
        // Each log line is cut after its first double space, which leaves the message without what
        // stands before it. A line without a double space becomes an empty event. The end of the
        // text is trimmed first, so that the final line break does not count as one more event.
        const auto log = run->getDataRoot().getChildFile ("Logs").getChildFile (MainComponent::soundDeviceLogName);
        juce::StringArray events;

        for (const auto& line : juce::StringArray::fromLines (log.loadFileAsString().trimEnd()))
            events.add (line.fromFirstOccurrenceOf ("  ", false, false));

        return events;
    }

    std::unique_ptr<PrivateSoundServer> sound;
    juce::File video;
};
} // namespace

TEST_F (AudioDeviceEndToEnd, TheOutputTakenAwayWhilePlayingIsPlayedThroughAgainOnceItIsBack)
{
    prepareRun().placeAssets (*universe);
    // The variable must be set before the launch, since a process gets its environment when it
    // starts.
    run->setVariable ("PULSE_SERVER", sound->getAddress());
    launch();
    logIn();
    ASSERT_TRUE (user->waitForPage (Page::editing)) << ShownPage::describe (readPage()) << "; " << outputTail();
    ASSERT_TRUE (user->importVideo (video.getFullPathName().toStdString())) << outputTail();
    ASSERT_TRUE (user->waitForComposedMusic()) << outputTail();
    ASSERT_TRUE (waitForStreams (1)) << "the program plays through the sound server";

    ASSERT_TRUE (display->key ("space"));
    ASSERT_TRUE (screenMoves()) << "the music plays";

    ASSERT_TRUE (sound->unloadOutput());
    // The stream has to be gone before the screen is looked at, or the movement could still come
    // from playing through the old output.
    ASSERT_TRUE (waitForStreams (0));
    EXPECT_TRUE (screenMoves()) << "the play head and the picture move on without an output";
    keepScreenshot ("playing_without_an_output");

    // The program looks for the output on a thread, opening it and closing it again: its own
    // stream is the one left once it says it plays through the output.
    ASSERT_TRUE (sound->loadOutput());
    EXPECT_TRUE (ProgramUser::waitFor ([this]
        { return soundDeviceEvents().size() >= 4; },
        30s));
    EXPECT_TRUE (waitForStreams (1)) << "the output plugged back is played through again";
    EXPECT_TRUE (screenMoves());

    const auto events = soundDeviceEvents();
    // The wait above also ends with more than four events. This stops the test on a surplus, and
    // on too few before they are indexed below.
    ASSERT_EQ (events.size(), 4) << events.joinIntoString ("\n");
    EXPECT_TRUE (events[0].startsWith ("Playing through \"")) << events[0];
    // The expected text is built from the first event, whatever the output is called: Playing
    // through "X" becomes The sound device "X" stopped: Input/output error.
    EXPECT_EQ (events[1], events[0].replace ("Playing through", "The sound device") + " stopped: Input/output error");
    EXPECT_EQ (events[2], "Playing silently until a sound device opens");
    EXPECT_EQ (events[3], events[0]);

    // Importing the video made edits: quitting asks about them.
    ASSERT_TRUE (user->closeMainWindow());
    ASSERT_TRUE (waitForDialog (420, 254)) << outputTail();
    // The button is found by its offset from the dialog card's top left corner, 209 to the right
    // and 178 down, so a change to the dialog's layout has to be followed here.
    const auto discardButton = dialogCard (420, 254).getPosition() + juce::Point<int> (96 + 113, 104 + 54 + 20);
    ASSERT_TRUE (display->click (discardButton.x, discardButton.y));
    expectCleanExit();
}
