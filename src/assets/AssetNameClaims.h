#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

/**
    Which catalogue record owns each file name inside each folder of the asset store. A record
    claims its file together with the names that file implies (a sample's sidecar and analytics
    file); a record that would share any of them with another record is refused, so fetching,
    checking or deleting the files of one record never touches another's.

    Records that share a file by design (packages naming one sound logo, packages of one id)
    claim it under one owner and so never collide with each other.

    Filled and read by one thread at a time.
*/
class AssetNameClaims
{
public:
    /**
        Claims every name of names in folder ("" for the assets folder itself) for owner. False,
        and nothing claimed, when another owner holds one of them or two of them coincide (a file
        that would be its own sidecar).
    */
    bool claim (const std::string& folder, const std::vector<std::string>& names, const std::string& owner);

    /** Some record claimed name in folder. */
    bool isClaimed (const std::string& folder, const std::string& name) const;

private:
    std::map<std::pair<std::string, std::string>, std::string> owners;
};
