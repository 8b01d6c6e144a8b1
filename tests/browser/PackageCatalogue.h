#pragma once

#include "engine/Package.h"

#include <map>
#include <string>
#include <vector>

/** A small catalogue built for the browser's edge cases: packages made from catalogue JSON, with
    their tag sets and tag lists filled as the asset library fills them when loading finishes.
    Not movable: the packages' tag lists point into the collections.
*/
struct PackageCatalogue
{
    struct Entry
    {
        const char* name;
        int tempo;
        const char* brand;
        bool enabled;
        const char* tags;
    };

    explicit PackageCatalogue (const std::vector<Entry>& entries,
        std::map<std::string, TagCollection> tagCollections = {})
        : collections (std::move (tagCollections))
    {
        packages.reserve (entries.size());

        for (const auto& entry : entries)
        {
            auto& package = packages.emplace_back (nlohmann::json{
                { "id", (int) packages.size() + 1 },
                { "name", entry.name },
                { "tempo", entry.tempo },
                { "brand", entry.brand },
                { "state", entry.enabled },
                { "tags", entry.tags },
                { "isrc", "ZZMDR24000" + std::to_string (packages.size() + 10) } });

            package.tagSet.insert (package.tags.begin(), package.tags.end());
            package.sortTagList (&collections);
        }
    }

    PackageCatalogue (const PackageCatalogue&) = delete;
    PackageCatalogue& operator= (const PackageCatalogue&) = delete;

    Package& named (const std::string& name)
    {
        for (auto& package : packages)
            if (package.name == name)
                return package;

        throw std::invalid_argument ("no package named " + name);
    }

    std::map<std::string, TagCollection> collections;
    std::vector<Package> packages;
};

/** The names of the packages, in list order. */
inline std::vector<std::string> namesOf (const std::vector<Package*>& packages)
{
    std::vector<std::string> names;

    for (const auto* package : packages)
        names.push_back (package->name);

    return names;
}
