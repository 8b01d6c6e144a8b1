#pragma once

#include <vector>

/*
    Loudness arithmetic shared by the composition: loops add up as powers, and every target or
    limit is compared with a small tolerance so that analysis rounding does not flip a decision.
*/

/** How far (in LUFS) a value may fall short of a target, or pass a limit, and still count. */
constexpr double lufsTolerance = 0.01;

/**
    10 * log10 (sum of 10^(L / 10)); minus infinity for no values or a sum that is not above 0.
    Usable values whose powers add up past the largest double still combine to a finite value.
*/
double combineLufs (const std::vector<double>& values);

/** True when lufs is finite and so is its power 10^(lufs / 10): the value takes part in sums. */
bool isUsableLoudness (double lufs) noexcept;

/** True when value is at least target - lufsTolerance. */
bool reachesLufsTarget (double value, double target) noexcept;

/** True when value is above limit + lufsTolerance. */
bool exceedsLufsLimit (double value, double limit) noexcept;
