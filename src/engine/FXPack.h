#pragma once

#include "engine/AssetPackBase.h"

#include <string>
#include <vector>

class AudioFile;

/** A pack of FX samples shared by several Sound Universes; its samples are borrowed. */
class FXPack : public AssetPackBase
{
public:
    FXPack() = default;
    FXPack (std::string name, int32_t id, int32_t tempo, bool state);

    /** "FX_" and the id in decimal. */
    juce::String getFolderName() const override;

    std::string name;
    int32_t id = 0;
    /** Beats per minute. */
    int32_t tempo = 0;
    bool state = false;
    std::vector<AudioFile*> samples;
};
