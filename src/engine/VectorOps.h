#pragma once

#include <cstddef>

/**
    The vector routines of the renderer: plain loops over float arrays that the compiler
    vectorises. Every routine accepts n == 0; destination and source may not overlap unless
    they are the same array.
*/
struct VectorOps
{
    VectorOps() = delete;

    static void clear (float* dest, size_t n) noexcept;
    static void fill (float* dest, float value, size_t n) noexcept;

    /** dest[i] += src[i]. */
    static void add (float* dest, const float* src, size_t n) noexcept;

    /** dest[i] += src[i] * factor. */
    static void addScaled (float* dest, const float* src, float factor, size_t n) noexcept;

    /** dest[i] += src[i] * factor * b[i], the product taken from the left. */
    static void addScaledProduct (float* dest, const float* src, float factor, const float* b, size_t n) noexcept;

    /** dest[i] *= src[i]. */
    static void multiply (float* dest, const float* src, size_t n) noexcept;

    /** dest[i] *= factor. */
    static void scale (float* dest, float factor, size_t n) noexcept;

    /** dest[i] = float (i) * step: positions exact in single precision up to 2^24. */
    static void ramp (float* dest, float step, size_t n) noexcept;

    /** dest[i] = |src[i]|. */
    static void absolute (float* dest, const float* src, size_t n) noexcept;

    /** The largest |src[i]|; 0 for n == 0. */
    static float peakMagnitude (const float* src, size_t n) noexcept;

    /**
        dest[i] = table linearly interpolated at positions[i]; positions below 0 read the first
        value, positions at or past the last index read the last. An empty table gives zeros.
    */
    static void lookupClamped (float* dest, const float* table, size_t tableLength,
                               const float* positions, size_t n) noexcept;
};
