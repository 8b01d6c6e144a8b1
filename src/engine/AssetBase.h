#pragma once

/** The root of the downloadable assets; holds no data. */
class AssetBase
{
public:
    virtual ~AssetBase() = default;

protected:
    // Assets copy and move as their own types; an AssetBase alone would be a slice.
    AssetBase() = default;
    AssetBase (const AssetBase&) = default;
    AssetBase (AssetBase&&) = default;
    AssetBase& operator= (const AssetBase&) = default;
    AssetBase& operator= (AssetBase&&) = default;
};
