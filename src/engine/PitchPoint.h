#pragma once

/** One point of a sample's pitch curve, as the analysis wrote it. */
struct PitchPoint
{
    double time = 0.0;
    double pitch = 0.0;
};
