#pragma once

#include "assets/AssetStatus.h"
#include "assets/InitError.h"

#include <vector>

/**
    How the asset library reports the synchronisation to the page that runs it.

    Called from worker threads, from the download threads and from the message thread: an
    implementation hands its user-interface work to the message thread itself and returns at once.
*/
class AssetManagerDelegate
{
public:
    virtual ~AssetManagerDelegate() = default;

    /** The synchronisation is in this stage; progress is the fraction done, 0.0 to 1.0. */
    virtual void notifyAssetStatus (AssetStatus status, double progress) = 0;

    /** Estimated minutes left and mean download speed in MiB per second. */
    virtual void sendDownloadSpeedData (unsigned long minutes, float speed) = 0;

    /** The library is complete; errors lists the asset files that failed. */
    virtual void assetsAreReady (std::vector<InitError> errors) = 0;
};
