/*
 * Builds a synthetic asset store on disk and the catalogue and manifest that describe it.
 * Generator::run first queues every sound while it builds the catalogue records, then renders,
 * levels, writes and hashes the queue on several threads, and last draws the covers. Sample
 * records start with an empty hash that is filled in once their files exist, so the queue and the
 * "samples" array must stay in step. Seeds and ids come from running counters, which makes the
 * order of the calls part of the output. DemoUniverse::generate saves the result, and
 * DemoUniverse::open reads it back without touching the audio.
 */
#include "DemoUniverse.h"

#include "DemoSound.h"
#include "LoudnessMeasurement.h"
#include "Sha256.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <thread>

namespace
{
constexpr double demoSampleRate = 44100.0;
// Also marks the one package that gets the mono chords loop and the FLAC phrase.
constexpr int firstPackageId = 101;
constexpr int fxPackId = 900;
constexpr int tempos[] = { 120, 96, 128, 110, 100 };
constexpr const char* partNames[] = { "A", "B", "C" };
constexpr double partLevels[] = { -32.0, -25.0, -18.0 }; // LUFS: quiet intro names, loud climax names
// Linear full-scale value, about -0.9 dB.
constexpr float peakCeiling = 0.9f;

// One row per kind of loop: word goes into the file name, subType and instruments into the
// catalogue record.
struct LoopRole
{
    DemoSound::Kind kind;
    const char* word;
    const char* subType;
    const char* instruments;
    int beats;
    // Added to the level of the part, so a role keeps its place in the mix in A, B and C.
    double lufsOffset;
};

// The row order decides which loop number gets which role, and so its id and seed. The row count
// is also the smallest loopsPerPartName that generate accepts, and its error message spells that
// number out.
const LoopRole loopRoles[] = {
    { DemoSound::Kind::DrumsWithKick, "drums_kick", "drums", "kick;hat;snare", 4, 0.5 },
    { DemoSound::Kind::Drums, "drums", "drums", "hat;percussion", 8, -1.0 },
    { DemoSound::Kind::BassLine, "bass", "bassLine", "bass", 4, 0.0 },
    { DemoSound::Kind::Chords, "chords", "chords", "piano", 4, -2.0 },
    { DemoSound::Kind::Melody, "melody", "melody", "synth", 4, -1.0 },
};

// One row per event of a package. Unlike in LoopRole, lufs is the target itself and not an offset.
struct EventRole
{
    DemoSound::Kind kind;
    const char* name;
    const char* subType;
    const char* instruments;
    int beats;
    const char* riserPoint;
    const char* parts;
    double lufs;
};

// Names become file names within one package folder, so they must differ even where the subtype is
// the same, as for the two risers.
const EventRole eventRoles[] = {
    { DemoSound::Kind::Crash, "crash", "crash", "cymbal", 4, "", "", -15.0 },
    { DemoSound::Kind::Riser, "riser", "riser", "fx", 2, "", "", -17.0 },
    { DemoSound::Kind::Riser, "riser_point", "riser", "fx", 4, "0.3", "", -16.0 },
    { DemoSound::Kind::Fill, "fill", "fill", "tom;snare", 1, "", "B;C", -20.0 },
    { DemoSound::Kind::Phrase, "phrase", "phrase", "guitar", 2, "", "A;B", -20.0 },
};

struct Timing
{
    int tempo;

    // At tempo 120 a beat is 60 / 120 * 44100 = 22050 frames.
    double framesPerBeat() const { return 60.0 / tempo * demoSampleRate; }
    // Rounds once, from the start of the sound, so errors do not add up: at tempo 128 a beat is
    // 20671.875 frames and 8 beats give 165375, where eight rounded beats would give 165376.
    size_t frames (double beats) const { return static_cast<size_t> (std::lround (beats * framesPerBeat())); }

