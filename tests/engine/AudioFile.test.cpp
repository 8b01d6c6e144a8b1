/*
 * Tests how an AudioFile reads its analytics from the JSON file that lies beside the sample under
 * the same name. The helpers write such a file into a temporary folder and return a sample whose
 * path points there; the audio file itself is not created, as loadAnalytics() needs just the path.
 * Broken text must leave the default values in place and print one error line. Once a read has
 * succeeded, later calls keep its values.
 */
#include "TemporaryFolder.h"
#include "engine/AudioFile.h"

#include <gtest/gtest.h>

namespace
{
// Builds a JSON array of counting numbers, so a value shows its own position: mfccFrame (3) gives
// "[0,1,2]".
std::string mfccFrame (int items)
{
    std::string frame = "[";
    for (int i = 0; i < items; ++i)
        frame += (i > 0 ? "," : "") + std::to_string (i);
    return frame + "]";
}

struct Analytics
{
    // Whether hasAnalytics is expected to be set. It also decides whether an error line must
    // appear.
    bool read;
    size_t pitchPoints, mfccFrames;
    std::vector<double> onsets;
    int onsetCount;
    double rmsDb, peakDb, lufs;
};

std::unique_ptr<AudioFile> sampleWithAnalytics (const TemporaryFolder& folder, const std::string& text)
{
    auto sample = std::make_unique<AudioFile> ("loop.wav");
    sample->path = folder.getChildFile ("loop.wav").getFullPathName().toStdString();
    // The JSON has to lie next to the sample with only the extension changed, as this is where
    // loadAnalytics() looks.
    folder.getChildFile ("loop.json").replaceWithText (text);
    return sample;
}
} // namespace

TEST (AudioFile, newSampleHasNoDataYet)
{
    const AudioFile sample ("kick.wav");
    EXPECT_EQ (sample.name, "kick.wav");
    // -1 marks an id that hasn't been given yet, for the sample as for its package.
    EXPECT_EQ (sample.id, -1);
    EXPECT_EQ (sample.packageId, -1);
    EXPECT_EQ (sample.type, SampleType {});
    EXPECT_EQ (sample.lengthInSamples, 0u);
    EXPECT_EQ (sample.riserPoint, ScoreTime());
    EXPECT_FALSE (sample.isDecoded || sample.hasAnalytics || sample.isTheme);
    EXPECT_EQ (sample.buffer.numChannels, 0u);
    EXPECT_EQ (sample.buffer.channels, nullptr);
    EXPECT_EQ (sample.lufs, 0.0);
}

