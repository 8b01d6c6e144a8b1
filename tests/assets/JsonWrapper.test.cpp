/*
 * Checks how the catalogue's JSON arrays become records: samples, FX samples, packages, FX packs
 * and tag collections. A wrapper is built from text, readRecords() fills its list, and
 * fillUrlAssets() may later add addresses to the records by id. Doubtful words and file names are
 * reported through the alert while reading goes on, whereas text or values that cannot be
 * converted end the reading with an exception. Many tests therefore compare both the records kept
 * and the alerts raised.
 */
#include "RecordingAlert.h"
#include "assets/AudioDataWrapper.h"
#include "assets/FxPacksWrapper.h"
#include "assets/FxSampleWrapper.h"
#include "assets/PackagesWrapper.h"
#include "assets/TagsWrapper.h"

#include <gtest/gtest.h>

#include <tuple>

namespace
{
using Type = AlertBase::AlertType;
using Entries = std::vector<RecordingAlert::Entry>;

// Turns the value back into text, so it takes the same parsing path as a real catalogue. The
// alerts land in the caller's recorder, where the test can compare them.
template <typename Wrapper>
std::unique_ptr<Wrapper> read (const nlohmann::json& array, RecordingAlert& alert)
{
    auto wrapper = std::make_unique<Wrapper> (array.dump(), &alert);
    wrapper->readRecords();
    return wrapper;
}

// Takes raw text so that broken JSON can be passed in, which read() cannot do because its argument
// is already parsed.
template <typename Wrapper>
std::unique_ptr<Wrapper> readText (const std::string& text)
{
    RecordingAlert alert;
    auto wrapper = std::make_unique<Wrapper> (text, &alert);
    wrapper->readRecords();
    return wrapper;
}
} // namespace

TEST (JsonWrapper, alertTitlesAreTheCataloguesOwn)
{
    EXPECT_EQ (AlertBase::getTitle (Type::UnknownSampleType), "Unknow Sample Type");
    EXPECT_EQ (AlertBase::getTitle (Type::UnreferencedAudioFile), "Unreferenced Audio File");
    EXPECT_EQ (AlertBase::getTitle (Type::JsonError), "Json Error");
    EXPECT_EQ (AlertBase::getTitle (Type::CannotFetchFxSample), "Cannot fetch FX Sample");
    // A number without a title of its own gives an empty string.
    EXPECT_EQ (AlertBase::getTitle (static_cast<Type> (9)), "");
}

TEST (JsonWrapper, sampleRecordFillsEveryField)
{
    RecordingAlert alert;
    // The values are picked for their conversions: gain -3.7 is cut towards zero to -3, "5" means
    // bar 5 with nothing after it, and empty pieces between semicolons vanish, so "A;;B;" gives A
    // and B. The weight of 5000000000 does not fit in 32 bits, and the unknown key is ignored
    // without an alert.
    const auto wrapper = read<AudioDataWrapper> (nlohmann::json::parse (R"([{
        "name": "A_melody_1.wav", "type": "loop", "subType": "melody", "id": 7, "package": 101,
        "loopIn": "1.2", "loopOut": "5", "gain": -3.7, "parts": "A;;B;", "instruments": "synth;theme",
        "riserPoint": "2.3", "isTheme": true, "transients": "120;4410;;96000", "weight": 5000000000,
        "contentHash": "ABC123", "unknownKey": [1]
    }])"), alert);

    ASSERT_EQ (wrapper->samples.size(), 1u);
    const auto& sample = *wrapper->samples[0];
    EXPECT_EQ (sample.name, "A_melody_1.wav");
    EXPECT_EQ (sample.type, SampleType::Loop);
    EXPECT_EQ (sample.loopSubType, LoopSubType::Melody);
    // Only the subtype belonging to the record's type is filled; the other keeps its default, as
    // the event record in the next test shows from the other side.
    EXPECT_EQ (sample.eventSubType, EventSubType {});
    EXPECT_EQ (sample.id, 7);
    EXPECT_EQ (sample.packageId, 101);
    EXPECT_EQ (sample.loopIn, ScoreTime (1, 2));
    EXPECT_EQ (sample.loopOut, ScoreTime (5, 0));
    EXPECT_EQ (sample.gain, -3.0f);
    EXPECT_EQ (sample.parts, (std::vector<std::string> { "A", "B" }));
    EXPECT_EQ (sample.instruments, (std::vector<std::string> { "synth", "theme" }));
    EXPECT_EQ (sample.riserPoint, ScoreTime (2, 3));
    EXPECT_TRUE (sample.isTheme);
    EXPECT_EQ (sample.transients, (std::vector<size_t> { 120, 4410, 96000 }));
    EXPECT_EQ (sample.weight, 5000000000LL);
    EXPECT_EQ (sample.contentHash, "ABC123");
    EXPECT_TRUE (alert.getEntries().empty());
}

