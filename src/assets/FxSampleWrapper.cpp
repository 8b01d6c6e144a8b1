/*
 * Turns the parsed FX sample array into owned AudioFile records and later writes download
 * addresses into them. readRecords builds the records and fillUrlAssets finds them again by id, so
 * the second has an effect only after the first has run. The private list owns the samples, while
 * the public one exposes the same objects as raw pointers.
 */
#include "assets/FxSampleWrapper.h"

#include "tables/JsonValue.h"

#include <algorithm>

FxSampleWrapper::FxSampleWrapper (std::string text, AlertBase* alertToUse)
    : JsonWrapper (std::move (text), alertToUse)
{
}

void FxSampleWrapper::readRecords()
{
    forEachElement (json, [this] (const nlohmann::json& element) { readRecord (element); });
}

void FxSampleWrapper::readRecord (const nlohmann::json& element)
{
    auto sample = std::make_unique<AudioFile> (getValue<std::string> (element, "name"));

    if (! acceptFileName (sample->name))
        return;

    sample->id = getValue<int> (element, "id");
    sample->packageId = getValue<int> (element, "fxPack");
    sample->gain = static_cast<float> (getValue<int> (element, "gain"));
    sample->type = SampleType::Event;

    const auto subTypeWord = getValue<std::string> (element, "subType");
    sample->eventSubType = lookupWord (EventSubType_map, subTypeWord);

    // A subtype equal to the enum's default value is reported, yet the sample is still added.
    if (sample->eventSubType == EventSubType {})
        reportUnknownType (sample->name, subTypeWord);

    sample->riserPoint = ScoreTime (getValue<std::string> (element, "riserPoint"));

    // The raw pointer is taken before the move leaves sample null.
    fxSamples.push_back (sample.get());
    records.push_back (std::move (sample));
}

void FxSampleWrapper::fillUrlAssets (std::string text)
{
    forEachElement (parseArrayText (text), [this] (const nlohmann::json& element)
    {
        const auto id = getValue<int> (element, "id");
        const auto sampleUrl = getValue<std::string> (element, "sampleUrl");
        const auto match = std::find_if (fxSamples.begin(), fxSamples.end(), [id] (const AudioFile* sample) { return sample->id == id; });

        if (match != fxSamples.end())
            assignIfNotEmpty ((*match)->sampleUrl, sampleUrl);
    });
}
