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

        if (acceptFileNames (package))
            packages.push_back (std::move (package));
    });
}

bool PackagesWrapper::acceptFileNames (Package& package) const
{
    // The loading drops a package whose pre-listen sample it cannot open, so that name decides for the package.
    if (package.preview != nullptr && ! acceptFileName (package.preview->name))
        return false;

    // An empty sound-logo or image name means the package has none, which it can do without.
    if (package.sonicLogo != nullptr && ! package.sonicLogo->name.empty() && ! acceptFileName (package.sonicLogo->name))
        package.sonicLogo->name.clear();

    if (! package.imageName.empty() && ! acceptFileName (package.imageName))
        package.imageName.clear();

    return true;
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
