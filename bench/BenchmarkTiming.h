#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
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

/** Milliseconds of this thread's processor time: the machine may be shared, and time spent
    waiting for a core is not the measured work's. */
inline double threadMs()
{
    timespec now{};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec * 1000.0 + (double) now.tv_nsec / 1.0e6;
}
