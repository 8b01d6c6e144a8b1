/*
 * Adds loudness values as powers and compares them with a shared tolerance. Two values of -20
 * combine to about -17.
 */
#include "engine/LoudnessMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

double combineLufs (const std::vector<double>& values)
{
    double sum = 0.0;

    for (const auto value : values)
        sum += std::pow (10.0, value / 10.0);

    // Written as a negation so that a NaN sum ends here too.
    if (! (sum > 0.0))
        return -std::numeric_limits<double>::infinity();

    if (std::isfinite (sum))
        return 10.0 * std::log10 (sum);

    // Taken relative to the loudest, the powers no longer overflow.
    const auto loudest = *std::max_element (values.begin(), values.end());
    // Two values of 4000 overflow as powers, but relative to the loudest each is 1, giving about
    // 4003.
    double relative = 0.0;

    for (const auto value : values)
        relative += std::pow (10.0, (value - loudest) / 10.0);

    return loudest + 10.0 * std::log10 (relative);
}

bool isUsableLoudness (double lufs) noexcept
{
    // 4000 is finite, yet 10^400 exceeds a double.
    return std::isfinite (lufs) && std::isfinite (std::pow (10.0, lufs / 10.0));
}

bool reachesLufsTarget (double value, double target) noexcept
{
    return value >= target - lufsTolerance;
}

bool exceedsLufsLimit (double value, double limit) noexcept
{
    return value > limit + lufsTolerance;
}
