/*
 * Turns the catalogue's sample array into AudioFile records and later adds their download
 * addresses. readRecords hands each element to readRecord, which keeps the record itself in
 * records and a plain pointer to it in samples. fillUrlAssets matches on the ids in samples, so it
 * has nothing to fill until readRecords has run.
 */
#include "assets/AudioDataWrapper.h"

#include "tables/JsonValue.h"
#include "tables/StringHelper.h"

namespace
{
std::vector<size_t> readTransients (const nlohmann::json& element)
{
    std::vector<size_t> transients;

    // "12;480" gives 12 and 480. std::stoi throws for a piece that does not begin with a number or
    // does not fit an int, and nothing here catches it.
    for (const auto& piece : StringHelper::explode (getValue<std::string> (element, "transients"), ';'))
        transients.push_back (static_cast<size_t> (static_cast<uint64_t> (std::stoi (piece))));

    return transients;
}

/** Looks the word up in the subtype map of the sample's type; false when that map lacks it. */
bool readSubType (AudioFile& sample, const std::string& word)
{
    if (sample.type == SampleType::Loop)
    {
        sample.loopSubType = lookupWord (LoopSubType_map, word);
        return sample.loopSubType != LoopSubType {};
    }

    if (sample.type == SampleType::Event)
    {
        sample.eventSubType = lookupWord (EventSubType_map, word);
        return sample.eventSubType != EventSubType {};
    }

    // Other types have no subtype, so whatever the word is, it passes. That includes a sample
    // whose type was unknown, which is therefore reported once and not twice.
    return true;
}
} // namespace

AudioDataWrapper::AudioDataWrapper (std::string text, AlertBase* alertToUse)
    : JsonWrapper (std::move (text), alertToUse)
{
}

void AudioDataWrapper::readRecords()
{
    forEachElement (json, [this] (const nlohmann::json& element) { readRecord (element); });
}

void AudioDataWrapper::readRecord (const nlohmann::json& element)
{
    auto sample = std::make_unique<AudioFile> (getValue<std::string> (element, "name"));

    // Leaving before anything is stored keeps a refused name out of both lists.
    if (! acceptFileName (sample->name))
        return;

    const auto typeWord = getValue<std::string> (element, "type");
    sample->type = lookupWord (SampleType_map, typeWord);

    // There is no return after the report: a sample with an unknown type or subtype still goes on
    // to be read and kept.
    if (sample->type == SampleType {})
        reportUnknownType (sample->name, typeWord);

    const auto subTypeWord = getValue<std::string> (element, "subType");

    if (! readSubType (*sample, subTypeWord))
        reportUnknownType (sample->name, subTypeWord);

    sample->id = getValue<int> (element, "id");
    sample->packageId = getValue<int> (element, "package");
    sample->loopIn = ScoreTime (getValue<std::string> (element, "loopIn"));
    sample->loopOut = ScoreTime (getValue<std::string> (element, "loopOut"));
    sample->gain = static_cast<float> (getValue<int> (element, "gain"));
    sample->parts = StringHelper::explode (getValue<std::string> (element, "parts"), ';');
    sample->instruments = StringHelper::explode (getValue<std::string> (element, "instruments"), ';');
    sample->riserPoint = ScoreTime (getValue<std::string> (element, "riserPoint"));
    sample->isTheme = getValue<bool> (element, "isTheme");
    sample->transients = readTransients (element);
    sample->weight = getValue<int64_t> (element, "weight");
    sample->contentHash = getValue<std::string> (element, "contentHash");

    // The pointer is taken before the move, which leaves sample null. The AudioFile stays where it
    // is on the heap when records grows, so the pointers in samples remain good.
    samples.push_back (sample.get());
    records.push_back (std::move (sample));
}

void AudioDataWrapper::fillUrlAssets (std::string text)
{
    forEachElement (parseArrayText (text), [this] (const nlohmann::json& element)
    {
        const auto id = getValue<int> (element, "id");
        const auto sampleUrl = getValue<std::string> (element, "sampleUrl");
        const auto analyticsUrl = getValue<std::string> (element, "analytics");

        // The loop does not stop at the first match, so samples that share an id all get the
        // addresses.
        for (auto* sample : samples)
        {
            if (sample->id != id)
                continue;

            assignIfNotEmpty (sample->sampleUrl, sampleUrl);
            assignIfNotEmpty (sample->analyticsUrl, analyticsUrl);
        }
    });
}
