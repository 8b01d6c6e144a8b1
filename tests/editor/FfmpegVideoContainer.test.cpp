/*
 * Runs the FFmpeg video surface on small generated clips and checks loading, seeking, playing and
 * drawing. Time is under the tests' control: the surface reads a wall clock that they move by
 * hand, or a master clock if one is set. Decoding and load results arrive later, so a test runs
 * the message loop until the expected frame, event or result is there. Where nothing may happen,
 * it runs the loop for a fixed time and then checks that nothing came. The fixture records
 * playback events as text and load results with their URLs.
 */
#include "editor/FfmpegVideoContainer.h"
#include "GuiTestSupport.h"
#include "TemporaryFolder.h"
#include "TestMedia.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
using GuiTestSupport::runUntil;

constexpr double frameRate = 20.0; // of the colour clip

/** The colour clip shows colour i from i/2 s; its frames start every 1/20 s. */
double frameStartFor (double seconds)
{
    // At 2.26 s the product is 45.2, so frame 45 is on show, which starts at 2.25 s. The small
    // addition keeps a product that rounding left just below a whole number from falling back a
    // frame.
    return std::floor (seconds * frameRate + 1.0e-9) / frameRate;
}

juce::Colour clipColourAt (double seconds)
{
    // There are six colours, so 3.0 s would give index 6 and is held at 5, the last colour, as the
    // surface keeps the last frame at the end.
    return TestMedia::clipColours()[(size_t) juce::jlimit (0, 5, (int) (seconds * 2.0 + 1.0e-9))];
}

