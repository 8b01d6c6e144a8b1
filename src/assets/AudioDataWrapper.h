#pragma once

#include "assets/JsonWrapper.h"
#include "engine/AudioFile.h"

#include <memory>
#include <vector>

/**
    The catalogue's "samples": the samples of every package, in element order. Owns the
    records; packages, the engine and the project reader point into them while the catalogue
    lives (the asset library keeps it for the rest of the run).
*/
class AudioDataWrapper : public JsonWrapper
{
public:
    AudioDataWrapper (std::string text, AlertBase* alert);

    /** Builds the records from json (see JsonWrapper for what throws). */
    void readRecords();

    /** Every sample whose id matches an element takes its non-empty "sampleUrl" and "analytics". */
    void fillUrlAssets (std::string text) override;

    std::vector<AudioFile*> samples;

private:
    void readRecord (const nlohmann::json& element);

    std::vector<std::unique_ptr<AudioFile>> records;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDataWrapper)
};
