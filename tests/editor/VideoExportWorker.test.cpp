/*
 * Checks the export of a video copy that carries new music, both through the static run, which
 * returns its result directly, and through a worker object that reports by callbacks. The fixture
 * gives exports and scratch separate folders, so a test can list each one and see whether
 * temporary files were left behind. Its run helper counts starts, collects progress and can cancel
 * from inside a progress report. The worker test has to run the message loop for its started and
 * finished callbacks to arrive.
 */
#include "editor/VideoExportWorker.h"
#include "MediaProbe.h"
#include "TemporaryFolder.h"
#include "TestMedia.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cmath>

namespace
{
/** Three seconds of a 330 Hz tone, as a render of the score song gives it. */
SongAudioExporter::Music threeSecondsOfMusic()
{
    juce::AudioBuffer<float> samples (2, 3 * 48000);
    for (int i = 0; i < samples.getNumSamples(); ++i)
        for (int c = 0; c < 2; ++c)
            samples.setSample (c, i, 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * 330.0 * i / 48000.0));
    return SongAudioExporter::fromSamples (samples, 48000.0);
}

class VideoExportWorkerTest : public ::testing::Test
{
protected:
    VideoExportWorkerTest()
    {
        exports.createDirectory();
        scratch.createDirectory();
    }

    // Jobs use the colour clip as their source unless told otherwise, and put their temporary
    // files in scratch.
    VideoExportWorker::Job job (const juce::File& destination, const juce::File& source = TestMedia::colourClip())
    {
        return { source, destination, threeSecondsOfMusic(), scratch };
    }

    // Clears the counters of an earlier run, so several jobs can go through one fixture. The
    // cancelled flag isn't reset: once a test has set it, later runs in that test would see it
    // too.
    VideoExportWorker::Result run (const VideoExportWorker::Job& job)
    {
        starts = 0;
        reported.clear();
        return VideoExportWorker::run (
            job, cancelled, [this]
            { ++starts; },
            [this] (double fraction)
            {
                EXPECT_EQ (starts, 1) << "progress follows the start of the conversion";
                reported.push_back (fraction);
                if (cancelAtFirstProgress)
                    cancelled = true; });
    }

    /** Runs the message loop until the condition holds (or a generous bound passes). */
    static void pumpUntil (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 3000 && !condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    // Declared first so that it is destroyed last, keeping JUCE's message manager alive while the
    // other members go away.
    juce::ScopedJuceInitialiser_GUI juce;
    TemporaryFolder temp;
    juce::File exports = temp.getChildFile ("exports");
    juce::File scratch = temp.getChildFile ("scratch");
    std::atomic<bool> cancelled{ false };
    bool cancelAtFirstProgress = false;
    int starts = 0;
    std::vector<double> reported;
};
} // namespace

TEST_F (VideoExportWorkerTest, theCopyHasTheSourcePictureAndTheMusicAndReplacesAnEarlierExport)
{
    const auto destination = exports.getChildFile ("Beach - Calm.mp4");
    ASSERT_TRUE (destination.replaceWithText ("an earlier export"));

    const auto [ok, text] = run (job (destination));
    ASSERT_TRUE (ok) << text;
    EXPECT_EQ (starts, 1);
    ASSERT_FALSE (reported.empty());
    EXPECT_TRUE (std::is_sorted (reported.begin(), reported.end()));
    EXPECT_EQ (reported.back(), 1.0);

    const MediaProbe probe (destination);
    const MediaProbe source (TestMedia::colourClip());
    ASSERT_EQ (probe.streams.size(), 2u);
    EXPECT_EQ (probe.streams[0]["codec_name"], "h264");
    // Compares the packets of stream 0 in both files, which would differ if the picture had been
    // encoded again.
    EXPECT_EQ (probe.packets.at (0), source.packets.at (0)) << "the picture is copied bit for bit";
    EXPECT_EQ (probe.streams[1]["codec_name"], "aac");
    EXPECT_EQ (probe.streams[1]["channels"], "2");
    EXPECT_EQ (probe.streams[1]["sample_rate"], "48000");

    // The listing shows more than the replacement: a temporary file left next to the destination
    // would appear here.
    EXPECT_EQ (TemporaryFolder::namesIn (exports), juce::StringArray ("Beach - Calm.mp4"));
    EXPECT_TRUE (TemporaryFolder::namesIn (scratch).isEmpty()) << "the music's WAV file is removed";
}