TEST (JsonWrapper, missingKeysGiveDefaults)
{
    // The empty "parts" matters: splitting it must give an empty list and not a list with one
    // empty name.
    const auto wrapper = readText<AudioDataWrapper> (R"([{ "name": "a.wav", "type": "event", "subType": "riser", "parts": "" }])");

    ASSERT_EQ (wrapper->samples.size(), 1u);
    const auto& sample = *wrapper->samples[0];
    EXPECT_EQ (sample.type, SampleType::Event);
    EXPECT_EQ (sample.eventSubType, EventSubType::Riser);
    EXPECT_EQ (sample.loopSubType, LoopSubType {});
    EXPECT_EQ (sample.id, 0);
    EXPECT_EQ (sample.packageId, 0);
    EXPECT_EQ (sample.gain, 0.0f);
    EXPECT_TRUE (sample.parts.empty());
    EXPECT_TRUE (sample.transients.empty());
    EXPECT_EQ (sample.weight, 0);
    EXPECT_EQ (sample.loopIn, ScoreTime());
}

TEST (JsonWrapper, unknownTypeWordsAreReportedAndTheRecordKept)
{
    struct Case
    {
        const char* element;
        SampleType type;
        Entries alerts;
    };

    // The alert quotes the word that failed. With an unknown type that is the type, and the
    // subtype is not judged, so "pad" with "nothing" gives one alert. With a known type it is the
    // subtype, possibly empty. Letter case counts, so "Loop" is unknown.
    const Case cases[] = {
        { R"({"name": "pad1.wav", "type": "pad", "subType": "nothing"})", SampleType {}, { { Type::UnknownSampleType, "File : pad1.wav / type : pad" } } },
        { R"({"name": "l.wav", "type": "loop", "subType": ""})", SampleType::Loop, { { Type::UnknownSampleType, "File : l.wav / type : " } } },
        { R"({"name": "e.wav", "type": "event", "subType": "melody"})", SampleType::Event, { { Type::UnknownSampleType, "File : e.wav / type : melody" } } },
        { R"({"name": "k.wav", "type": "Loop", "subType": "drums"})", SampleType {}, { { Type::UnknownSampleType, "File : k.wav / type : Loop" } } },
        { R"({"name": "ok.wav", "type": "loop", "subType": "drums"})", SampleType::Loop, {} },
    };

    for (const auto& c : cases)
    {
        RecordingAlert alert;
        const auto wrapper = read<AudioDataWrapper> (nlohmann::json::array ({ nlohmann::json::parse (c.element) }), alert);

        ASSERT_EQ (wrapper->samples.size(), 1u) << c.element;
        EXPECT_EQ (wrapper->samples[0]->type, c.type) << c.element;
        EXPECT_EQ (alert.getEntries(), c.alerts) << c.element;
    }
}

TEST (JsonWrapper, recordsNamingAnythingButAPlainFileAreSkippedWithAJsonError)
{
    // Names from the catalogue are joined to a folder path, so separators of either kind, "..",
    // absolute paths and the empty name are refused.
    const std::string hostileNames[] = { "../../canary.txt", "/etc/passwd", "a/b.wav", "..", "", "a\\b.wav" };

    for (const auto& name : hostileNames)
    {
        RecordingAlert alert;
        const nlohmann::json good { { "name", "good.wav" }, { "type", "loop" }, { "subType", "drums" }, { "fxPack", 9 } };
        auto bad = good;
        // The bad record also has an unknown type. Were it examined beyond its name, a further
        // alert for "pad" would appear and break the comparison.
        bad["name"] = name;
        bad["type"] = "pad";

        const auto samples = read<AudioDataWrapper> ({ bad, good }, alert);
        const auto fxSamples = read<FxSampleWrapper> ({ bad, good }, alert);
        // Both readings share one recorder, so the order shows who raised what: one refused name
        // from each wrapper, then the FX wrapper's complaint about the good record, since "drums"
        // is a loop subtype and FX samples are read as events.
        const Entries expected { { Type::JsonError, "File : " + name }, { Type::JsonError, "File : " + name }, { Type::UnknownSampleType, "File : good.wav / type : drums" } };

        ASSERT_EQ (samples->samples.size(), 1u) << name;
        EXPECT_EQ (samples->samples[0]->name, "good.wav");
        ASSERT_EQ (fxSamples->fxSamples.size(), 1u) << name;
        EXPECT_EQ (alert.getEntries(), expected) << name;
    }
}

