/*
 * Draws by remainder, offset from min.
 */
#include "tables/RangeableInteger.h"

#include "tables/RandomSource.h"

RangeableInteger::RangeableInteger (int32_t minimum, int32_t maximum)
    : min (minimum), max (maximum)
{
    redraw();
}

void RangeableInteger::redraw()
{
    // For 2 to 5, a draw of 11 gives 2 + 11 % 4 = 5.
    if (max > min)
        value = min + RandomSource::current().next31() % (max - min + 1);
    else
        value = min;
}
