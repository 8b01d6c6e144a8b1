/*
 * Generates small demo universes in temporary folders and checks them from the outside. The tests
 * follow a catalogue record by its package number and name to a file on disk, where hashes, audio
 * readers and fresh loudness measurements are set against what the catalogue and the analytics
 * claim. Others check that a universe can be reopened, that a seed repeats its bytes and that bad
 * options are refused. Each test generates into its own folder, so none depends on another's
 * output.
 */
#include "DemoUniverse.h"
#include "LoudnessMeasurement.h"
#include "Sha256.h"
#include "TemporaryFolder.h"
#include "engine/AudioFile.h"
#include "engine/AudioFormatManagerSingleton.h"
#include "engine/Package.h"
#include "tables/StringHelper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <set>

namespace
{
// Seed, number of packages and loops per part, in that order. Six loops in each of the parts A, B
// and C, plus one theme and five events, give 3 * 6 + 1 + 5 = 24 samples a package and 48 in all.
const DemoUniverseOptions twoPackages { 3, 2, 6 };

std::unique_ptr<juce::AudioFormatReader> readerFor (const juce::File& file)
{
    return std::unique_ptr<juce::AudioFormatReader> (AudioFormatManagerSingleton::getInstance().createReaderFor (file));
}

juce::String folderOf (const nlohmann::json& record)
{
    return juce::String (record.at ("package").get<int>());
}

std::unique_ptr<AudioFile> sampleWithAnalytics (const DemoUniverse& universe, const nlohmann::json& record)
{
    auto sample = std::make_unique<AudioFile> (record.at ("name").get<std::string>());
    // The path has to be in place before loadAnalytics, which takes no argument, so the object
    // itself must say where its file lies.
    sample->path = universe.getAssetsFolder().getChildFile (folderOf (record)).getChildFile (sample->name).getFullPathName().toStdString();
    sample->loadAnalytics();
    return sample;
}
} // namespace

TEST (DemoUniverse, catalogueHoldsEveryKindOfRecord)
{
    TemporaryFolder folder;
    const auto universe = DemoUniverse::generate (folder.getFolder(), twoPackages);
    const auto& catalogue = universe.getCatalogue();

    EXPECT_EQ (catalogue.at ("packages").size(), 2u);
    EXPECT_EQ (catalogue.at ("samples").size(), 2u * (3 * 6 + 1 + 5));
    EXPECT_EQ (catalogue.at ("tagCollections").size(), 3u);
    EXPECT_EQ (catalogue.at ("fxPacks").size(), 1u);
    EXPECT_EQ (catalogue.at ("fxSamples").size(), 2u);
    EXPECT_EQ (nlohmann::json::parse (universe.getArrayText ("samples")), catalogue.at ("samples"));

    const Package first (catalogue.at ("packages")[0]);
    EXPECT_EQ (first.id, 101);
    EXPECT_EQ (first.tempo, 120);
    EXPECT_EQ (first.introParts, std::vector<std::string> { "A" });
    EXPECT_EQ (first.climaxParts, std::vector<std::string> { "C" });
    EXPECT_EQ (first.sonicLogo->name, "logo.wav");
    ASSERT_NE (first.preview, nullptr);
    EXPECT_EQ (first.fxPackIds, std::vector<int> { 900 });

    std::set<std::string> roles, partNames;
    std::set<int> ids;
    for (const auto& record : catalogue.at ("samples"))
    {
        // Roles, parts and ids are gathered from one package, so the expected sets describe what a
        // single package must offer without help from the other.
        if (record.at ("package") != 101)
            continue;

        const auto instruments = StringHelper::explode (record.at ("instruments"), ';');
        const auto kick = std::find (instruments.begin(), instruments.end(), "kick") != instruments.end();
        // Folds the fields that tell samples apart into one string, with the suffixes in a fixed
        // order. An event of subType riser with a non-empty riserPoint becomes
        // "event/riser+point"; with an empty one it stays "event/riser".
        roles.insert (record.at ("type").get<std::string>() + "/" + record.at ("subType").get<std::string>()
                      + (kick ? "+kick" : "") + (record.at ("isTheme").get<bool>() ? "+theme" : "")
                      + (record.at ("riserPoint") != "" ? "+point" : ""));
        for (const auto& part : StringHelper::explode (record.at ("parts"), ';'))
            partNames.insert (part);
        ids.insert (record.at ("id").get<int>());
    }

    const std::set<std::string> expectedRoles { "loop/drums+kick", "loop/drums", "loop/bassLine", "loop/chords", "loop/melody",
                                                "loop/melody+theme", "event/crash", "event/riser", "event/riser+point",
                                                "event/fill", "event/phrase" };
    EXPECT_EQ (roles, expectedRoles);
    EXPECT_EQ (partNames, (std::set<std::string> { "A", "B", "C" }));
    // A set drops duplicates, so a repeated id among the package's 24 samples would leave fewer
    // entries.
    EXPECT_EQ (ids.size(), 3u * 6 + 1 + 5);
}

