/*
 * Works through float arrays one element at a time, with n counting floats and the caller vouching
 * for the array lengths. The adding, multiplying and scaling routines build on what dest already
 * holds, while the others that take a dest overwrite it.
 */
#include "engine/VectorOps.h"

#include <cmath>

void VectorOps::clear (float* dest, size_t n) noexcept
{
    fill (dest, 0.0f, n);
}

void VectorOps::fill (float* dest, float value, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
        dest[i] = value;
}

void VectorOps::add (float* dest, const float* src, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
        dest[i] += src[i];
}

void VectorOps::addScaled (float* dest, const float* src, float factor, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
        dest[i] += src[i] * factor;
}

void VectorOps::addScaledProduct (float* dest, const float* src, float factor, const float* b, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
        dest[i] += src[i] * factor * b[i];
}

void VectorOps::multiply (float* dest, const float* src, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
        dest[i] *= src[i];
}

void VectorOps::scale (float* dest, float factor, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
        dest[i] *= factor;
}

void VectorOps::ramp (float* dest, float step, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
        dest[i] = static_cast<float> (i) * step;
}

void VectorOps::absolute (float* dest, const float* src, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
        dest[i] = std::abs (src[i]);
}

float VectorOps::peakMagnitude (const float* src, size_t n) noexcept
{
    float peak = 0.0f;

    for (size_t i = 0; i < n; ++i)
    {
        const auto magnitude = std::abs (src[i]);
        // A NaN sample compares false here and leaves the peak as it was.
        peak = magnitude > peak ? magnitude : peak;
    }

    return peak;
}

void VectorOps::lookupClamped (float* dest, const float* table, size_t tableLength,
                               const float* positions, size_t n) noexcept
{
    // Without this exit, tableLength - 1 would wrap round to a huge index.
    if (tableLength == 0)
    {
        clear (dest, n);
        return;
    }

    const auto last = static_cast<float> (tableLength - 1);

    for (size_t i = 0; i < n; ++i)
    {
        // A NaN position also fails this comparison and reads as 0, so the cast to an index below
        // stays defined.
        const auto clampedLow = positions[i] > 0.0f ? positions[i] : 0.0f;
        const auto position = clampedLow < last ? clampedLow : last;
        const auto index = static_cast<size_t> (position);
        // At the last index both neighbours are the same entry, so nothing past the table is read.
        // With the table 2, 4, 8, position 1.5 gives index 1, fraction 0.5 and 4 + 0.5 * 4 = 6.
        const auto next = index + 1 < tableLength ? index + 1 : index;
        const auto fraction = position - static_cast<float> (index);
        dest[i] = table[index] + fraction * (table[next] - table[index]);
    }
}
