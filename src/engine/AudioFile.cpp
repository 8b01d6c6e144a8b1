/*
 * Fills a sample's loudness and curve data from the JSON file beside its audio, and answers
 * whether a sample is a loop. loadAnalytics reads the text, readAnalytics parses it into a
 * separate Analytics, and only a complete result is moved into the sample. A JSON error on the way
 * is caught and logged, and the sample's data stays as it was.
 */
#include "engine/AudioFile.h"

#include "engine/LoudnessMath.h"
#include "tables/JsonNesting.h"
#include "tables/JsonValue.h"

#include <juce_core/juce_core.h>

#include <iostream>

namespace
{
struct Analytics
{
    std::vector<PitchPoint> pitchCurve;
    std::vector<MFCCPoint> mfccCurve;
    std::vector<double> onsetTimes;
    int onsetCount = 0;
    double rmsDb = 0.0, peakDb = 0.0, lufs = 0.0;
};

// Null stands for a missing key as well as for a value that is not an array. The pointer refers
// into the object and lasts only as long as it does.
const nlohmann::json* arrayMember (const nlohmann::json& object, const char* key)
{
    const auto member = object.find (key);
    return member != object.end() && member->is_array() ? &*member : nullptr;
}

// Entries of the wrong shape are skipped, but a non-number in a curve row that is long enough
// throws and rejects the whole file.
void readCurves (const nlohmann::json& object, Analytics& result)
{
    if (const auto* curve = arrayMember (object, "pitch_curve"))
        for (const auto& entry : *curve)
            if (entry.is_array() && entry.size() >= 2)
                result.pitchCurve.push_back ({ entry[0].get<double>(), entry[1].get<double>() });

    if (const auto* curve = arrayMember (object, "mfcc_curve"))
    {
        for (const auto& entry : *curve)
        {
            // Index 0 is the time, so coefficient i is read at i + 1; 14 values are enough for 13
            // coefficients.
            if (! entry.is_array() || entry.size() < 14)
                continue;

            MFCCPoint point;
            point.time = entry[0].get<double>();

            for (size_t i = 0; i < point.coefficients.size(); ++i)
                point.coefficients[i] = entry[i + 1].get<double>();

            result.mfccCurve.push_back (point);
        }
    }

    if (const auto* onsets = arrayMember (object, "onset_times"))
    {
        result.onsetTimes.reserve (onsets->size());

        for (const auto& entry : *onsets)
            if (entry.is_number())
                result.onsetTimes.push_back (entry.get<double>());
    }

    // An integer count in the file wins; otherwise the kept times are counted, so three entries of
    // which one is a string give 2.
    const auto count = object.find ("n_onsets");
    const auto hasIntegerCount = count != object.end() && count->is_number_integer();
    result.onsetCount = hasIntegerCount ? count->get<int>() : static_cast<int> (result.onsetTimes.size());
}

// Throws the JSON library's parse or type error; the caller keeps the sample untouched then.
Analytics readAnalytics (const juce::String& text)
{
    const auto json = JsonNesting::parse (text.toStdString());
    Analytics result;

    if (json.is_object())
        readCurves (json, result);

    result.rmsDb = getValue<double> (json, "rms_db");
    result.peakDb = getValue<double> (json, "peak_db");
    result.lufs = getValue<double> (json, "lufs");

    // Thrown as the JSON library's own exception type, so loadAnalytics handles it like a parse
    // error; curves already read are dropped too.
    if (! isUsableLoudness (result.lufs))
        throw nlohmann::json::out_of_range::create (406, "the loudness " + std::to_string (result.lufs) + " is out of range", &json);

    return result;
}
} // namespace

AudioFile::AudioFile (std::string nameToUse)
    : name (std::move (nameToUse))
{
}

void AudioFile::loadAnalytics()
{
    if (hasAnalytics || path.empty())
        return;

    const auto file = juce::File (path).withFileExtension ("json");

    if (! file.existsAsFile())
        return;

    try
    {
        auto analytics = readAnalytics (file.loadFileAsString());
        pitchCurve = std::move (analytics.pitchCurve);
        mfccCurve = std::move (analytics.mfccCurve);
        onsetTimes = std::move (analytics.onsetTimes);
        onsetCount = analytics.onsetCount;
        rmsDb = analytics.rmsDb;
        peakDb = analytics.peakDb;
        lufs = analytics.lufs;
        hasAnalytics = true;
    }
    catch (const nlohmann::json::exception& error)
    {
        std::cerr << "AudioFile::loadAnalytics parse error for " << file.getFullPathName() << ": " << error.what() << std::endl;
    }
}

bool AudioFile::isLoop (const AudioFile* file) noexcept
{
    return file != nullptr && file->type == SampleType::Loop;
}

bool AudioFile::isLoopOf (const AudioFile* file, LoopSubType subType) noexcept
{
    // isLoop runs first, so a null file gives false before its subtype is read.
    return isLoop (file) && file->loopSubType == subType;
}
