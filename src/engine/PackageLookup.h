#pragma once

class Package;

/**
    What the project needs of the asset library: its packages by id and its current package.
    The asset library implements it; the project never owns the packages, which outlive it.

    Thread: message thread; the package list must not change while a project is read.
*/
class PackageLookup
{
public:
    virtual ~PackageLookup() = default;

    /** The package with this id (the last one when several share it), or nullptr when the library has none. */
    virtual Package* findPackage (int packageId) = 0;

    /** The package the music is composed with, or nullptr before one is chosen. */
    virtual Package* getCurrentPackage() = 0;

    /** Makes package (never nullptr) the one the music is composed with. */
    virtual void setCurrentPackage (Package* package) = 0;

    /** Makes the package with this id current when the library has it; else nothing changes. */
    void selectPackage (int packageId)
    {
        if (auto* package = findPackage (packageId))
            setCurrentPackage (package);
    }
};
