/*
 * Turns the catalogue of a demo universe into linked in-memory packages, FX packs and audio files.
 * The constructor builds the FX packs before the packages, because packages keep pointers to them,
 * and sends each sample record through addSample. The samples have one owner, the samples
 * container, and packs and packages only point into it. Those pointers are taken while it still
 * grows, so it must be a container whose elements keep their addresses.
 */
#include "DemoUniverseLibrary.h"

#include "engine/AudioFormatManagerSingleton.h"
#include "tables/SampleTaxonomy.h"
#include "tables/StringHelper.h"

namespace
{
// A missing key and a value that is not a string both give an empty text, so records may leave
// fields out.
std::string textOf (const nlohmann::json& record, const char* key)
{
    return record.contains (key) && record[key].is_string() ? record[key].get<std::string>() : std::string();
}

ScoreTime timeOf (const nlohmann::json& record, const char* key)
{
    const auto text = textOf (record, key);
    return text.empty() ? ScoreTime() : ScoreTime (text);
}

// If no reader can be made for the file, the rate and length stay as they were and no error is
// raised.
void readFormat (AudioFile& file)
{
    std::unique_ptr<juce::AudioFormatReader> reader (
        AudioFormatManagerSingleton::getInstance().createReaderFor (juce::File (file.path)));

    if (reader != nullptr)
    {
        file.sampleRate = reader->sampleRate;
        file.lengthInSamples = static_cast<size_t> (reader->lengthInSamples);
    }
}
} // namespace

DemoUniverseLibrary::DemoUniverseLibrary (const DemoUniverse& universe)
{
    const auto& catalogue = universe.getCatalogue();
    const auto assets = universe.getAssetsFolder();

    for (const auto& record : catalogue["fxPacks"])
    {
        auto& pack = fxPacks.emplace_back (record["name"].get<std::string>(), record["id"].get<int32_t>(),
                                           record["tempo"].get<int32_t>(), record["state"].get<bool>());
        const auto folder = assets.getChildFile (pack.getFolderName());

        for (const auto& sampleRecord : catalogue["fxSamples"])
            if (sampleRecord["fxPack"].get<int>() == pack.id)
                pack.samples.push_back (&addSample (sampleRecord, folder, pack.tempo));
    }

    // Every package scans the whole sample array and picks its own records by id, which keeps
    // their catalogue order.
    for (const auto& element : catalogue["packages"])
    {
        auto& package = packages.emplace_back (element);
        const auto folder = assets.getChildFile (package.getFolderName());

        for (const auto& record : catalogue["samples"])
            if (record["package"].get<int>() == package.id)
                package.samples.push_back (&addSample (record, folder, package.tempo));

        package.sonicLogo->path = assets.getChildFile (package.sonicLogo->name).getFullPathName().toStdString();
        package.sonicLogo->tempo = package.tempo;
        readFormat (*package.sonicLogo);

        if (package.preview != nullptr)
            package.preview->path = folder.getChildFile (package.preview->name).getFullPathName().toStdString();

        // Ids without a matching pack are skipped silently.
        for (auto& pack : fxPacks)
            for (const auto id : package.fxPackIds)
                if (pack.id == id)
                    package.fxPacks.push_back (&pack);
    }
}

AudioFile& DemoUniverseLibrary::addSample (const nlohmann::json& record, const juce::File& folder, double tempo)
{
    auto& file = samples.emplace_back (textOf (record, "name"));
    file.id = record["id"].get<int>();
    file.path = folder.getChildFile (file.name).getFullPathName().toStdString();
    // FX records carry no "type" and count as events.
    file.type = record.contains ("type") ? lookupWord (SampleType_map, textOf (record, "type")) : SampleType::Event;
    // The same word is looked up in both tables, whichever type the sample has.
    file.loopSubType = lookupWord (LoopSubType_map, textOf (record, "subType"));
    file.eventSubType = lookupWord (EventSubType_map, textOf (record, "subType"));
    file.isTheme = record.value ("isTheme", false);
    file.gain = record.value ("gain", 0.0f);
    file.tempo = tempo;
    file.parts = StringHelper::explode (textOf (record, "parts"), ';');
    file.instruments = StringHelper::explode (textOf (record, "instruments"), ';');
    file.loopIn = timeOf (record, "loopIn");
    file.loopOut = timeOf (record, "loopOut");
    file.riserPoint = timeOf (record, "riserPoint");

    // Reverses the joined text of the generator; std::stoul throws on an entry that does not start
    // with a number.
    for (const auto& transient : StringHelper::explode (textOf (record, "transients"), ';'))
        file.transients.push_back (std::stoul (transient));

    readFormat (file);
    file.loadAnalytics();
    return file;
}

Package* DemoUniverseLibrary::findPackage (int id)
{
    for (auto& package : packages)
        if (package.id == id)
            return &package;

    return nullptr;
}

// Drops the buffer and clears the flag together, so that no file claims to be decoded while its
// buffer is empty. Paths, formats and analytics stay loaded.
void DemoUniverseLibrary::forgetDecodedAudio()
{
    const auto forget = [] (AudioFile& file)
    {
        file.buffer = BufferArray<float>();
        file.isDecoded = false;
    };

    for (auto& file : samples)
        forget (file);

    for (auto& package : packages)
        forget (*package.sonicLogo);
}
