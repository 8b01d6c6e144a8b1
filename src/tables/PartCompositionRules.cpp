/*
 * Tests a loop subtype against a part's two lists; one in both is refused.
 */
#include "tables/PartCompositionRules.h"

bool isLoopSubTypeAllowed (LoopSubType subType, const PartCompositionRules& rules)
{
    const auto allowed = rules.allowedLoopSubTypes.isEmpty() || rules.allowedLoopSubTypes.contains (subType);
    return allowed && ! rules.forbiddenLoopSubTypes.contains (subType);
}