    // Starts at beat 0 and leaves out the end: 16 beats in steps of 4 give beats 0, 4, 8 and 12.
    // The step must be positive or the loop does not end.
    std::vector<size_t> transients (int beats, int everyBeats) const
    {
        std::vector<size_t> result;
        for (int beat = 0; beat < beats; beat += everyBeats)
            result.push_back (frames (beat));
        return result;
    }
};

// Bars and left-over beats with four beats to the bar: 8 beats become "2.0" and 2 beats "0.2".
std::string barsText (int beats)
{
    return std::to_string (beats / 4) + "." + std::to_string (beats % 4);
}

// Joins with the semicolon on which DemoUniverseLibrary splits the text again; an empty list gives
// an empty string.
std::string joined (const std::vector<size_t>& values)
{
    juce::StringArray texts;
    for (const auto value : values)
        texts.add (juce::String (static_cast<juce::int64> (value)));
    return texts.joinIntoString (";").toStdString();
}

// Stand-in values of the maker's analysis: one frame per half second, from the frame energy.
nlohmann::json mfccCurveOf (const juce::AudioBuffer<float>& audio)
{
    auto curve = nlohmann::json::array();
    const auto frameLength = static_cast<int> (demoSampleRate / 2);

    // The last frame is cut to what is left, so a sound shorter than half a second still gets one
    // frame.
    for (int start = 0; start < audio.getNumSamples(); start += frameLength)
    {
        const auto length = std::min (frameLength, audio.getNumSamples() - start);
        // The small constant keeps the logarithm finite: digital silence gives -100. Only the
        // first channel is read.
        const auto energy = 10.0 * std::log10 (1.0e-10 + audio.getRMSLevel (0, start, length));
        auto frame = nlohmann::json::array ({ start / demoSampleRate });

        // Thirteen values follow the time, so a row holds 14 numbers; dividing by k makes the
        // higher ones smaller.
        for (int k = 1; k <= 13; ++k)
            frame.push_back (energy * std::cos (0.7 * k) / k);

        curve.push_back (frame);
    }

    return curve;
}

nlohmann::json analyticsOf (const DemoSound& sound, const juce::AudioBuffer<float>& audio, const LoudnessMeasurement& loudness)
{
    auto onsets = nlohmann::json::array();
    for (const auto frame : sound.transients)
        onsets.push_back (static_cast<double> (frame) / demoSampleRate);

    // Stays an empty array for noise and drums, whose fundamental is 0.
    auto pitch = nlohmann::json::array();
    // Two points of time and frequency, at the start and halfway, describe a constant pitch. Each
    // inner list begins with a number, so the JSON library builds nested arrays here and not an
    // object.
    if (const auto fundamental = sound.getFundamental(); fundamental > 0.0)
        pitch = { { 0.0, fundamental }, { audio.getNumSamples() / demoSampleRate / 2.0, fundamental } };

    return { { "lufs", loudness.lufs },
             { "rms_db", loudness.rmsDb },
             { "peak_db", loudness.peakDb },
             { "n_onsets", sound.transients.size() },
             { "onset_times", onsets },
             { "pitch_curve", pitch },
             { "mfcc_curve", mfccCurveOf (audio) } };
}

// Brings the sound near its target loudness (never above the peak ceiling) and onto the 16-bit
// grid the files hold, so what is measured here is what a reader decodes.
void levelAndQuantise (juce::AudioBuffer<float>& audio, double targetLufs)
{
    const auto before = LoudnessMeasurement::measure (audio, demoSampleRate);
    auto gain = std::pow (10.0, (targetLufs - before.lufs) / 20.0);
    // The ceiling wins over the target. With -20 LUFS measured, a peak of 0 dB and a target of
    // -14, the wanted gain is about 2.0 but the limit is 0.9, so the sound ends near -20.9 LUFS.
    gain = std::min (gain, peakCeiling / std::pow (10.0, before.peakDb / 20.0));

    // Each sample is rounded to a multiple of 1/32768, the step of a 16-bit file. The gain has to
    // be applied before the rounding, or the values would leave the grid again.
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (c, i, static_cast<float> (std::round (audio.getSample (c, i) * gain * 32768.0) / 32768.0));
}

// Replaces the file (a plain FileOutputStream would append to it).
std::unique_ptr<juce::FileOutputStream> openForWriting (const juce::File& file)
{
    // Package folders come into being here, with their first file. A folder that could not be made
    // shows up below as a stream that did not open.
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (! stream->openedOk())
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());

    return stream;
}

