#pragma once

#include <array>

/** One frame of a sample's MFCC curve, as the analysis wrote it. */
struct MFCCPoint
{
    double time = 0.0;
    std::array<double, 13> coefficients {};
};
