#pragma once

#include "engine/ScorePart.h"

#include <gtest/gtest.h>

/** A part without loudness targets: targets 0.0 and every ratio -1 ("does not apply"). */
inline void expectNoLufsTargets (const ScorePart& part)
{
    EXPECT_FALSE (part.useLufsTarget);
    EXPECT_EQ (part.minTargetLoopLufs, 0.0);
    EXPECT_EQ (part.maxTargetLoopLufs, 0.0);
    EXPECT_EQ (part.maxIndividualLoopLufs, 0.0);
    EXPECT_EQ (part.lufsRatioMin, -1.0);
    EXPECT_EQ (part.lufsRatioMax, -1.0);
    EXPECT_EQ (part.maxLufsRatio, -1.0);
}
