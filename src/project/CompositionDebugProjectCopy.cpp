/*
 * Builds a detached copy of the project's state for the debug log, first the package's id and
 * name, then one entry for each section.
 */
#include "project/CompositionDebugProjectCopy.h"

#include "engine/Package.h"
#include "engine/PackageLookup.h"
#include "project/ProjectDataController.h"

namespace
{
juce::String packageNameText (const Package& package)
{
    return juce::String::fromUTF8 (package.name.c_str(), static_cast<int> (package.name.size()));
}

void copyPackage (const ProjectDataController& controller, CompositionDebugProject& copy)
{
    auto* assets = controller.assetManager;
    const auto* current = assets != nullptr ? assets->getCurrentPackage() : nullptr;

    if (current != nullptr)
    {
        copy.hasPackage = true;
        copy.packageId = current->id;
        copy.packageName = packageNameText (*current);
        return;
    }

    // With no current package the project's own id counts, and a negative one means none. An id
    // the library can't find, or a null library, still sets hasPackage but leaves packageName
    // untouched.
    copy.packageId = controller.projectData.packageId;
    copy.hasPackage = copy.packageId >= 0;

    if (const auto* chosen = (copy.hasPackage && assets != nullptr) ? assets->findPackage (copy.packageId) : nullptr)
        copy.packageName = packageNameText (*chosen);
}
} // namespace

CompositionDebugProject copyCompositionDebugProject (const ProjectDataController& controller)
{
    CompositionDebugProject copy;
    copyPackage (controller, copy);

    for (const auto& section : controller.projectData.sections.list)
    {
        // A null section becomes an empty entry instead of being skipped, so entry i still stands
        // for section i.
        if (section != nullptr)
            copy.sections.emplace_back (section->timeMarker);
        else
            copy.sections.emplace_back (std::nullopt);
    }

    return copy;
}
