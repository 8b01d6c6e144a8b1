#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

/** Wall-clock seconds one call of work takes. */
template <typename Work>
double timeSeconds (Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** The middle value (the upper one of an even count); values must not be empty. */
inline double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}
