#pragma once

#include "assets/JsonWrapper.h"
#include "engine/FXPack.h"

#include <vector>

/** The catalogue's "fxPacks", in element order; an FX pack has no download address of its own. */
class FxPacksWrapper : public JsonWrapper
{
public:
    FxPacksWrapper (std::string text, AlertBase* alert);

    /** Builds the records from json (see JsonWrapper for what throws). */
    void readRecords();

    std::vector<FXPack> fxPacks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxPacksWrapper)
};
