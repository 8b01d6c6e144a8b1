#pragma once

#include <vector>

/*
    Loudness arithmetic shared by the composition: loops add up as powers, and every target or
    limit is compared with a small tolerance so that analysis rounding does not flip a decision.
*/

/** How far (in LUFS) a value may fall short of a target, or pass a limit, and still count. */
constexpr double lufsTolerance = 0.01;

/** 10 * log10 (sum of 10^(L / 10)); minus infinity for no values or a sum that is not above 0. */
double combineLufs (const std::vector<double>& values);

/** True when value is at least target - lufsTolerance. */
bool reachesLufsTarget (double value, double target) noexcept;

/** True when value is above limit + lufsTolerance. */
bool exceedsLufsLimit (double value, double limit) noexcept;
