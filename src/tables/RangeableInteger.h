#pragma once

#include <cstdint>

/**
    A range of integers with a value drawn inside it when built and again by redraw().

    Only a range whose max exceeds its min takes a random number. The width max - min + 1 must
    fit in 32 bits.
*/
struct RangeableInteger
{
    RangeableInteger (int32_t minimum, int32_t maximum);

    /** Draws value again from the range's own bounds. */
    void redraw();

    int32_t min = 0;
    int32_t max = 0;
    int32_t value = 0;
};