TEST (DemoUniverse, filesLieWhereTheAssetStoreExpectsThemWithTheirHashes)
{
    TemporaryFolder folder;
    const auto universe = DemoUniverse::generate (folder.getFolder(), twoPackages);
    const auto& catalogue = universe.getCatalogue();

    for (const auto& record : catalogue.at ("samples"))
    {
        const auto relativePath = folderOf (record) + "/" + juce::String (record.at ("name").get<std::string>());
        const auto* entry = universe.findFile (relativePath);
        ASSERT_NE (entry, nullptr) << relativePath;
        EXPECT_EQ (entry->file, universe.getAssetsFolder().getChildFile (relativePath));
        EXPECT_EQ (record.at ("contentHash"), entry->sha256);
        // The recorded hash is checked against the universe's list and against a fresh hash of the
        // file on disk, so a list and a catalogue that agree on a stale value still fail.
        EXPECT_EQ (record.at ("contentHash"), Sha256::ofFile (entry->file));
        EXPECT_EQ (record.at ("weight"), entry->file.getSize());
        // Swapping the extension turns 101/A_drums_1.wav into 101/A_drums_1.json: the analytics
        // lie beside the sample under the same base name.
        EXPECT_NE (universe.findFile (entry->file.withFileExtension ("json").getRelativePathFrom (universe.getAssetsFolder())), nullptr);
    }

    for (const auto* path : { "logo.wav", "logo.json", "101/preview.wav", "101/cover.png", "102/preview.wav", "102/cover.png",
                              "FX_900/fx_riser.wav", "FX_900/fx_riser.json", "FX_900/fx_crash.wav" })
        EXPECT_TRUE (universe.findFile (path) != nullptr && universe.getAssetsFolder().getChildFile (path).existsAsFile()) << path;

    const auto cover = juce::ImageFileFormat::loadFrom (universe.getAssetsFolder().getChildFile ("101/cover.png"));
    EXPECT_EQ (cover.getWidth(), 64);

    const auto reopened = DemoUniverse::open (folder.getFolder());
    EXPECT_EQ (reopened.getCatalogue(), catalogue);
    // The loop below indexes both lists by position, so the sizes must agree first. Reopening must
    // also keep the order of the files.
    ASSERT_EQ (reopened.getFiles().size(), universe.getFiles().size());
    for (size_t i = 0; i < universe.getFiles().size(); ++i)
    {
        EXPECT_EQ (reopened.getFiles()[i].relativePath, universe.getFiles()[i].relativePath);
        EXPECT_EQ (reopened.getFiles()[i].sha256, universe.getFiles()[i].sha256);
        EXPECT_EQ (reopened.getFiles()[i].size, universe.getFiles()[i].size);
    }
}

TEST (DemoUniverse, everyAudioFileOpensWithTheReadersInItsFormat)
{
    TemporaryFolder folder;
    const auto universe = DemoUniverse::generate (folder.getFolder(), twoPackages);
    std::map<juce::String, int> formats;
    int monoFiles = 0;

    for (const auto& entry : universe.getFiles())
    {
        if (! entry.file.hasFileExtension ("wav;flac"))
            continue;

        const auto reader = readerFor (entry.file);
        ASSERT_NE (reader, nullptr) << entry.relativePath;
        EXPECT_EQ (reader->sampleRate, 44100.0);
        EXPECT_EQ (reader->bitsPerSample, 16u);
        EXPECT_GT (reader->lengthInSamples, 0);
        ++formats[reader->getFormatName()];
        monoFiles += reader->numChannels == 1 ? 1 : 0;
        // Together with the count of mono files below, this pins the one mono file to a single
        // path.
        EXPECT_TRUE (reader->numChannels == 2 || entry.relativePath == "101/A_chords_1.wav") << entry.relativePath;
    }

    EXPECT_EQ (formats["FLAC file"], 1);
    EXPECT_EQ (monoFiles, 1);

    const auto lengthOf = [&] (const char* path)
    {
        const auto reader = readerFor (universe.getAssetsFolder().getChildFile (path));
        // A length of -1 equals none of the expected ones, so a file that won't open fails the
        // comparison instead of crashing the test.
        return reader != nullptr ? reader->lengthInSamples : -1;
    };

    // At 120 beats per minute and 44100 frames a second a beat lasts 44100 * 60 / 120 = 22050
    // frames, so the phrase is 2 beats long and the first drum loop 8.
    EXPECT_EQ (lengthOf ("101/phrase.flac"), 2 * 22050);
    EXPECT_EQ (lengthOf ("101/A_drums_1.wav"), 8 * 22050);
    EXPECT_EQ (lengthOf ("101/A_drums_kick_2.wav"), 4 * 22050);
    // Four beats of 27562.5 frames make exactly 110250. Rounding the beat to a whole frame before
    // multiplying would give 110248 or 110252.
    EXPECT_EQ (lengthOf ("102/C_bass_1.wav"), 110250); // 96 beats per minute: 27562.5 frames a beat
}

