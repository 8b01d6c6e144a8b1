#pragma once

#include "engine/AudioFile.h"
#include "engine/FXPack.h"
#include "engine/Package.h"
#include "engine/PackageLookup.h"

#include <memory>
#include <vector>

/**
    A small in-memory asset library: package 7 "Alpha" (samples 100-103, a sonic logo, FX pack 1
    with sample 900) and package 8 "Beta" (samples 200-201, no logo, no FX pack). Package 7 starts current.
*/
class FakePackageLookup : public PackageLookup
{
public:
    FakePackageLookup()
    {
        packages.reserve (2);
        auto& alpha = addPackage (7, "Alpha", "alpha-logo.wav", { 100, 101, 102, 103 });
        addPackage (8, "Beta", "", { 200, 201 }); // no logo: the catalogue gives its name as ""

        fxPack.id = 1;
        fxPack.samples.push_back (makeSample (900));
        alpha.fxPackIds = { 1 };
        alpha.fxPacks = { &fxPack };

        current = &alpha;
    }

    Package* findPackage (int packageId) override
    {
        for (auto& package : packages)
            if (package.id == packageId)
                return &package;
        return nullptr;
    }

    Package* getCurrentPackage() override { return current; }

    void setCurrentPackage (Package* package) override
    {
        current = package;
        ++selections;
    }

    /** The sample with this id, wherever it lives; nullptr when none has it. */
    AudioFile* sample (int id) const
    {
        for (const auto& file : samples)
            if (file->id == id)
                return file.get();
        return nullptr;
    }

    Package* alpha() { return &packages[0]; }
    Package* beta() { return &packages[1]; }

    std::vector<Package> packages;
    FXPack fxPack;
    Package* current = nullptr;
    int selections = 0;

private:
    AudioFile* makeSample (int id)
    {
        samples.push_back (std::make_unique<AudioFile> ("sample" + std::to_string (id) + ".wav"));
        samples.back()->id = id;
        return samples.back().get();
    }

    Package& addPackage (int id, const char* name, const char* logo, std::initializer_list<int> sampleIds)
    {
        packages.emplace_back (nlohmann::json { { "id", id }, { "name", name }, { "tempo", 120 }, { "sonicLogo", logo } });
        for (auto sampleId : sampleIds)
            packages.back().samples.push_back (makeSample (sampleId));
        return packages.back();
    }

    std::vector<std::unique_ptr<AudioFile>> samples;
};
