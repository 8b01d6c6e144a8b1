#pragma once

#include "DemoUniverseFile.h"
#include "DemoUniverseOptions.h"

#include <nlohmann/json.hpp>

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

/**
    A demo Sound Universe on disk, generated deterministically from a seed for tests,
    benchmarks and the demo run: nobody has to ship audio.

    Under its root folder:
    - "Assets/": the asset store as the asset library lays it out: one folder per package (its
      id) with its samples, pre-listen sample "preview.wav" and image "cover.png"; the shared
      sound-logo sample "logo.wav" directly in "Assets"; the FX pack's samples in "FX_900";
      an analytics JSON file beside every sample. No hash sidecars: the asset library writes
      those when it accepts a file.
    - "catalogue.json": the server's catalogue, one object with the arrays "packages",
      "samples", "tagCollections", "fxPacks" and "fxSamples"; every package sample carries the
      SHA-256 of its file as "contentHash".
    - "manifest.json": every file of "Assets" with its size and SHA-256.

    Each package (tempo 120 for the first) has part names A, B and C with loops of every loop
    subtype (drums with and without a "kick", bass line, chords, melody), a theme melody, and
    events of every subtype (crash, riser, riser with a riser point, fill, phrase). Audio is
    44.1 kHz 16-bit stereo WAV, except one mono chords loop and one FLAC phrase in the first
    package. Loudness (measured, EBU R128) rises from part A to C and varies by role.

    @code
    TemporaryFolder folder;
    const auto universe = DemoUniverse::generate (folder.getFolder(), { 7, 1, 20 });
    const auto samplesText = universe.getArrayText ("samples");
    const auto* loop = universe.findFile ("101/A_drums_kick_1.wav");
    @endcode
*/
class DemoUniverse
{
public:
    /**
        Writes a demo universe under root (made if missing; files of the same names are
        replaced).

        @throws std::invalid_argument for options out of range
        @throws std::runtime_error when a file cannot be written or measured
    */
    static DemoUniverse generate (const juce::File& root, const DemoUniverseOptions& options);

    /**
        Opens a universe generated before, from its catalogue and manifest.

        @throws std::runtime_error when either is missing or unreadable
    */
    static DemoUniverse open (const juce::File& root);

    //==============================================================================
    const juce::File& getRoot() const noexcept { return root; }
    juce::File getAssetsFolder() const { return root.getChildFile ("Assets"); }
    juce::File getCatalogueFile() const { return root.getChildFile ("catalogue.json"); }
    juce::File getManifestFile() const { return root.getChildFile ("manifest.json"); }

    /** The whole catalogue: an object holding the five arrays. */
    const nlohmann::json& getCatalogue() const noexcept { return catalogue; }

    /** The text of one catalogue array ("packages", "samples", ...), as the server client hands it on. */
    std::string getArrayText (const std::string& arrayName) const;

    /** Every file of the assets folder, in a fixed order. */
    const std::vector<DemoUniverseFile>& getFiles() const noexcept { return files; }

    /** The file at a path relative to the assets folder, or null. */
    const DemoUniverseFile* findFile (const juce::String& relativePath) const;

private:
    DemoUniverse (juce::File root, nlohmann::json catalogue, std::vector<DemoUniverseFile> files);

    juce::File root;
    nlohmann::json catalogue;
    std::vector<DemoUniverseFile> files;
};
