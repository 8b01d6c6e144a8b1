#pragma once

#include "assets/JsonWrapper.h"
#include "engine/Package.h"

#include <vector>

/**
    The catalogue's "packages": the Sound Universes by value, in element order. A sound-logo or
    image file named with anything but a plain file name is refused and the package goes on
    without it; a package whose pre-listen file is so named is left out, since it cannot be
    used without that file.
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
    /** Clears refused sound-logo and image names; false when the package must be left out. */
    bool acceptFileNames (Package& package) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PackagesWrapper)
};