/** A red picture for 1 s (one keyframe, B-frames) with a tone for 4 s. */
juce::File soundOutlastingThePicture()
{
    // The picture has 20 frames, far fewer than the keyframe distance of 300, so the single
    // keyframe is the first frame.
    return TestMedia::ffmpeg ("short-picture.mp4", { "-f", "lavfi", "-i", "color=red:s=64x48:r=20:d=1", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=4", "-c:v", "libx264", "-g", "300", "-bf", "3", "-pix_fmt", "yuv420p", "-c:a", "aac", "{out}" });
}

/** A moving picture with one keyframe and a tone, 3 s, its index first, cut off halfway: the
    index still says 3 s. */
juce::File truncatedClip()
{
    // The 60 frames stay below the keyframe distance of 300, and a scene-change threshold of 0
    // prevents extra keyframes. The faststart flag puts the index at the front, where it survives
    // the cut.
    const auto whole = TestMedia::ffmpeg ("one-keyframe-index-first.mp4", { "-f", "lavfi", "-i", "testsrc=s=64x48:r=20:d=3", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=3", "-c:v", "libx264", "-g", "300", "-sc_threshold", "0", "-bf", "3", "-pix_fmt", "yuv420p", "-c:a", "aac", "-movflags", "+faststart", "{out}" });
    return TestMedia::patched ("one-keyframe-cut.mp4", whole, "first half", [] (juce::MemoryBlock& bytes)
        {
        bytes.setSize (bytes.getSize() / 2);
        return true; });
}

class FfmpegVideoContainerTest : public GuiTestSupport::GuiTest
{
protected:
    FfmpegVideoContainerTest()
    {
        // The surface has the size of the clip, so a test can name the pixels of the picture
        // directly.
        surface.setBounds (0, 0, TestMedia::clipWidth, TestMedia::clipHeight);
        // The events include the position read inside the callback, which shows what a listener
        // would see at that moment.
        surface.onPlaybackStarted = [this]
        { events.add ("started at " + juce::String (surface.getPlayPosition())); };
        surface.onPlaybackStopped = [this] (bool rewind)
        { events.add ("stopped (" + juce::String (rewind ? "true" : "false") + ") at " + juce::String (surface.getPlayPosition())); };
    }

    /** Loads and waits for the result; counts results per URL. */
    juce::Result load (const juce::URL& url)
    {
        // Waits for one result more than before, so results of earlier loads do not count as this
        // one.
        const auto before = results.size();
        surface.loadAsync (url, [this] (const juce::URL& reported, juce::Result result)
            { results.push_back ({ reported, result }); });
        EXPECT_TRUE (runUntil ([&]
            { return results.size() > before; }));
        return results.empty() ? juce::Result::fail ("no result") : results.back().second;
    }

    juce::Result load (const juce::File& file) { return load (juce::URL (file)); }

    /** Waits until the picture on show is the frame starting at the time. */
    bool shows (double frameStart)
    {
        return runUntil ([&]
            {
            // No time is available while no frame is shown, and that counts as not yet there.
            const auto shown = surface.getShownFrameTime();
            return shown.has_value() && std::abs (*shown - frameStart) < 1.0e-6; },
            10000);
    }

    /** Runs the wall clock on to the time in steps, the surface's timer ticking between them. */
    void runClockTo (double seconds)
    {
        // The surface must be playing on the wall clock, because the loop ends when its position
        // reaches the time. Steps of at most 0.1 s, with the message loop running after each, let
        // the surface follow as in real playback and not jump.
        while (surface.getPlayPosition() < seconds - 1.0e-9)
        {
            wallSeconds += std::min (0.1, seconds - surface.getPlayPosition());
            runUntil ([]
                { return false; },
                20);
        }
    }

    /** Waits until the decoder has decoded no frame for a fifth of a second. */
    bool decodingSettles()
    {
        auto last = surface.getFramesDecoded();
        int quietChecks = 0;
        return runUntil ([&]
            {
            const auto now = surface.getFramesDecoded();
            // One newly decoded frame sets the count back to zero, so 20 checks in a row must find
            // the same number.
            quietChecks = now == last ? quietChecks + 1 : 0;
            last = now;
            return quietChecks >= 20; },
            10000);
    }

    juce::Colour pixel (int x, int y) { return GuiTestSupport::snapshot (surface).getPixelAt (x, y); }
    juce::Colour centre() { return pixel (surface.getWidth() / 2, surface.getHeight() / 2); }

    // Starts far from zero, so a position taken from the clock itself, and not from the time
    // passed since play(), would be noticed. Declared before the surface, whose clock reads it.
    double wallSeconds = 1000.0;
    FfmpegVideoContainer surface{ [this]
        { return wallSeconds; } };
    juce::StringArray events;
    std::vector<std::pair<juce::URL, juce::Result>> results;
};
} // namespace

TEST_F (FfmpegVideoContainerTest, BeforeAnyLoadItIsEmptyAndIgnoresTransport)
{
    EXPECT_FALSE (surface.isPlaying());
    EXPECT_TRUE (surface.isInit());
    EXPECT_EQ (surface.getPlayPosition(), 0.0);
    EXPECT_EQ (surface.getVideoDuration(), 0.0);
    EXPECT_TRUE (surface.getCurrentVideoURL().isEmpty());

    // Without a video, neither call may change the state or raise an event.
    surface.play();
    surface.setPlayPosition (2.0);
    EXPECT_FALSE (surface.isPlaying());
    EXPECT_EQ (surface.getPlayPosition(), 0.0);

    // An empty URL or an empty callback does nothing and reports nothing.
    surface.loadAsync (juce::URL(), [this] (const juce::URL& url, juce::Result result)
        { results.push_back ({ url, result }); });
    surface.loadAsync (juce::URL (TestMedia::colourClip()), nullptr);
    // A condition that is never true just runs the message loop for the given time, long enough
    // for an unwanted result to arrive.
    runUntil ([]
        { return false; },
        300);
    EXPECT_TRUE (results.empty());
    EXPECT_TRUE (surface.getCurrentVideoURL().isEmpty());
    EXPECT_TRUE (events.isEmpty());
}

TEST_F (FfmpegVideoContainerTest, ReportsTheUrlAtOnceAndExactlyOneResultLater)
{
    const juce::URL url (TestMedia::colourClip());
    surface.loadAsync (url, [this] (const juce::URL& reported, juce::Result result)
        { results.push_back ({ reported, result }); });

    // Checked before the message loop runs, so the URL must have been set inside loadAsync()
    // itself.
    EXPECT_EQ (surface.getCurrentVideoURL(), url);
    EXPECT_TRUE (results.empty()) << "the result comes later, from the message loop";
    ASSERT_TRUE (runUntil ([this]
        { return ! results.empty(); }));
    // Runs on after the first result, so that a second one would be counted.
    runUntil ([]
        { return false; },
        300);

    ASSERT_EQ (results.size(), 1u);
    EXPECT_EQ (results[0].first, url);
    EXPECT_TRUE (results[0].second.wasOk());
    EXPECT_NEAR (surface.getVideoDuration(), TestMedia::clipSeconds, 0.01);
    EXPECT_EQ (surface.getPlayPosition(), 0.0);
    // The tolerance of 24 allows for the small colour shifts of video compression.
    EXPECT_TRUE (GuiTestSupport::pixelIs (GuiTestSupport::snapshot (surface), 32, 24, TestMedia::clipColours()[0], 24));
}

TEST_F (FfmpegVideoContainerTest, OnlyTheNewestLoadReports)
{
    int firstResults = 0;
    // The message loop does not run between the two loads, so the first cannot have reported when
    // the second replaces it.
    surface.loadAsync (juce::URL (TestMedia::colourClip()), [&] (const juce::URL&, juce::Result)
        { ++firstResults; });
    ASSERT_TRUE (load (TestMedia::noAudio()).wasOk());
    runUntil ([]
        { return false; },
        300);

    EXPECT_EQ (firstResults, 0);
    EXPECT_EQ (results.size(), 1u);
    EXPECT_EQ (surface.getCurrentVideoURL(), juce::URL (TestMedia::noAudio()));
    EXPECT_NEAR (surface.getVideoDuration(), 1.0, 0.01);
}

TEST_F (FfmpegVideoContainerTest, AFailedLoadSaysWhyKeepsTheUrlAndPlaysNothing)
{
    TemporaryFolder temp;
    // Opening a FIFO for reading normally blocks until someone writes to it, so the surface has to
    // notice the kind of file without waiting on it.
    const auto fifo = temp.getChildFile ("fifo.mp4");
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // The Matroska clip carries the name .mp4, which shows that the content decides and not the
    // extension. The folder and the FIFO both count as not being regular files.
    const std::pair<juce::URL, juce::String> cases[] = {
        { juce::URL (TestMedia::unknownCodec()), "Unsupported stream" },
        { juce::URL (TestMedia::audioOnly()), "No video stream" },
        { juce::URL (TestMedia::notMedia()), "Cannot open file: Invalid data found when processing input" },
        { juce::URL (TestMedia::ffmpeg ("matroska.mp4", { "-f", "lavfi", "-i", "color=blue:s=64x48:r=20:d=1", "-c:v", "libx264", "-f", "matroska", "{out}" })), "Cannot open file: Not a supported video file" },
        { juce::URL (temp.getChildFile ("missing.mp4")), "Cannot open file: No such file or directory" },
        { juce::URL (fifo), "Cannot open file: Not a regular file" },
        { juce::URL (temp.getFolder()), "Cannot open file: Not a regular file" },
        { juce::URL ("https://example.com/video.mp4"), "Only local video files are supported" },
    };

    for (const auto& [url, text] : cases)
    {
        SCOPED_TRACE (url.toString (false));
        // A good clip is loaded before each failure, so the duration of 0 below proves that the
        // failed load dropped the old video.
        ASSERT_TRUE (load (TestMedia::colourClip()).wasOk());

        const auto result = load (url);
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), text);
        EXPECT_EQ (surface.getCurrentVideoURL(), url);
        EXPECT_EQ (surface.getVideoDuration(), 0.0);

        surface.play();
        EXPECT_FALSE (surface.isPlaying());
    }
    // Neither the failed loads nor the attempts to play may have raised a start or stop event.
    EXPECT_TRUE (events.isEmpty());
}

TEST_F (FfmpegVideoContainerTest, SeeksToTheExactFrameNotTheKeyframeBeforeIt)
{
    // One keyframe at 0 and B-frames: every seek decodes forward to its frame.
    ASSERT_TRUE (load (TestMedia::colourClip()).wasOk());

    // The times jump back and forth and lie on both sides of a colour change, such as 0.49 and
    // 0.5. A surface that stopped at the keyframe would show the first colour throughout.
    for (const auto seconds : { 2.26, 0.49, 0.5, 1.499, 1.5, 2.99, 0.05, 3.0, 1.0 })
    {
        SCOPED_TRACE (seconds);
        surface.setPlayPosition (seconds);
        EXPECT_EQ (surface.getPlayPosition(), seconds);
        // The position stays exactly as asked, but the picture is the frame that covers it. The
        // last of the 60 frames starts at 2.95 s, so 3.0 s shows that one.
        ASSERT_TRUE (shows (frameStartFor (std::min (seconds, 2.95))));
        EXPECT_TRUE (GuiTestSupport::pixelIs (GuiTestSupport::snapshot (surface), 32, 24, clipColourAt (seconds), 24));
    }
}

TEST_F (FfmpegVideoContainerTest, FollowsTheMasterClockWhilePlayingAndTheWallClockWithout)
{
    // While this is empty the surface has no music to follow and uses the wall clock. The lambda
    // refers to this variable, so the test can change it during playback.
    std::optional<double> music;
    surface.setMasterClock ([&music]
        { return music; });
    ASSERT_TRUE (load (TestMedia::colourClip()).wasOk());

    surface.play();
    wallSeconds += 0.75; // no music yet: the wall clock runs from 0
    EXPECT_DOUBLE_EQ (surface.getPlayPosition(), 0.75);
    ASSERT_TRUE (shows (0.75));
    EXPECT_TRUE (GuiTestSupport::pixelIs (GuiTestSupport::snapshot (surface), 32, 24, clipColourAt (0.75), 24));

    // The wall clock stands still here, so the position can come from the music alone. The step
    // from 2.65 to 1.05 also makes the picture go backwards.
    for (const auto position : { 1.3, 2.65, 1.05 })
    {
        SCOPED_TRACE (position);
        music = position;
        EXPECT_DOUBLE_EQ (surface.getPlayPosition(), position);
        ASSERT_TRUE (shows (frameStartFor (position)));
        EXPECT_TRUE (GuiTestSupport::pixelIs (GuiTestSupport::snapshot (surface), 32, 24, clipColourAt (position), 24));
    }

    music.reset(); // the music ended: the picture runs on from where it was
    // The last music position was 1.05, so half a second of wall clock leads to 1.55.
    wallSeconds += 0.5;
    EXPECT_NEAR (surface.getPlayPosition(), 1.55, 1.0e-9);

    surface.stop();
    // After stop() the wall clock may run on without moving the position.
    wallSeconds += 5.0;
    EXPECT_NEAR (surface.getPlayPosition(), 1.55, 1.0e-9);
    EXPECT_EQ (events, juce::StringArray ({ "started at 0", "stopped (false) at 1.55" }));
}

TEST_F (FfmpegVideoContainerTest, StopsAtTheEndWithThePositionAtTheEndThenGoesBackToTheStart)
{
    ASSERT_TRUE (load (TestMedia::colourClip()).wasOk());
    surface.setPlayPosition (2.5);
    surface.play();
    // 2.5 + 1.0 would be 3.5 s, past the end of the 3-second clip, so the event reports the
    // position as 3. The rewind to 0 follows after that event.
    wallSeconds += 1.0;

    ASSERT_TRUE (runUntil ([this]
        { return events.size() == 2; }));
    EXPECT_EQ (events, juce::StringArray ({ "started at 2.5", "stopped (false) at 3" }));
    EXPECT_FALSE (surface.isPlaying());
    EXPECT_EQ (surface.getPlayPosition(), 0.0);
    ASSERT_TRUE (shows (0.0));
    EXPECT_TRUE (GuiTestSupport::pixelIs (GuiTestSupport::snapshot (surface), 32, 24, clipColourAt (0.0), 24));
}

// With a single keyframe, a surface that kept searching for a newer picture would decode from the
// start again and again. The count of decoded frames must therefore stand still while playback
// goes on.
TEST_F (FfmpegVideoContainerTest, PlayingWhereNoNewPictureComesDecodesNothing)
{
    struct Case
    {
        const char* name;
        juce::File clip;
        double from, to; // the stretch played, where the picture on show stays
    };
    // The first picture ends at 1 s while the tone runs to 4 s. The second clip lost its later
    // data although its index still promises 3 s.
    const Case cases[] = {
        { "sound outlasting the picture", soundOutlastingThePicture(), 2.0, 3.5 },
        { "truncated file", truncatedClip(), 2.6, 2.95 },
        { "long still frame", TestMedia::longStillFrame(), 1.5, 2.9 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (load (c.clip).wasOk());
        surface.play();
        runClockTo (c.from);
        // Frames may still be decoded on the way to the starting point, so the count is taken
        // after that has ended.
        EXPECT_TRUE (decodingSettles());

        const auto decoded = surface.getFramesDecoded();
        const auto shown = surface.getShownFrameTime();
        runClockTo (c.to);
        EXPECT_EQ (surface.getFramesDecoded(), decoded);
        EXPECT_EQ (surface.getShownFrameTime(), shown);
        EXPECT_TRUE (surface.isPlaying());
        // Stopped here so that the next case starts from a surface at rest.
        surface.stop();
    }
}

TEST_F (FfmpegVideoContainerTest, NotifiesOnlyWhenThePlayingStateChanges)
{
    ASSERT_TRUE (load (TestMedia::colourClip()).wasOk());
    // Nothing is playing yet, so this stop must stay silent, as must the repeated play() and
    // stop() below.
    surface.stop();
    surface.play();
    surface.play();
    wallSeconds += 0.25;
    surface.stop();
    surface.stop();
    surface.play();
    // Closing during playback counts as a stop and reports 0.25, the position before it is reset.
    // The second close finds nothing to stop.
    surface.closeVideo();
    surface.closeVideo();

    EXPECT_EQ (events, juce::StringArray ({ "started at 0", "stopped (false) at 0.25", "started at 0.25", "stopped (false) at 0.25" }));
    EXPECT_TRUE (surface.getCurrentVideoURL().isEmpty());
    EXPECT_EQ (surface.getVideoDuration(), 0.0);
    EXPECT_EQ (surface.getPlayPosition(), 0.0);
    EXPECT_FALSE (surface.getShownFrameTime().has_value());
}

TEST_F (FfmpegVideoContainerTest, ShowsATurnedVideoUpright)
{
    // The clip is stored with a red block in its top-left corner on blue.
    struct Case
    {
        int degrees;
        int width, height;
        juce::Point<int> red, blue;
    };
    // The stored clip is 64 by 48. Turned by 90 degrees clockwise it is 48 by 64 and its top-left
    // block lands at the top right, near (44, 4); 180 degrees puts it at the bottom right and 270
    // at the bottom left.
    const Case cases[] = {
        { 90, 48, 64, { 44, 4 }, { 4, 4 } },
        { 180, 64, 48, { 60, 44 }, { 4, 4 } },
        { 270, 48, 64, { 4, 60 }, { 44, 60 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.degrees);
        // The surface takes the turned size, so the picture fills it and the points need no offset
        // for black bars.
        surface.setBounds (0, 0, c.width, c.height);
        ASSERT_TRUE (load (TestMedia::rotatedClip (c.degrees)).wasOk());
        const auto image = GuiTestSupport::snapshot (surface, "turned-" + juce::String (c.degrees));
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, c.red.x, c.red.y, juce::Colours::red, 40));
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, c.blue.x, c.blue.y, juce::Colours::blue, 40));
    }
}

