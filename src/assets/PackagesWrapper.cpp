#include "assets/PackagesWrapper.h"

#include "tables/JsonValue.h"

#include <algorithm>

PackagesWrapper::PackagesWrapper (std::string text, AlertBase* alertToUse)
    : JsonWrapper (std::move (text), alertToUse)
{
}

void PackagesWrapper::readRecords()
{
    forEachElement (json, [this] (const nlohmann::json& element)
    {
        Package package (element);

        if (hasPlainFileNames (package))
            packages.push_back (std::move (package));
    });
}

bool PackagesWrapper::hasPlainFileNames (const Package& package) const
{
    // An empty sound-logo or image name means the package has none.
    const auto acceptOptional = [this] (const std::string& name) { return name.empty() || acceptFileName (name); };

    return acceptOptional (package.sonicLogo->name)
           && (package.preview == nullptr || acceptFileName (package.preview->name))
           && acceptOptional (package.imageName);
}

void PackagesWrapper::fillUrlAssets (std::string text)
{
    forEachElement (parseArrayText (text), [this] (const nlohmann::json& element)
    {
        const auto id = getValue<int> (element, "id");
        const auto match = std::find_if (packages.begin(), packages.end(), [id] (const Package& package) { return package.id == id; });

        if (match == packages.end())
            return;

        assignIfNotEmpty (match->imageUrl, getValue<std::string> (element, "imageUrl"));

        if (match->sonicLogo != nullptr)
            assignIfNotEmpty (match->sonicLogo->sampleUrl, getValue<std::string> (element, "sonicLogoUrl"));

        if (match->preview != nullptr)
            assignIfNotEmpty (match->preview->sampleUrl, getValue<std::string> (element, "previewUrl"));
    });
}
