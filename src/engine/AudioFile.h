#pragma once

#include "engine/BufferArray.h"
#include "engine/MFCCPoint.h"
#include "engine/PitchPoint.h"
#include "engine/ScoreTime.h"
#include "tables/SampleTaxonomy.h"

#include <string>
#include <vector>

/**
    One sample of a Sound Universe or an FX pack: its catalogue data, its file on disk, its
    decoded audio once rendered, and the loudness analytics of the JSON file beside it.

    Samples of the catalogue belong to the asset library, a package's sound-logo and pre-listen
    samples to their Package; everything else borrows them. Used on the message thread once the
    asset library has handed them over; never copied.
*/
class AudioFile
{
public:
    explicit AudioFile (std::string name = {});
    AudioFile (AudioFile&&) = default;
    AudioFile& operator= (AudioFile&&) = default;

    /**
        Reads the analytics file (path with its extension replaced by "json") once it exists.

        Does nothing once read, for an empty path, or while the file is missing. A file that is
        not JSON, or holds a non-number where a number is read, leaves the sample without
        analytics and writes one line to standard error; it is read again at the next call.
    */
    void loadAnalytics();

    /** True for a loop sample; false for any other sample and for none. */
    static bool isLoop (const AudioFile* file) noexcept;

    /** True for a loop sample of that subtype. */
    static bool isLoopOf (const AudioFile* file, LoopSubType subType) noexcept;

    //==============================================================================
    int id = -1;
    std::string sampleUrl;
    /** File name: in its pack's folder, or in the assets folder when packageId is not positive. */
    std::string name;
    /** Full path of the local file; empty until fetched. */
    std::string path;
    std::string analyticsUrl;
    std::string contentHash;
    SampleType type {};
    EventSubType eventSubType {};
    LoopSubType loopSubType {};
    bool isTheme = false;
    std::vector<std::string> instruments;
    size_t lengthInSamples = 0;
    double sampleRate = 0.0;
    /** dB added when rendered. */
    float gain = 0.0f;
    int packageId = -1;
    /** Beats per minute of the owning pack; 0 until linked. */
    double tempo = 0.0;
    std::vector<std::string> parts;
    ScoreTime loopIn;
    ScoreTime loopOut;
    ScoreTime riserPoint;
    /** Sample frames. */
    std::vector<size_t> transients;
    BufferArray<float> buffer;
    bool isDecoded = false;

    //==============================================================================
    std::vector<PitchPoint> pitchCurve;
    std::vector<MFCCPoint> mfccCurve;
    int onsetCount = 0;
    std::vector<double> onsetTimes;
    double rmsDb = 0.0;
    double peakDb = 0.0;
    double lufs = 0.0;
    bool hasAnalytics = false;

    /** Estimated file size in bytes, for the download estimate. */
    int64_t weight = 0;

private:
    AudioFile (const AudioFile&) = delete;
    AudioFile& operator= (const AudioFile&) = delete;
};