void writeAudio (const juce::File& file, const juce::AudioBuffer<float>& audio)
{
    std::unique_ptr<juce::AudioFormat> format;

    // The extension alone picks the format; everything but "flac" is written as WAV.
    if (file.hasFileExtension ("flac"))
        format = std::make_unique<juce::FlacAudioFormat>();
    else
        format = std::make_unique<juce::WavAudioFormat>();

    auto stream = openForWriting (file);
    // The writer takes over the stream only if it could be created. Until the null check has
    // passed, the unique_ptr must keep it, so that the stream is closed when the function throws.
    std::unique_ptr<juce::AudioFormatWriter> writer (
        format->createWriterFor (stream.get(), demoSampleRate, static_cast<unsigned int> (audio.getNumChannels()), 16, {}, 0));
    if (writer == nullptr)
        throw std::runtime_error ("cannot encode " + file.getFullPathName().toStdString());

    stream.release(); // the writer owns it now

    // The writer completes the header and closes the file when it is destroyed on return, so size
    // and hash may only be taken after this function has ended.
    if (! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        throw std::runtime_error ("cannot write audio to " + file.getFullPathName().toStdString());
}

void writeText (const juce::File& file, const std::string& text)
{
    auto stream = openForWriting (file);

    // The stream buffers its output, so a full disk may only show after the flush; the comma
    // expression flushes first and then reads the status.
    if (! stream->write (text.data(), text.size()) || (stream->flush(), stream->getStatus().failed()))
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
}

void writeCover (const juce::File& file, int packageId)
{
    juce::Image image (juce::Image::RGB, 64, 64, false);
    // Seven hues in turn: package 101 gives 101 % 7 = 3 and so 3/7, and package 108 has the same
    // colour again.
    const auto hue = static_cast<float> (packageId % 7) / 7.0f;

    // A diagonal gradient whose brightness runs from 0.3 at the top left to 0.3 + 0.01 * 126 / 2 =
    // 0.93 at the bottom right, so it stays below 1.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            image.setPixelAt (x, y, juce::Colour::fromHSV (hue, 0.6f, 0.3f + 0.01f * static_cast<float> (x + y) / 2.0f, 1.0f));

    auto stream = openForWriting (file);
    if (! juce::PNGImageFormat().writeImageToStream (image, *stream))
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
}

// Runs work (0 .. count - 1) on every core; threads are joined before the first error is rethrown.
void forEachInParallel (size_t count, const std::function<void (size_t)>& work)
{
    // Hands out the indices: each increment is atomic, so no two threads get the same one.
    std::atomic<size_t> next { 0 };
    // One slot per index lets threads store errors without a lock, as each writes only to the slot
    // of its own item.
    std::vector<std::exception_ptr> errors (count);

    const auto worker = [&]
    {
        for (auto i = next++; i < count; i = next++)
        {
            // An exception that left a thread function would end the process, so it is kept for
            // the caller. The worker then goes on with the remaining items.
            try
            {
                work (i);
            }
            catch (...)
            {
                errors[i] = std::current_exception();
            }
        }
    };

    std::vector<std::thread> helpers;
    // Starts one helper fewer than there are cores because the calling thread works too.
    // hardware_concurrency may return 0; then there are no helpers and the caller does everything.
    for (auto t = 1u; t < std::max (1u, std::thread::hardware_concurrency()); ++t)
        helpers.emplace_back (worker);

    worker();

    for (auto& helper : helpers)
        helper.join();

    // "First" means the lowest index, not the earliest in time, so the reported error does not
    // depend on thread timing.
    for (const auto& error : errors)
        if (error != nullptr)
            std::rethrow_exception (error);
}

//==============================================================================
class Generator
{
public:
    Generator (const juce::File& root, const DemoUniverseOptions& optionsToUse)
        : assets (root.getChildFile ("Assets")), options (optionsToUse)
    {
    }

    // Call once per Generator, since the queue, the counters and files are not reset.
    nlohmann::json run()
    {
        if (! assets.createDirectory())
            throw std::runtime_error ("cannot make " + assets.getFullPathName().toStdString());

        nlohmann::json catalogue { { "packages", nlohmann::json::array() }, { "samples", nlohmann::json::array() } };
        // The logo takes the first seed. It has no sample record, so its record index stays -1 and
        // no hash is entered for it.
        addSound ("logo.wav", { DemoSound::Kind::SonicLogo, 2, static_cast<int> (2.0 * demoSampleRate), demoSampleRate, { 0 }, 0, nextSeed() }, -14.0);

        for (int index = 0; index < options.packageCount; ++index)
            addPackage (index, catalogue);

        catalogue["tagCollections"] = tagCollections();
        catalogue["fxPacks"] = nlohmann::json::array ({ { { "name", "Demo FX" }, { "id", fxPackId }, { "tempo", tempos[0] }, { "state", true } } });
        catalogue["fxSamples"] = fxSamples();

        // Must follow the last addSound call, including those in fxSamples, because it writes just
        // what is in the queue by then. The sample array must be complete too, as the records are
        // reached by index.
        writeSounds (catalogue["samples"]);
        writeCovers();
        return catalogue;
    }

    // Empty until run has written the files. Each sound is followed by its analytics file, and the
    // covers come last; generate moves the list out.
    std::vector<DemoUniverseFile> files;

private:
    // Holds all that a thread needs to make one sound, so jobs share nothing that changes.
    struct SoundJob
    {
        juce::String relativePath;
        DemoSound sound;
        double targetLufs;
        /** The catalogue sample record that takes the file's size and hash, or -1. */
        int recordIndex;
    };

    // The seed depends on how many sounds were added before, so a new sound in the middle changes
    // all later ones. With seed 7 the logo gets 7 * 7919 + 1 = 55434. Unsigned arithmetic wraps on
    // overflow, which is harmless here.
    uint32_t nextSeed() { return options.seed * 7919u + ++soundCount; }

    // Reads the file back from disk, so it must be completely written and closed.
    DemoUniverseFile entryOf (const juce::String& relativePath) const
    {
        const auto file = assets.getChildFile (relativePath);
        return { relativePath, file, file.getSize(), Sha256::ofFile (file) };
    }

    // Only queues; nothing is rendered yet. Paths must differ in more than their extension, since
    // the analytics file swaps it for "json": phrase.wav and phrase.flac in one folder would both
    // write phrase.json.
    void addSound (const juce::String& relativePath, const DemoSound& sound, double targetLufs, int recordIndex = -1)
    {
        jobs.push_back ({ relativePath, sound, targetLufs, recordIndex });
    }

    /** Writes the sound and its analytics file; returns their file entries. */
    std::pair<DemoUniverseFile, DemoUniverseFile> writeSound (const SoundJob& job) const
    {
        auto audio = job.sound.render();
        levelAndQuantise (audio, job.targetLufs);
        // Measured again because the ceiling may have held the gain back and the rounding changed
        // the samples; the analytics must describe the stored audio.
        const auto loudness = LoudnessMeasurement::measure (audio, demoSampleRate);
        const auto file = assets.getChildFile (job.relativePath);
        const auto analytics = file.withFileExtension ("json");

        writeAudio (file, audio);
        writeText (analytics, analyticsOf (job.sound, audio, loudness).dump());
        return { entryOf (job.relativePath), entryOf (analytics.getRelativePathFrom (assets)) };
    }

    // Sounds are independent: they are written in parallel and listed in the order they were added.
    void writeSounds (nlohmann::json& sampleRecords)
    {
        // Sized beforehand so that each thread assigns its own element and the vector never moves
        // while they run.
        std::vector<std::pair<DemoUniverseFile, DemoUniverseFile>> written (jobs.size());
        forEachInParallel (jobs.size(), [&] (size_t i) { written[i] = writeSound (jobs[i]); });

        for (size_t i = 0; i < jobs.size(); ++i)
        {
            if (jobs[i].recordIndex >= 0)
            {
                // Until now the record held weight 0 and an empty hash from writeSample.
                auto& record = sampleRecords[static_cast<size_t> (jobs[i].recordIndex)];
                record["weight"] = written[i].first.size;
                record["contentHash"] = written[i].first.sha256;
            }

            files.push_back (written[i].first);
            files.push_back (written[i].second);
        }
    }

    // Runs after the sounds on the calling thread and appends the covers in package order.
    void writeCovers()
    {
        for (const auto packageId : coverPackageIds)
        {
            const auto relativePath = juce::String (packageId) + "/cover.png";
            writeCover (assets.getChildFile (relativePath), packageId);
            files.push_back (entryOf (relativePath));
        }
    }

    // Despite the name, it queues the sound and returns a record with defaults, which the callers
    // then fill in. The seed and sample rate of the passed sound are overwritten.
    nlohmann::json writeSample (int packageId, const std::string& name, DemoSound sound, double targetLufs)
    {
        sound.seed = nextSeed();
        sound.sampleRate = demoSampleRate;
        // The counter predicts the position of the returned record in "samples". The caller must
        // append each record before asking for the next, or sizes and hashes land in the wrong
        // ones.
        addSound (juce::String (packageId) + "/" + name, sound, targetLufs, sampleRecordCount++);

        return { { "name", name },
                 { "type", "loop" },
                 { "subType", "" },
                 { "id", packageId * 1000 + ++sampleCountInPackage },
                 { "package", packageId },
                 { "loopIn", "" },
                 { "loopOut", "" },
                 { "gain", 0 },
                 { "parts", "" },
                 { "instruments", "" },
                 { "riserPoint", "" },
                 { "isTheme", false },
                 { "transients", joined (sound.transients) },
                 { "weight", 0 },
                 { "contentHash", "" } };
    }

    // Loop k of a part: k = 7 gives role 7 % 5 = 2, the bass, and variant 7 / 5 + 1 = 2, so part A
    // names it "A_bass_2.wav".
    nlohmann::json loopRecord (int packageId, const Timing& timing, int part, int k)
    {
        const auto& role = loopRoles[static_cast<size_t> (k) % std::size (loopRoles)];
        const auto variant = k / static_cast<int> (std::size (loopRoles)) + 1;
        const auto firstPackage = packageId == firstPackageId;
        // True for one loop only, "101/A_chords_1.wav".
        const auto mono = firstPackage && part == 0 && role.kind == DemoSound::Kind::Chords && variant == 1;
        const auto name = std::string (partNames[part]) + "_" + role.word + "_" + std::to_string (variant) + ".wav";
        // Later variants are 0.8 dB quieter each: the second bass loop of part B aims at -25.0 +
        // 0.0 - 0.8 = -25.8 LUFS.
        const auto lufs = partLevels[part] + role.lufsOffset - 0.8 * (variant - 1);

        DemoSound sound;
        sound.kind = role.kind;
        sound.numChannels = mono ? 1 : 2;
        sound.lengthInSamples = static_cast<int> (timing.frames (role.beats));
        sound.transients = timing.transients (role.beats, 1);
        // Shifts the variant by 3 per part, so that the first melody of A, B and C is rendered
        // with 1, 4 and 7.
        sound.variant = part * 3 + variant;

        auto record = writeSample (packageId, name, sound, lufs);
        record["subType"] = role.subType;
        // The loop ends where the file ends: 4 beats give "1.0".
        record["loopOut"] = barsText (role.beats);
        record["parts"] = partNames[part];
        record["instruments"] = role.instruments;
        return record;
    }

    // An 8-beat loop that belongs to all three parts; "type" keeps the default "loop" from
    // writeSample.
    nlohmann::json themeRecord (int packageId, const Timing& timing)
    {
        DemoSound sound;
        sound.kind = DemoSound::Kind::Theme;
        sound.lengthInSamples = static_cast<int> (timing.frames (8));
        sound.transients = timing.transients (8, 1);

        auto record = writeSample (packageId, "theme.wav", sound, -20.0);
        record["subType"] = "melody";
        record["loopOut"] = barsText (8);
        record["parts"] = "A;B;C";
        record["instruments"] = "strings";
        record["isTheme"] = true;
        return record;
    }

    nlohmann::json eventRecord (int packageId, const Timing& timing, const EventRole& role)
    {
        // Chooses the extension, from which writeAudio later picks the encoder.
        const auto flac = packageId == firstPackageId && role.kind == DemoSound::Kind::Phrase;
        DemoSound sound;
        sound.kind = role.kind;
        sound.lengthInSamples = static_cast<int> (timing.frames (role.beats));
        // Risers declare no transients, so their catalogue text and onset list are empty.
        sound.transients = role.kind == DemoSound::Kind::Riser ? std::vector<size_t>() : timing.transients (role.beats, 1);
        // The package id serves as variant, so the same event differs from package to package.
        sound.variant = packageId;

        auto record = writeSample (packageId, std::string (role.name) + (flac ? ".flac" : ".wav"), sound, role.lufs);
        record["type"] = "event";
        record["subType"] = role.subType;
        record["riserPoint"] = role.riserPoint;
        record["parts"] = role.parts;
        record["instruments"] = role.instruments;
        return record;
    }

    void addPackage (int index, nlohmann::json& catalogue)
    {
        const auto id = firstPackageId + index;
        // Tempos repeat after five packages, so index 5 has tempo 120 again.
        const Timing timing { tempos[static_cast<size_t> (index) % std::size (tempos)] };
        // Sample ids restart in each package, so this must come before its first record.
        sampleCountInPackage = 0;

        // Loops, theme and events come in this order, which fixes their ids. With 20 loops per
        // part name, package 101 has loops 101001 to 101060, the theme 101061 and the events
        // 101062 to 101066.
        for (int part = 0; part < static_cast<int> (std::size (partNames)); ++part)
            for (int k = 0; k < options.loopsPerPartName; ++k)
                catalogue["samples"].push_back (loopRecord (id, timing, part, k));

        catalogue["samples"].push_back (themeRecord (id, timing));

        for (const auto& role : eventRoles)
            catalogue["samples"].push_back (eventRecord (id, timing, role));

        const auto folder = juce::String (id) + "/";
        const auto previewLength = static_cast<int> (8.0 * demoSampleRate);
        // The length is fixed at 8 seconds whatever the tempo. The last click is on beat 12, which
        // even at tempo 96 falls at 7.5 seconds and so inside the sound.
        addSound (folder + "preview.wav", { DemoSound::Kind::Preview, 2, previewLength, demoSampleRate, timing.transients (16, 4), index, nextSeed() }, -16.0);
        coverPackageIds.push_back (id);

        catalogue["packages"].push_back ({ { "name", "Demo Universe " + std::to_string (index + 1) },
                                           { "id", id },
                                           { "tempo", timing.tempo },
                                           { "brand", index % 2 == 0 ? "Melodrift Demo" : "Drift Works" },
                                           { "introParts", "A" },
                                           { "climaxParts", "C" },
                                           { "sonicLogo", "logo.wav" },
                                           { "preview", "preview.wav" },
                                           { "imageName", "cover.png" },
                                           { "isrc", "XX-MDR-26-" + std::to_string (10000 + id) },
                                           { "state", true },
                                           { "tags", index % 2 == 0 ? "calm;electronic;corporate;handmade" : "dark;ambient;travel" },
                                           { "weight", index },
                                           { "fxPackIds", nlohmann::json::array ({ fxPackId }) } });
    }

    // Queues the two sounds and returns their records, which have no size or hash. Their seeds
    // come after those of all packages, so they change with the package count.
    nlohmann::json fxSamples()
    {
        const Timing timing { tempos[0] };
        const auto folder = "FX_" + juce::String (fxPackId) + "/";
        addSound (folder + "fx_riser.wav", { DemoSound::Kind::Riser, 2, static_cast<int> (timing.frames (4)), demoSampleRate, {}, 3, nextSeed() }, -17.0);
        addSound (folder + "fx_crash.wav", { DemoSound::Kind::Crash, 2, static_cast<int> (timing.frames (4)), demoSampleRate, { 0 }, 4, nextSeed() }, -15.0);

        return nlohmann::json::array ({ { { "name", "fx_riser.wav" }, { "id", fxPackId * 1000 + 1 }, { "fxPack", fxPackId }, { "gain", 0 }, { "subType", "riser" }, { "riserPoint", "0.2" } },
                 { { "name", "fx_crash.wav" }, { "id", fxPackId * 1000 + 2 }, { "fxPack", fxPackId }, { "gain", -2 }, { "subType", "crash" }, { "riserPoint", "" } } });
    }

    // Not every tag matches up: "handmade" is used by packages but is in no collection, and
    // "bright" is in a collection but used by no package.
    static nlohmann::json tagCollections()
    {
        return nlohmann::json::array ({ { { "id", 1 }, { "name", "Mood" }, { "tags", "calm;dark;bright" } },
                 { { "id", 2 }, { "name", "Genre" }, { "tags", "electronic;ambient" } },
                 { { "id", 3 }, { "name", "Use" }, { "tags", "corporate;travel" } } });
    }

    juce::File assets;
    DemoUniverseOptions options;
    std::vector<SoundJob> jobs;
    std::vector<int> coverPackageIds;
    uint32_t soundCount = 0;
    int sampleCountInPackage = 0;
    // Counts over all packages, unlike sampleCountInPackage, because it is an index into the whole
    // "samples" array.
    int sampleRecordCount = 0;
};

// Stores relative paths only, so a universe can be moved and opened elsewhere.
nlohmann::json manifestOf (const std::vector<DemoUniverseFile>& files)
{
    auto list = nlohmann::json::array();
    for (const auto& entry : files)
        list.push_back ({ { "path", entry.relativePath.toStdString() }, { "size", entry.size }, { "sha256", entry.sha256 } });
    return { { "files", list } };
}

nlohmann::json readJson (const juce::File& file)
{
    if (! file.existsAsFile())
        throw std::runtime_error ("missing " + file.getFullPathName().toStdString());

    // Turns parse errors into a runtime_error that names the file, the type that open promises its
    // callers.
    try
    {
        return nlohmann::json::parse (file.loadFileAsString().toStdString());
    }
    catch (const nlohmann::json::exception& error)
    {
        throw std::runtime_error ("unreadable " + file.getFullPathName().toStdString() + ": " + error.what());
    }
}
} // namespace

