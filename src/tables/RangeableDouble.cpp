#include "tables/RangeableDouble.h"

#include "tables/RandomSource.h"

RangeableDouble::RangeableDouble (double minimum, double maximum)
    : min (minimum), max (maximum), value (minimum)
{
    if (min == max)
        return;

    // Each step rounds to single precision; r near 2^31 rounds up so f reaches exactly 1.
    constexpr float twoToMinus31 = 4.656612873077392578125e-10f;
    const auto f = static_cast<float> (RandomSource::current().next31()) * twoToMinus31;
    const auto m = static_cast<float> (min);
    const auto bigM = static_cast<float> (max);
    value = static_cast<double> ((bigM - m) * f + m);
}
