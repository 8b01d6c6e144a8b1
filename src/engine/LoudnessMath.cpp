#include "engine/LoudnessMath.h"

#include <cmath>
#include <limits>

double combineLufs (const std::vector<double>& values)
{
    double sum = 0.0;

    for (const auto value : values)
        sum += std::pow (10.0, value / 10.0);

    if (! (sum > 0.0))
        return -std::numeric_limits<double>::infinity();

    return 10.0 * std::log10 (sum);
}

bool reachesLufsTarget (double value, double target) noexcept
{
    return value >= target - lufsTolerance;
}

bool exceedsLufsLimit (double value, double limit) noexcept
{
    return value > limit + lufsTolerance;
}
