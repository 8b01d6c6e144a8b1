#pragma once

#include "engine/AssetPackBase.h"
#include "engine/AudioFile.h"
#include "engine/PartLufsRanking.h"
#include "engine/Tag.h"
#include "engine/TagCollection.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class FXPack;

/**
    A Sound Universe: one downloadable package of loops, events and themes in one tempo, with
    its sound-logo and pre-listen samples, image, credits and tags.

    Owns its sound-logo and pre-listen samples; the samples in samples and the packs in fxPacks
    belong to the asset library. Move-only: the asset library keeps packages by value and the
    rest of the program points into that list. Made and linked on the asset library's threads,
    then read on the message thread.
*/
class Package : public AssetPackBase
{
public:
    /**
        Reads one package element of the catalogue; a missing or null key (or a null element)
        gives the field's default.

        @throws nlohmann::json::type_error (302) for a value of the wrong type
    */
    explicit Package (const nlohmann::json& element);

    Package (Package&&) = default;
    Package& operator= (Package&&) = default;
    ~Package() override = default;

    /** The id in decimal. */
    juce::String getFolderName() const override;

    /**
        Rebuilds tagList from tags: each word with the collection that lists it (the
        collections walked by name, the first to list a word keeping it), ordered by collection
        id, words without collection last, ties in tags order. Null collections empty the list.
    */
    void sortTagList (std::map<std::string, TagCollection>* collections);

    /** Loads the analytics of every own and FX-pack sample that has none yet. */
    void loadAnalyticsForAllSamples();

    /** The part names of the first min (count, n) ranking entries, loudest first. */
    std::vector<std::string> getTopPartNames (int count) const;

    /** The part names of the last min (count, n) ranking entries, loudest of them first. */
    std::vector<std::string> getBottomPartNames (int count) const;

    //==============================================================================
    int id = 0;
    std::string name;
    std::string brand;
    /** Beats per minute. */
    int tempo = 0;
    /** Always present; its name may be empty. */
    std::unique_ptr<AudioFile> sonicLogo;
    /** Null when the catalogue names no pre-listen file. */
    std::unique_ptr<AudioFile> preview;
    std::vector<std::string> introParts;
    std::vector<std::string> climaxParts;
    std::vector<std::string> tags;
    std::string imageUrl;
    /** File name of the image inside the package folder. */
    std::string imageName;
    std::string isrc;
    /** Borrowed from the asset library. */
    std::vector<AudioFile*> samples;
    std::unordered_set<std::string> instrumentSet;
    std::unordered_set<std::string> tagSet;
    juce::Image image;
    std::vector<Tag> tagList;
    std::vector<int> fxPackIds;
    /** Borrowed from the asset library. */
    std::vector<FXPack*> fxPacks;
    /** Loudest first. */
    std::vector<PartLufsRanking> partLufsRankings;
    /** true is "Enabled". */
    bool state = false;
    int weight = 0;
};