TEST_F (FfmpegVideoContainerTest, FitsThePictureToTheSurfaceWithBlackAround)
{
    const auto clip = TestMedia::ffmpeg ("testsrc2.mp4", { "-f", "lavfi", "-i", "testsrc2=size=320x180:rate=25:duration=2", "-c:v", "libx264", "-pix_fmt", "yuv420p", "{out}" });
    surface.setBounds (0, 0, 480, 360);
    ASSERT_TRUE (load (clip).wasOk());
    surface.setPlayPosition (1.0);
    ASSERT_TRUE (shows (1.0));

    // 16:9 in 4:3: the full width, 270 high, centred.
    const auto image = GuiTestSupport::snapshot (surface, "letterboxed-16-9");
    // 480 * 9 / 16 = 270 rows, which leaves (360 - 270) / 2 = 45 above and below. Rows 2 and 42
    // lie in the upper bar, 318 and 357 in the lower one, and the area from 46 to 313 lies within
    // the picture.
    for (const auto y : { 2, 42, 318, 357 })
        EXPECT_TRUE (GuiTestSupport::pixelIs (image, 240, y, juce::Colours::black, 0)) << y;
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 0, 46, 480, 268 }), 200);

    surface.setBounds (0, 0, 960, 720); // prepared again at the new size, still fitted
    // At 960 by 720 the picture is 540 high and starts at row 90, so the strip at row 92 is just
    // inside it. The check is repeated because the picture at the new size may come later.
    ASSERT_TRUE (runUntil ([this]
        { return GuiTestSupport::brightestChannelIn (GuiTestSupport::snapshot (surface), { 0, 92, 960, 4 }) > 100; }));
}

TEST_F (FfmpegVideoContainerTest, AClosedOrDestroyedSurfaceNeverReportsItsLoad)
{
    surface.loadAsync (juce::URL (TestMedia::colourClip()), [this] (const juce::URL& url, juce::Result result)
        { results.push_back ({ url, result }); });
    // Closed before the message loop could deliver anything, so the pending result has to be
    // dropped.
    surface.closeVideo();

    {
        FfmpegVideoContainer gone;
        gone.loadAsync (juce::URL (TestMedia::colourClip()), [this] (const juce::URL& url, juce::Result result)
            { results.push_back ({ url, result }); });
    } // its decode worker is stopped and joined here

    // Gives both abandoned loads time to report. Their callbacks write to the fixture's results,
    // which still exist, so a late call would be counted.
    runUntil ([]
        { return false; },
        500);
    EXPECT_TRUE (results.empty());
    EXPECT_TRUE (surface.getCurrentVideoURL().isEmpty());
}