TEST (DemoUniverse, analyticsAreMeasuredFromTheFilesAndSpreadByRole)
{
    TemporaryFolder folder;
    const auto universe = DemoUniverse::generate (folder.getFolder(), twoPackages);
    std::map<std::string, std::vector<double>> loopLufsByPart;

    for (const auto& record : universe.getCatalogue().at ("samples"))
    {
        const auto sample = sampleWithAnalytics (universe, record);
        ASSERT_TRUE (sample->hasAnalytics) << sample->name;
        EXPECT_TRUE (std::isfinite (sample->lufs));
        EXPECT_LT (sample->rmsDb, sample->peakDb);
        EXPECT_LE (sample->peakDb, 0.0);
        EXPECT_EQ (sample->onsetCount, static_cast<int> (StringHelper::explode (record.at ("transients"), ';').size()));
        EXPECT_EQ (sample->mfccCurve.empty(), false);

        // The key is the whole parts string, so a loop listed for several parts would not count
        // towards A, B or C. Themes stay out of the means.
        if (record.at ("type") == "loop" && ! record.at ("isTheme").get<bool>())
            loopLufsByPart[record.at ("parts")].push_back (sample->lufs);
    }

    // An empty vector gives 0 / 0, which is not a number and fails the comparisons below, so a
    // part without loops can't pass.
    const auto meanOf = [] (const std::vector<double>& values) { return std::accumulate (values.begin(), values.end(), 0.0) / static_cast<double> (values.size()); };
    // The means must rise by more than 4 from part to part: with A at -30, B has to lie above -26.
    EXPECT_LT (meanOf (loopLufsByPart["A"]) + 4.0, meanOf (loopLufsByPart["B"]));
    EXPECT_LT (meanOf (loopLufsByPart["B"]) + 4.0, meanOf (loopLufsByPart["C"]));

    // The figures are those of the decoded files, mono and FLAC included.
    for (const auto* name : { "A_chords_1.wav", "phrase.flac", "C_drums_kick_1.wav" })
    {
        const auto file = universe.getAssetsFolder().getChildFile ("101").getChildFile (name);
        const auto reader = readerFor (file);
        // The buffer takes the reader's own channel count, so the mono file is measured as one
        // channel and not as a doubled pair.
        juce::AudioBuffer<float> audio (static_cast<int> (reader->numChannels), static_cast<int> (reader->lengthInSamples));
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        const auto measured = LoudnessMeasurement::measure (audio, reader->sampleRate);

        AudioFile sample (name);
        sample.path = file.getFullPathName().toStdString();
        sample.loadAnalytics();
        EXPECT_NEAR (sample.lufs, measured.lufs, 0.01) << name;
        EXPECT_NEAR (sample.rmsDb, measured.rmsDb, 0.01) << name;
        EXPECT_NEAR (sample.peakDb, measured.peakDb, 0.01) << name;
    }
}

TEST (DemoUniverse, theSeedFixesEveryByte)
{
    TemporaryFolder first, second, third;
    const DemoUniverseOptions small { 11, 1, 5 };
    const auto a = DemoUniverse::generate (first.getFolder(), small);
    const auto b = DemoUniverse::generate (second.getFolder(), small);
    // Differs from the other two in the seed alone, so its files can be compared with theirs
    // position by position.
    const auto c = DemoUniverse::generate (third.getFolder(), { 12, 1, 5 });

    ASSERT_EQ (a.getFiles().size(), b.getFiles().size());
    size_t differing = 0;
    for (size_t i = 0; i < a.getFiles().size(); ++i)
    {
        EXPECT_EQ (a.getFiles()[i].sha256, b.getFiles()[i].sha256) << a.getFiles()[i].relativePath;
        differing += a.getFiles()[i].sha256 != c.getFiles()[i].sha256 ? 1u : 0u;
    }

    EXPECT_EQ (a.getCatalogue(), b.getCatalogue());
    // Not all files have to change with the seed, but more than half must: with 30 files, at least
    // 16.
    EXPECT_GT (differing, a.getFiles().size() / 2);
}

TEST (DemoUniverse, rejectsOptionsOutOfRangeAndMissingUniverses)
{
    TemporaryFolder folder;
    // One value is out of range in each set: no packages, 100 packages, and 4 loops a part. The
    // seed test above shows that 1 package and 5 loops are accepted.
    for (const auto& options : { DemoUniverseOptions { 1, 0, 5 }, DemoUniverseOptions { 1, 100, 5 }, DemoUniverseOptions { 1, 1, 4 } })
        EXPECT_THROW (DemoUniverse::generate (folder.getFolder(), options), std::invalid_argument);

    // The rejected calls above used this folder too, so this also shows that they left no universe
    // behind that could be opened.
    EXPECT_THROW (DemoUniverse::open (folder.getFolder()), std::runtime_error);
    folder.getChildFile ("manifest.json").replaceWithText ("{}");
    EXPECT_THROW (DemoUniverse::open (folder.getFolder()), std::runtime_error);
}
