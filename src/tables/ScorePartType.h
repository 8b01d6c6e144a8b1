#pragma once

#include <cstdint>

/** The type of a section: also its row index in partDescriptors. */
enum class ScorePartType : int32_t
{
    Start = 0,
    BuildUp = 1,
    Climax = 2,
    BuildDown = 3,
    SonicLogo = 4,
    Silence = 5
};