TEST (AudioFile, readsAnalyticsFilesGoodAndBad)
{
    struct Case
    {
        std::string text;
        Analytics expected;
    };

    // Two of the four pitch entries count: a third number is ignored, but "[0.5]" is too short and
    // "x" is no array. Of the frames, those with 14 and 15 numbers count and the one with 13 is
    // dropped. The onset count of 7 is taken as written, although just two times are listed.
    const auto full = R"({"lufs":-14.5,"rms_db":-18.5,"peak_db":-1,"n_onsets":7,"onset_times":[0.1,0.7],
                          "pitch_curve":[[0.0,220.0,9],[0.5],"x",[1.0,440.0]],"mfcc_curve":[)"
                      + mfccFrame (14) + "," + mfccFrame (13) + "," + mfccFrame (15) + "]}";

    // Onset times skip entries that aren't numbers, and an onset count that isn't an integer gives
    // way to the number of times read. A wrong type inside a pitch pair or a long enough frame,
    // however, rejects the whole file, so even a good "lufs" stays 0. Valid JSON that is no object
    // counts as read, with nothing in it. The loudness limit follows from 10^(lufs / 10): 3000
    // gives 1e300, which fits a double, while 3083 gives about 2e308, which doesn't. The last text
    // nests 100000 arrays and must fail as an ordinary error.
    const Case cases[] = {
        { full, { true, 2, 2, { 0.1, 0.7 }, 7, -18.5, -1.0, -14.5 } },
        { R"({"onset_times":[0.1,null,0.7,"x"]})", { true, 0, 0, { 0.1, 0.7 }, 2, 0, 0, 0 } },
        { R"({"onset_times":[0.1,0.7],"n_onsets":5.0})", { true, 0, 0, { 0.1, 0.7 }, 2, 0, 0, 0 } },
        { R"({"onset_times":"0.1","n_onsets":"3","pitch_curve":{},"lufs":null})", { true, 0, 0, {}, 0, 0, 0, 0 } },
        { "[]", { true, 0, 0, {}, 0, 0, 0, 0 } },
        { "-3", { true, 0, 0, {}, 0, 0, 0, 0 } },
        { "", { false, 0, 0, {}, 0, 0, 0, 0 } },
        { "{\"lufs\": -1,", { false, 0, 0, {}, 0, 0, 0, 0 } },
        { "{/* c */ \"lufs\": -1}", { false, 0, 0, {}, 0, 0, 0, 0 } },
        { R"({"lufs":"x"})", { false, 0, 0, {}, 0, 0, 0, 0 } },
        // A loudness whose power overflows would make every sum with it infinite.
        { R"({"lufs":1e308,"rms_db":-3})", { false, 0, 0, {}, 0, 0, 0, 0 } },
        { R"({"lufs":1e400})", { false, 0, 0, {}, 0, 0, 0, 0 } },
        { R"({"lufs":3083})", { false, 0, 0, {}, 0, 0, 0, 0 } },
        { R"({"lufs":3000})", { true, 0, 0, {}, 0, 0, 0, 3000 } },
        { R"({"lufs":-1e308})", { true, 0, 0, {}, 0, 0, 0, -1e308 } },
        { R"({"lufs":-3,"pitch_curve":[[null,1]]})", { false, 0, 0, {}, 0, 0, 0, 0 } },
        { R"({"lufs":-3,"mfcc_curve":[)" + mfccFrame (13) + R"(,[0,1,2,3,4,5,6,7,8,9,10,11,12,"x"]]})", { false, 0, 0, {}, 0, 0, 0, 0 } },
        { R"({"lufs":-3,"notes":)" + std::string (100000, '[') + std::string (100000, ']') + "}", { false, 0, 0, {}, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        // Cut to 100 characters, because the deeply nested text is over 200000 long.
        SCOPED_TRACE (c.text.substr (0, 100));
        // A new folder for each case, so no JSON file is left over from the one before.
        TemporaryFolder folder;
        auto sample = sampleWithAnalytics (folder, c.text);

        // Has to be paired with GetCapturedStderr() before the next capture begins.
        testing::internal::CaptureStderr();
        sample->loadAnalytics();
        const auto errors = testing::internal::GetCapturedStderr();

        EXPECT_EQ (sample->hasAnalytics, c.expected.read);
        EXPECT_EQ (sample->pitchCurve.size(), c.expected.pitchPoints);
        EXPECT_EQ (sample->mfccCurve.size(), c.expected.mfccFrames);
        EXPECT_EQ (sample->onsetTimes, c.expected.onsets);
        EXPECT_EQ (sample->onsetCount, c.expected.onsetCount);
        EXPECT_EQ (sample->rmsDb, c.expected.rmsDb);
        EXPECT_EQ (sample->peakDb, c.expected.peakDb);
        EXPECT_EQ (sample->lufs, c.expected.lufs);

        const auto errorLine = "AudioFile::loadAnalytics parse error for "
                               + folder.getChildFile ("loop.json").getFullPathName().toStdString() + ": ";
        // rfind (errorLine, 0) == 0 asks whether the output starts with that text. It must do so
        // exactly when the read fails.
        EXPECT_EQ (errors.rfind (errorLine, 0) == 0, ! c.expected.read) << errors;
        // A failure prints a single line, so the parser's message may not bring line breaks of its
        // own.
        EXPECT_EQ (std::count (errors.begin(), errors.end(), '\n'), c.expected.read ? 0 : 1);
    }
}

TEST (AudioFile, analyticsCurvesKeepTheirValues)
{
    TemporaryFolder folder;
    auto sample = sampleWithAnalytics (folder, R"({"pitch_curve":[[0.25,220.5]],"mfcc_curve":[)" + mfccFrame (15) + "]}");
    sample->loadAnalytics();

    ASSERT_EQ (sample->pitchCurve.size(), 1u);
    EXPECT_EQ (sample->pitchCurve[0].time, 0.25);
    EXPECT_EQ (sample->pitchCurve[0].pitch, 220.5);
    ASSERT_EQ (sample->mfccCurve.size(), 1u);
    // The first number of a frame is its time and the next 13 are the coefficients, so 0 is the
    // time and 1 to 13 follow. The fifteenth number, 14, is ignored.
    EXPECT_EQ (sample->mfccCurve[0].time, 0.0);
    EXPECT_EQ (sample->mfccCurve[0].coefficients.front(), 1.0);
    EXPECT_EQ (sample->mfccCurve[0].coefficients.back(), 13.0);
}

TEST (AudioFile, analyticsAreReadOnceAndRetriedWhileMissingOrBroken)
{
    TemporaryFolder folder;
    AudioFile sample ("loop.flac");
    sample.loadAnalytics(); // empty path: nothing to read
    EXPECT_FALSE (sample.hasAnalytics);

    sample.path = folder.getChildFile ("loop.flac").getFullPathName().toStdString();
    sample.loadAnalytics();
    EXPECT_FALSE (sample.hasAnalytics);

    // A directory with the right name must not be taken for an analytics file.
    folder.getChildFile ("loop.json").createDirectory();
    sample.loadAnalytics();
    EXPECT_FALSE (sample.hasAnalytics);
    folder.getChildFile ("loop.json").deleteRecursively();

    folder.getChildFile ("loop.json").replaceWithText ("");
    // Captured just to keep the expected error for the empty file out of the test's output.
    testing::internal::CaptureStderr();
    sample.loadAnalytics();
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE (sample.hasAnalytics);

    folder.getChildFile ("loop.json").replaceWithText (R"({"lufs": -9.25})");
    // The same sample object is used throughout, so this shows that the earlier failures didn't
    // stop it from trying again.
    sample.loadAnalytics();
    EXPECT_TRUE (sample.hasAnalytics);
    EXPECT_EQ (sample.lufs, -9.25);

    folder.getChildFile ("loop.json").replaceWithText (R"({"lufs": -30})");
    sample.loadAnalytics();
    // The file now says -30, but the sample already has its analytics and doesn't read it again.
    EXPECT_EQ (sample.lufs, -9.25);
}

TEST (AudioFile, aNameWithoutExtensionGetsTheAnalyticsExtension)
{
    TemporaryFolder folder;
    AudioFile sample ("riser");
    // With no extension to replace, ".json" is simply added: "riser" leads to "riser.json".
    sample.path = folder.getChildFile ("riser").getFullPathName().toStdString();
    folder.getChildFile ("riser.json").replaceWithText (R"({"lufs": -4})");
    sample.loadAnalytics();
    EXPECT_EQ (sample.lufs, -4.0);
}
