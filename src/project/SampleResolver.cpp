#include "project/SampleResolver.h"

#include "engine/AudioFile.h"
#include "engine/FXPack.h"
#include "engine/Package.h"

SampleResolver::SampleResolver (const Package* package)
{
    if (package == nullptr)
        return;

    // emplace keeps the first sample of an id: the package's own samples win over FX samples.
    for (auto* sample : package->samples)
        if (sample != nullptr)
            samplesById.emplace (sample->id, sample);

    for (const auto* fxPack : package->fxPacks)
        if (fxPack != nullptr)
            for (auto* sample : fxPack->samples)
                if (sample != nullptr)
                    samplesById.emplace (sample->id, sample);

    // A package without a sound logo still carries one with an empty name, which nothing can play.
    if (package->sonicLogo != nullptr && ! package->sonicLogo->name.empty())
        sonicLogo = package->sonicLogo.get();
}

AudioFile* SampleResolver::findSample (int id) const
{
    const auto found = samplesById.find (id);
    return found != samplesById.end() ? found->second : nullptr;
}

AudioFile* SampleResolver::findEventSample (int id) const
{
    return id == sonicLogoId ? sonicLogo : findSample (id);
}