TEST (JsonWrapper, aRefusedFileNameCostsAPackageOnlyThatFileUnlessItIsThePreListenSample)
{
    RecordingAlert alert;
    // A refused logo or image name is blanked and the package stays, as with 3 and 5. A refused
    // preview drops the whole package, as with 4. Leaving the preview out altogether is allowed,
    // so 2 is kept without an alert.
    const auto wrapper = read<PackagesWrapper> (nlohmann::json::parse (R"([
        { "id": 1, "name": "Plain", "sonicLogo": "logo.wav", "preview": "preview.wav", "imageName": "cover.png" },
        { "id": 2, "name": "No files", "sonicLogo": "", "imageName": "" },
        { "id": 3, "sonicLogo": "../logo.wav", "imageName": "cover.png" },
        { "id": 4, "preview": "/tmp/preview.wav" },
        { "id": 5, "sonicLogo": "logo.wav", "imageName": "../../cover.png" }
    ])"), alert);

    // The logo object is read without a check because the kept packages have one even when no file
    // is named; its name is then empty.
    std::vector<std::tuple<int, std::string, std::string>> kept;
    for (const auto& package : wrapper->packages)
        kept.emplace_back (package.id, package.sonicLogo->name, package.imageName);

    EXPECT_EQ (kept, (std::vector<std::tuple<int, std::string, std::string>> {
                         { 1, "logo.wav", "cover.png" }, { 2, "", "" }, { 3, "", "cover.png" }, { 5, "logo.wav", "" } }));
    // One alert per refused name, in the order of the packages, with the name exactly as the
    // catalogue gave it.
    EXPECT_EQ (alert.getEntries(), (Entries { { Type::JsonError, "File : ../logo.wav" },
                                              { Type::JsonError, "File : /tmp/preview.wav" },
                                              { Type::JsonError, "File : ../../cover.png" } }));
}

TEST (JsonWrapper, elementsAreWalkedInDocumentOrder)
{
    // An object's values count as elements; null has none; a lone non-object reads as all defaults.
    EXPECT_EQ (readText<FxPacksWrapper> (R"({"b": {"id": 2}, "a": {"id": 1}})")->fxPacks.size(), 2u);
    // nlohmann::json sorts the keys of its default object type, so "a" with id 1 comes first
    // although it was written second.
    EXPECT_EQ (readText<FxPacksWrapper> (R"({"b": {"id": 2}, "a": {"id": 1}})")->fxPacks[0].id, 1);
    EXPECT_TRUE (readText<FxPacksWrapper> ("null")->fxPacks.empty());
    EXPECT_EQ (readText<FxPacksWrapper> ("7")->fxPacks.size(), 1u);
    EXPECT_EQ (readText<FxPacksWrapper> ("[1, \"x\"]")->fxPacks.size(), 2u);
    // An element that is not an object still yields a record, with the id falling back to 0
    // instead of an error.
    EXPECT_EQ (readText<FxPacksWrapper> ("[1]")->fxPacks[0].id, 0);
}

TEST (JsonWrapper, anEmptyArrayIsAnEmptyListButAnEmptyTextIsNoCatalogue)
{
    // The server client hands on an empty text for an array missing from the catalogue.
    EXPECT_TRUE (readText<PackagesWrapper> ("[]")->packages.empty());
    EXPECT_TRUE (readText<AudioDataWrapper> ("[]")->samples.empty());
    EXPECT_TRUE (readText<TagsWrapper> ("[]")->tagCollections.empty());
    EXPECT_TRUE (readText<FxPacksWrapper> ("[]")->fxPacks.empty());
    EXPECT_TRUE (readText<FxSampleWrapper> ("[]")->fxSamples.empty());

    // Blank text is not the same as "[]": it must throw, so that a missing array cannot pass for a
    // library that is truly empty.
    for (const auto* text : { "", "  \n" })
    {
        EXPECT_THROW (readText<PackagesWrapper> (text), nlohmann::json::parse_error) << text;
        EXPECT_THROW (readText<AudioDataWrapper> (text), nlohmann::json::parse_error) << text;
        EXPECT_THROW (readText<TagsWrapper> (text), nlohmann::json::parse_error) << text;
        EXPECT_THROW (readText<FxPacksWrapper> (text), nlohmann::json::parse_error) << text;
        EXPECT_THROW (readText<FxSampleWrapper> (text), nlohmann::json::parse_error) << text;
    }
}

