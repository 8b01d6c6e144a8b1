#pragma once

#include <cstdint>

/** The stage of the asset synchronisation, as the onboarding page shows it. */
enum class AssetStatus : int32_t
{
    /** The catalogue is asked for and compared with the disk. */
    CheckingAssets = 0,
    /** The catalogue could not be had. */
    MissingPackages = 1,
    /** New or updated content can be downloaded. */
    NewAssetsAvailable = 2,
    /** Download addresses are asked for. */
    PreparingDownload = 3,
    /** Files are downloaded. */
    DownloadingAssets = 4,
    /** The samples are loaded. */
    PreparingEngine = 5,
    /** The library is complete. */
    LaunchingApp = 6
};
