/*
 * Checks the float array routines against small hand-computed results. The elementwise routines
 * share one table of cases, each run on a fresh copy of the same input, while peak search and
 * table lookup have their own tests that include zero lengths.
 */
#include "engine/VectorOps.h"

#include <gtest/gtest.h>

#include <vector>

TEST (VectorOps, ElementwiseRoutines)
{
    using Values = std::vector<float>;
    const Values a { 1.0f, -2.0f, 3.0f };
    const Values b { 0.5f, 4.0f, -1.0f };

    struct Case
    {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, which gives routines
        // with different parameters one common signature.
        void (*apply) (Values&, const Values&);
        Values expected;
    };

    // Inputs and results are exactly representable in binary, so comparing floats with == is
    // reliable here. In addScaledProduct the second element is -2 + 4 * 2 * 4 = 30. The absolute
    // case passes the same pointer as source and destination, so it also covers working in place.
    const Case cases[] = {
        { "clear", [] (Values& d, const Values&) { VectorOps::clear (d.data(), d.size()); }, { 0.0f, 0.0f, 0.0f } },
        { "fill", [] (Values& d, const Values&) { VectorOps::fill (d.data(), 2.5f, d.size()); }, { 2.5f, 2.5f, 2.5f } },
        { "add", [] (Values& d, const Values& s) { VectorOps::add (d.data(), s.data(), d.size()); }, { 1.5f, 2.0f, 2.0f } },
        { "addScaled", [] (Values& d, const Values& s) { VectorOps::addScaled (d.data(), s.data(), 2.0f, d.size()); }, { 2.0f, 6.0f, 1.0f } },
        { "addScaledProduct", [] (Values& d, const Values& s) { VectorOps::addScaledProduct (d.data(), s.data(), 2.0f, s.data(), d.size()); }, { 1.5f, 30.0f, 5.0f } },
        { "multiply", [] (Values& d, const Values& s) { VectorOps::multiply (d.data(), s.data(), d.size()); }, { 0.5f, -8.0f, -3.0f } },
        { "scale", [] (Values& d, const Values&) { VectorOps::scale (d.data(), -1.0f, d.size()); }, { -1.0f, 2.0f, -3.0f } },
        { "ramp", [] (Values& d, const Values&) { VectorOps::ramp (d.data(), 0.25f, d.size()); }, { 0.0f, 0.25f, 0.5f } },
        { "absolute", [] (Values& d, const Values&) { VectorOps::absolute (d.data(), d.data(), d.size()); }, { 1.0f, 2.0f, 3.0f } },
    };

    for (const auto& c : cases)
    {
        auto dest = a;
        c.apply (dest, b);
        EXPECT_EQ (dest, c.expected) << c.name;
    }
}

TEST (VectorOps, PeakIsTheLargestMagnitude)
{
    const std::vector<float> values { 0.1f, -0.9f, 0.5f };
    EXPECT_EQ (VectorOps::peakMagnitude (values.data(), values.size()), 0.9f);
    EXPECT_EQ (VectorOps::peakMagnitude (values.data(), 0), 0.0f);
}

TEST (VectorOps, LookupInterpolatesAndClampsAtBothEnds)
{
    const std::vector<float> table { 0.0f, 10.0f, 20.0f };
    // Position 0.25 lies a quarter of the way from 0 to 10, giving 2.5. Position 2 is the last
    // index, and 7 clamps to it.
    const std::vector<float> positions { -1.0f, 0.0f, 0.25f, 1.5f, 2.0f, 7.0f };
    std::vector<float> out (positions.size());

    VectorOps::lookupClamped (out.data(), table.data(), table.size(), positions.data(), positions.size());
    EXPECT_EQ (out, (std::vector<float> { 0.0f, 0.0f, 2.5f, 15.0f, 20.0f, 20.0f }));

    // An empty table must still write zeros; the buffer holds earlier results, so untouched
    // elements would show.
    VectorOps::lookupClamped (out.data(), table.data(), 0, positions.data(), positions.size());
    EXPECT_EQ (out, std::vector<float> (positions.size(), 0.0f));
}
