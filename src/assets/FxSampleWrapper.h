#pragma once

#include "assets/JsonWrapper.h"
#include "engine/AudioFile.h"

#include <memory>
#include <vector>

/**
    The catalogue's "fxSamples": the samples of every FX pack, in element order, each an event
    without content hash, parts or instruments. Owns the records, as AudioDataWrapper does.
*/
class FxSampleWrapper : public JsonWrapper
{
public:
    FxSampleWrapper (std::string text, AlertBase* alert);

    /** Builds the records from json (see JsonWrapper for what throws). */
    void readRecords();

    /** The first sample whose id matches an element takes its non-empty "sampleUrl". */
    void fillUrlAssets (std::string text) override;

    std::vector<AudioFile*> fxSamples;

private:
    void readRecord (const nlohmann::json& element);

    std::vector<std::unique_ptr<AudioFile>> records;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxSampleWrapper)
};