TEST (JsonWrapper, unreadableCataloguesThrow)
{
    // The exception type tells where reading failed. Text that is not acceptable JSON gives
    // parse_error, and this includes comments and nesting a thousand levels deep. A value of the
    // wrong JSON type gives type_error, and a string that should hold numbers but does not gives
    // invalid_argument.
    EXPECT_THROW (readText<AudioDataWrapper> ("not json"), nlohmann::json::parse_error);
    EXPECT_THROW (readText<AudioDataWrapper> ("[{} // comment\n]"), nlohmann::json::parse_error);
    EXPECT_THROW (readText<AudioDataWrapper> (R"([{"name": "a.wav", "notes": )" + std::string (1000, '[') + std::string (1000, ']') + "}]"), nlohmann::json::parse_error);
    EXPECT_THROW (readText<AudioDataWrapper> (R"([{"name": "a.wav", "id": "seven"}])"), nlohmann::json::type_error);
    EXPECT_THROW (readText<AudioDataWrapper> (R"([{"name": "a.wav", "loopIn": "bar"}])"), std::invalid_argument);
    EXPECT_THROW (readText<AudioDataWrapper> (R"([{"name": "a.wav", "transients": "12;x"}])"), std::invalid_argument);
    // Valid JSON numbers can still be too large for their field: 1e300 exceeds 64 bits, and 1e12
    // as an id exceeds 32. A float could hold 1e30, but gain is cut to a whole number, and there
    // it does not fit. These are std::out_of_range, not nlohmann's exception of that name.
    EXPECT_THROW (readText<AudioDataWrapper> (R"([{"name": "a.wav", "weight": 1e300}])"), std::out_of_range);
    EXPECT_THROW (readText<AudioDataWrapper> (R"([{"name": "a.wav", "gain": 1e30}])"), std::out_of_range);
    EXPECT_THROW (readText<PackagesWrapper> (R"([{"id": 1e12}])"), std::out_of_range);
    EXPECT_THROW (readText<FxPacksWrapper> (R"([{"tempo": "fast"}])"), nlohmann::json::type_error);
}

TEST (JsonWrapper, fxSamplesAreEventsWithoutCatalogueExtras)
{
    RecordingAlert alert;
    // The record carries keys that mean something for package samples, to show they are ignored
    // here: "loop" does not change the event type, and hash, parts, instruments and weight stay at
    // their defaults. The pack's id goes into packageId, and gain -2.5 is cut to -2.
    const auto wrapper = read<FxSampleWrapper> (nlohmann::json::parse (R"([
        { "name": "riser.wav", "id": 9001, "fxPack": 12, "gain": -2.5, "subType": "riser", "riserPoint": "1.1",
          "type": "loop", "contentHash": "abc", "parts": "A", "instruments": "fx", "weight": 999 },
        { "name": "odd.wav", "subType": "drums" }
    ])"), alert);

    ASSERT_EQ (wrapper->fxSamples.size(), 2u);
    const auto& sample = *wrapper->fxSamples[0];
    EXPECT_EQ (sample.id, 9001);
    EXPECT_EQ (sample.packageId, 12);
    EXPECT_EQ (sample.gain, -2.0f);
    EXPECT_EQ (sample.type, SampleType::Event);
    EXPECT_EQ (sample.eventSubType, EventSubType::Riser);
    EXPECT_EQ (sample.riserPoint, ScoreTime (1, 1));
    EXPECT_TRUE (sample.contentHash.empty());
    EXPECT_TRUE (sample.parts.empty());
    EXPECT_TRUE (sample.instruments.empty());
    EXPECT_EQ (sample.weight, 0);
    // As with package samples, a subtype unknown for events is reported while the record is kept,
    // hence two samples and one alert.
    EXPECT_EQ (alert.getEntries(), (Entries { { Type::UnknownSampleType, "File : odd.wav / type : drums" } }));
}

