/*
 * Keeps one owner per folder and name pair; claim checks the whole list before it writes, so a
 * refusal leaves the map untouched.
 */
#include "assets/AssetNameClaims.h"

#include <algorithm>
#include <set>

bool AssetNameClaims::claim (const std::string& folder, const std::vector<std::string>& names, const std::string& owner)
{
    // A set drops repeats: "a.hash" given twice leaves 1 name against 2, so the claim fails.
    if (std::set<std::string> (names.begin(), names.end()).size() != names.size())
        return false;

    const auto heldByOther = [&] (const std::string& name)
    {
        const auto found = owners.find ({ folder, name });
        return found != owners.end() && found->second != owner;
    };

    if (std::any_of (names.begin(), names.end(), heldByOther))
        return false;

    for (const auto& name : names)
        owners[{ folder, name }] = owner;

    return true;
}

bool AssetNameClaims::isClaimed (const std::string& folder, const std::string& name) const
{
    return owners.count ({ folder, name }) != 0;
}