//==============================================================================
DemoUniverse::DemoUniverse (juce::File rootToUse, nlohmann::json catalogueToUse, std::vector<DemoUniverseFile> filesToUse)
    : root (std::move (rootToUse)), catalogue (std::move (catalogueToUse)), files (std::move (filesToUse))
{
}

DemoUniverse DemoUniverse::generate (const juce::File& root, const DemoUniverseOptions& options)
{
    // The limit keeps package ids between 101 and 199, away from 900, the id of the FX pack. Both
    // checks come before anything is written.
    if (options.packageCount < 1 || options.packageCount > 99)
        throw std::invalid_argument ("the package count must lie between 1 and 99");

    if (options.loopsPerPartName < static_cast<int> (std::size (loopRoles)))
        throw std::invalid_argument ("every part name needs at least 5 loops, one of each role");

    Generator generator (root, options);
    auto catalogue = generator.run();
    DemoUniverse universe (root, std::move (catalogue), std::move (generator.files));

    // Written last, once the hashes are in the catalogue; when run throws, neither file is
    // written.
    writeText (universe.getCatalogueFile(), universe.catalogue.dump (2));
    writeText (universe.getManifestFile(), manifestOf (universe.files).dump (2));
    return universe;
}

DemoUniverse DemoUniverse::open (const juce::File& root)
{
    const auto assets = root.getChildFile ("Assets");
    std::vector<DemoUniverseFile> files;

    // Catches missing keys and wrong types in the manifest. The runtime_error from readJson is no
    // JSON exception and passes through with its own message.
    try
    {
        const auto manifest = readJson (root.getChildFile ("manifest.json"));

        // Sizes and hashes are taken from the manifest as they stand; the files are neither read
        // nor checked for existence.
        for (const auto& entry : manifest.at ("files"))
        {
            const juce::String path (entry.at ("path").get<std::string>());
            files.push_back ({ path, assets.getChildFile (path), entry.at ("size").get<juce::int64>(), entry.at ("sha256").get<std::string>() });
        }
    }
    catch (const nlohmann::json::exception& error)
    {
        throw std::runtime_error (std::string ("unreadable manifest: ") + error.what());
    }

    return { root, readJson (root.getChildFile ("catalogue.json")), std::move (files) };
}

// An unknown name makes at() throw the JSON library's out_of_range.
std::string DemoUniverse::getArrayText (const std::string& arrayName) const
{
    return catalogue.at (arrayName).dump();
}

// Searches linearly for an exact match. The pointer refers into this object's list and is valid
// only as long as that list.
const DemoUniverseFile* DemoUniverse::findFile (const juce::String& relativePath) const
{
    for (const auto& entry : files)
        if (entry.relativePath == relativePath)
            return &entry;

    return nullptr;
}
