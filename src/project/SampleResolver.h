#pragma once

#include <unordered_map>

class AudioFile;
class Package;

/**
    Turns the sample ids a project stores back into the samples of one package: its own samples
    first, then those of its FX packs. The sonic-logo sample has no catalogue id; it is stored
    under the id every new sample has (-1), so only event look-ups map that id to it.

    Borrows the package, which must outlive the resolver and not change meanwhile.
*/
class SampleResolver
{
public:
    /** A resolver that finds nothing when package is nullptr. */
    explicit SampleResolver (const Package* package);

    /** The sample with this id, or nullptr when the package has none. */
    AudioFile* findSample (int id) const;

    /** As findSample, except that -1 gives the package's sonic-logo sample (nullptr when its name is empty). */
    AudioFile* findEventSample (int id) const;

    /** The id under which a sonic-logo event is stored. */
    static constexpr int sonicLogoId = -1;

private:
    std::unordered_map<int, AudioFile*> samplesById;
    AudioFile* sonicLogo = nullptr;
};
