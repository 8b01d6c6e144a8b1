#pragma once

#include "engine/AssetBase.h"

#include <juce_core/juce_core.h>

/**
    A downloadable pack (a Sound Universe or an FX pack): the asset library places a pack's
    downloaded files through this base.
*/
class AssetPackBase : public AssetBase
{
public:
    /** The name of the pack's folder under the assets folder. */
    virtual juce::String getFolderName() const = 0;
};
