#pragma once

/** The root of the downloadable assets; holds no data. */
class AssetBase
{
public:
    virtual ~AssetBase() = default;
};