TEST (JsonWrapper, tagCollectionsAndFxPacks)
{
    // Two collections share the name "Mood". The list is keyed by name and the later record
    // replaces the earlier one whole, so id 3 with "bright" remains and "calm" and "dark" are not
    // merged in.
    const auto tags = readText<TagsWrapper> (R"([
        { "id": 1, "name": "Mood", "tags": "calm;;dark" },
        { "id": 2, "name": "Genre", "tags": "pop" },
        { "id": 3, "name": "Mood", "tags": "bright" }
    ])");

    ASSERT_EQ (tags->tagCollections.size(), 2u);
    const auto& mood = tags->tagCollections.at ("Mood");
    EXPECT_EQ (mood.id, 3);
    EXPECT_EQ (mood.tags, (std::vector<std::string> { "bright" }));
    // Reading gives no colour; that comes later, when the asset manager applies its palette.
    EXPECT_EQ (mood.colour, juce::Colour());
    EXPECT_EQ (tags->tagCollections.at ("Genre").tags, (std::vector<std::string> { "pop" }));

    const auto packs = readText<FxPacksWrapper> (R"([{ "name": "Hits", "id": 12, "tempo": 120, "state": true }, { "id": -4 }])");

    ASSERT_EQ (packs->fxPacks.size(), 2u);
    EXPECT_EQ (packs->fxPacks[0].name, "Hits");
    EXPECT_EQ (packs->fxPacks[0].tempo, 120);
    EXPECT_TRUE (packs->fxPacks[0].state);
    EXPECT_TRUE (packs->fxPacks[0].samples.empty());
    EXPECT_EQ (packs->fxPacks[0].getFolderName(), "FX_12");
    // The folder name is the prefix and the plain number, so a negative id keeps its sign.
    EXPECT_EQ (packs->fxPacks[1].getFolderName(), "FX_-4");
}

TEST (JsonWrapper, fillUrlAssetsWritesNonEmptyAddressesOfMatchingRecords)
{
    const auto samples = readText<AudioDataWrapper> (R"([{"name": "a.wav", "id": 7}, {"name": "b.wav", "id": 7}, {"name": "c.wav", "id": 8}])");
    // Both samples with id 7 receive the addresses, and id 99, which matches no sample, is passed
    // over.
    samples->fillUrlAssets (R"([{"id": 7, "sampleUrl": "https://files/a", "analytics": "https://files/a.json"}, {"id": 99, "sampleUrl": "https://x"}])");
    // Neither an empty address nor a missing one erases what an earlier call filled in. The empty
    // text that follows is accepted and changes nothing, whereas readRecords() throws on it.
    samples->fillUrlAssets (R"([{"id": 7, "sampleUrl": ""}, {"id": 8}])");
    samples->fillUrlAssets ("");

    for (size_t i : { 0u, 1u })
    {
        EXPECT_EQ (samples->samples[i]->sampleUrl, "https://files/a");
        EXPECT_EQ (samples->samples[i]->analyticsUrl, "https://files/a.json");
    }
    EXPECT_EQ (samples->samples[2]->sampleUrl, "");

    const auto fxSamples = readText<FxSampleWrapper> (R"([{"name": "a.wav", "id": 7}, {"name": "b.wav", "id": 7}])");
    fxSamples->fillUrlAssets (R"([{"id": 7, "sampleUrl": "https://files/fx"}])");
    EXPECT_EQ (fxSamples->fxSamples[0]->sampleUrl, "https://files/fx");
    // FX samples differ from package samples here: only the first record with a matching id is
    // filled, so a duplicate stays without an address.
    EXPECT_EQ (fxSamples->fxSamples[1]->sampleUrl, "");

    const auto packages = readText<PackagesWrapper> (R"([{"id": 1, "sonicLogo": "logo.wav"}, {"id": 1, "preview": "p.wav"}, {"id": 2, "preview": "p.wav"}])");
    // Packages also stop at the first match, which leaves the second package with id 1 empty. That
    // first package has no preview, so the preview address offered for it is dropped and no
    // preview object is created.
    packages->fillUrlAssets (R"([{"id": 1, "imageUrl": "https://i", "sonicLogoUrl": "https://l", "previewUrl": "https://p"},
                                 {"id": 2, "previewUrl": "https://p2"}])");
    EXPECT_EQ (packages->packages[0].imageUrl, "https://i");
    EXPECT_EQ (packages->packages[0].sonicLogo->sampleUrl, "https://l");
    EXPECT_EQ (packages->packages[0].preview, nullptr);
    EXPECT_EQ (packages->packages[1].imageUrl, "");
    EXPECT_EQ (packages->packages[2].preview->sampleUrl, "https://p2");
    EXPECT_EQ (packages->packages[2].imageUrl, "");

    const auto tags = readText<TagsWrapper> (R"([{"id": 1, "name": "Mood"}])");
    // Addresses for tag collections are accepted without an error, and no collection is added or
    // lost.
    tags->fillUrlAssets (R"([{"id": 1, "imageUrl": "https://i"}])");
    EXPECT_EQ (tags->tagCollections.size(), 1u);
}
