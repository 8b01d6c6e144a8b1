#pragma once

#include "tables/EnumList.h"
#include "tables/SampleTaxonomy.h"

/**
    The loop-selection rules of one part type. The engine applies the sorts in the order
    bass lines, loudest drums, quietest drums, kick, each only when its flag is set.
*/
struct PartCompositionRules
{
    EnumList<LoopSubType> forbiddenLoopSubTypes;
    /** Empty admits every subtype. */
    EnumList<LoopSubType> allowedLoopSubTypes;
    bool pickTheme = true;
    bool sortBassLinesFirst = false;
    bool sortKickFirst = false;
    bool sortDrumsLoudestFirst = false;
    bool sortDrumsQuietestFirst = false;
    bool sonicSignatureEvents = false;
    bool drumsNeedNonDrumLoop = true;
    bool checkDrumPartNames = true;
};

/** True when the allowed list is empty or holds the subtype, and the forbidden list does not. */
bool isLoopSubTypeAllowed (LoopSubType subType, const PartCompositionRules& rules);
