/*
 * Hands out one shared, constant rule set, built on first call.
 */
#include "engine/ScorePositionRules.h"

const ScorePositionRules& getScorePositionRules()
{
    static const ScorePositionRules rules;
    return rules;
}
