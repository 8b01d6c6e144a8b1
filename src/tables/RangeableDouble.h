#pragma once

/**
    A range of reals with a value drawn inside it when the range is built.

    Equal bounds give min exactly and take no random number; otherwise one rand()-like value is
    taken and the value is computed in single precision, as the composition rules were tuned.
*/
struct RangeableDouble
{
    RangeableDouble (double minimum, double maximum);

    double min = 0.0;
    double max = 0.0;
    double value = 0.0;
};