TEST_F (VideoExportWorkerTest, everyFailureLeavesThePreviousFileAndNoTemporaryFile)
{
    const auto source = temp.getChildFile ("videos").getChildFile ("Beach.mp4");
    source.getParentDirectory().createDirectory();
    ASSERT_TRUE (TestMedia::colourClip().copyFileTo (source));
    const auto linkedVideos = temp.getChildFile ("linked");
    // Makes a second path to the same folder. linked/Beach.mp4 and videos/Beach.mp4 differ as text
    // but name one file, so comparing the path strings wouldn't reveal that the export would
    // overwrite its source.
    ASSERT_TRUE (source.getParentDirectory().createSymbolicLink (linkedVideos, true));

    const auto previous = exports.getChildFile ("Beach - Calm.mp4");
    // converts tells whether the job gets as far as the start callback. Four cases are turned down
    // before it; the source without a picture fails after the conversion has started.
    struct Case
    {
        const char* name;
        VideoExportWorker::Job job;
        const char* text;
        bool converts;
    };
    Case cases[] = {
        { "the source under another path", job (linkedVideos.getChildFile ("Beach.mp4"), source), "You can't overwrite the source video file...", false },
        { "the source is gone", job (previous, temp.getChildFile ("gone.mp4")), "Source video file doesn't exist anymore...", false },
        { "a folder as destination", job (exports, source), "Video destination is invalid...", false },
        { "no music", { source, previous, {}, scratch }, "Failed to write audio data...", false },
        { "a source without a picture", job (previous, TestMedia::audioOnly()), "No video stream in input video", true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Written anew for every case, so that damage done by one case can't be mistaken for the
        // work of the next.
        ASSERT_TRUE (previous.replaceWithText ("the user's earlier export"));

        const auto [ok, text] = run (c.job);
        EXPECT_FALSE (ok);
        EXPECT_EQ (text, c.text);
        EXPECT_EQ (starts, c.converts ? 1 : 0);

        EXPECT_EQ (previous.loadFileAsString(), "the user's earlier export");
        EXPECT_EQ (TemporaryFolder::namesIn (exports), juce::StringArray ("Beach - Calm.mp4"));
        EXPECT_TRUE (TemporaryFolder::namesIn (scratch).isEmpty());
        // The source must keep its size as well, which matters most in the first case, where the
        // destination is the source itself.
        EXPECT_EQ (source.getSize(), TestMedia::colourClip().getSize());
    }
}

TEST_F (VideoExportWorkerTest, aCancelledConversionStopsAndLeavesThePreviousFile)
{
    const auto destination = exports.getChildFile ("Beach - Calm.mp4");
    ASSERT_TRUE (destination.replaceWithText ("the user's earlier export"));
    // The flag is set from inside the first progress report, so the conversion is known to be
    // under way when it is cancelled. A single entry in reported then shows that no progress came
    // after it.
    cancelAtFirstProgress = true;

    const auto [ok, text] = run (job (destination));
    EXPECT_FALSE (ok);
    EXPECT_EQ (text, "Export cancelled");
    EXPECT_EQ (reported.size(), 1u);
    EXPECT_EQ (destination.loadFileAsString(), "the user's earlier export");
    EXPECT_EQ (TemporaryFolder::namesIn (exports), juce::StringArray ("Beach - Calm.mp4"));
    EXPECT_TRUE (TemporaryFolder::namesIn (scratch).isEmpty());
}

TEST_F (VideoExportWorkerTest, theWorkerRunsOneExportAtATimeAndReportsOnTheMessageThread)
{
    VideoExportWorker worker;
    std::vector<std::string> events;
    // Atomic because progress may be reported from the worker's thread. events is a plain vector
    // and relies on its callbacks arriving on the message thread, which the recorded strings
    // check.
    std::atomic<double> progress{ 0.0 };
    const auto callbacks = [&]
    {
        return VideoExportWorker::Callbacks{
            [&]
            { events.push_back (juce::MessageManager::getInstance()->isThisTheMessageThread() ? "started" : "started off the message thread"); },
            [&] (double fraction)
            { progress = fraction; },
            [&] (const VideoExportWorker::Result& result)
            { events.push_back (juce::MessageManager::getInstance()->isThisTheMessageThread() && result.first ? "finished" : "failed"); }
        };
    };

    ASSERT_TRUE (worker.start (job (exports.getChildFile ("one.mp4")), callbacks()));
    EXPECT_TRUE (worker.isRunning());
    // The refused job must leave no trace: the list of events and the exports folder are checked
    // for the first job alone.
    EXPECT_FALSE (worker.start (job (exports.getChildFile ("two.mp4")), callbacks())) << "one export at a time";

    // finished has to be recorded by the time isRunning turns false, because events is compared
    // right after this wait.
    pumpUntil ([&]
        { return !worker.isRunning(); });
    EXPECT_EQ (events, (std::vector<std::string>{ "started", "finished" }));
    EXPECT_EQ (progress.load(), 1.0);
    EXPECT_EQ (TemporaryFolder::namesIn (exports), juce::StringArray ("one.mp4"));

    // Cancelled at once: whatever the thread had reached, nothing is reported afterwards.
    events.clear();
    ASSERT_TRUE (worker.start (job (exports.getChildFile ("two.mp4")), callbacks()));
    worker.cancelAndJoin();
    EXPECT_FALSE (worker.isRunning());
    // Gives messages that were already queued before the cancel 50 ms to arrive; one that still
    // reached a callback would add an event.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (events.empty());
    EXPECT_TRUE (TemporaryFolder::namesIn (scratch).isEmpty());
    // The cancel races with the export, so two.mp4 may or may not exist. A name other than these
    // two would be a leftover temporary file.
    for (const auto& name : TemporaryFolder::namesIn (exports))
        EXPECT_TRUE (name == "one.mp4" || name == "two.mp4") << name << ": a complete copy or none";
}
