#pragma once

#include "DemoUniverse.h"

#include "engine/AudioFile.h"
#include "engine/FXPack.h"
#include "engine/Package.h"

#include <deque>
#include <memory>
#include <vector>

/**
    The packages of a demo Sound Universe as the engine sees them once the asset library has
    read the catalogue: every package with its samples, sound-logo and pre-listen samples and
    FX pack linked, each sample's path, format (from its file header) and analytics known, and
    nothing decoded yet. Owns everything; the pointers it hands out stay valid while it lives.
*/
class DemoUniverseLibrary
{
public:
    explicit DemoUniverseLibrary (const DemoUniverse& universe);

    /** The package with this id, or null. */
    Package* findPackage (int id);

    /** Every sample (package and FX), in catalogue order. */
    const std::deque<AudioFile>& getSamples() const noexcept { return samples; }

    /** Forgets every decoded buffer, so the next render decodes again. */
    void forgetDecodedAudio();

private:
    AudioFile& addSample (const nlohmann::json& record, const juce::File& folder, double tempo);

    std::deque<AudioFile> samples;
    std::deque<FXPack> fxPacks;
    std::deque<Package> packages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DemoUniverseLibrary)
};
