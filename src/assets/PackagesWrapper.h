#pragma once

#include "assets/JsonWrapper.h"
#include "engine/Package.h"

#include <vector>

/**
    The catalogue's "packages": the Sound Universes by value, in element order. A package that
    names its sound-logo, pre-listen or image file with anything but a plain file name is left
    out.
*/
class PackagesWrapper : public JsonWrapper
{
public:
    PackagesWrapper (std::string text, AlertBase* alert);

    /** Builds the records from json (see JsonWrapper for what throws). */
    void readRecords();

    /**
        The first package whose id matches an element takes its non-empty "imageUrl", and its
        sound-logo and pre-listen samples (when it has them) "sonicLogoUrl" and "previewUrl".
    */
    void fillUrlAssets (std::string text) override;

    std::vector<Package> packages;

private:
    bool hasPlainFileNames (const Package& package) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackagesWrapper)
};
