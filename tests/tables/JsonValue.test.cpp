/*
 * Pins down how getValue reads a member of a JSON value: a default when there is nothing to read,
 * the JSON library's own conversion when there is, and an exception when the type is wrong or an
 * integer would not fit. The first three tests share one parsed object, while the range test
 * parses its own numbers. Failing conversions go through a helper that also checks the library's
 * error code.
 */
#include "tables/JsonValue.h"

#include <gtest/gtest.h>

namespace
{
const auto element = nlohmann::json::parse (R"({
    "fraction": 7.9, "yes": true, "text": "7", "nothing": null, "count": 12, "negative": -3,
    "list": [1, 2], "object": { "a": 1 }
})");

// Passes when the call throws type_error with id 302, the library's code for a value of the wrong
// type. A call that returns is recorded as a failure without ending the test, so later cases still
// run.
template <typename T>
void expectTypeError (const nlohmann::json& json, const std::string& key)
{
    try
    {
        getValue<T> (json, key);
        ADD_FAILURE() << key << " should not convert";
    }
    catch (const nlohmann::json::type_error& error)
    {
        EXPECT_EQ (error.id, 302) << key;
    }
}
} // namespace

TEST (JsonValue, missingOrNullMembersAndNonObjectsGiveTheDefault)
{
    // An object, an array, null and a bare string. In the object "absent" is missing and "nothing"
    // is null; the other three have no named members, and asking them for one must not throw.
    for (const auto& json : { element, nlohmann::json::array ({ 1, 2 }), nlohmann::json(), nlohmann::json ("text") })
    {
        for (const auto* key : { "absent", "nothing" })
        {
            EXPECT_EQ (getValue<std::string> (json, key), "");
            EXPECT_EQ (getValue<int> (json, key), 0);
            EXPECT_FALSE (getValue<bool> (json, key));
            EXPECT_EQ (getValue<double> (json, key), 0.0);
        }
    }

    EXPECT_EQ (getValue<int> (nlohmann::json::array ({ 1 }), "count"), 0);
}

TEST (JsonValue, convertsMembersAsTheJsonLibraryDoes)
{
    EXPECT_EQ (getValue<int> (element, "fraction"), 7);
    EXPECT_EQ (getValue<int> (element, "yes"), 1);
    EXPECT_EQ (getValue<int> (element, "count"), 12);
    EXPECT_EQ (getValue<int> (element, "negative"), -3);
    EXPECT_EQ (getValue<double> (element, "count"), 12.0);
    EXPECT_EQ (getValue<double> (element, "fraction"), 7.9);
    EXPECT_TRUE (getValue<bool> (element, "yes"));
    EXPECT_EQ (getValue<std::string> (element, "text"), "7");
}

TEST (JsonValue, wrongTypesRaiseTheJsonTypeError)
{
    expectTypeError<int> (element, "text");
    expectTypeError<int> (element, "list");
    expectTypeError<bool> (element, "count");
    // A bool converts to int, as tested above, but not to double: that is the library's own float
    // type, for which it accepts numbers alone.
    expectTypeError<double> (element, "yes");
    expectTypeError<double> (element, "text");
    expectTypeError<std::string> (element, "count");
    expectTypeError<std::string> (element, "object");
}

TEST (JsonValue, integerMembersBeyondTheirRangeRaiseOutOfRange)
{
    const auto numbers = nlohmann::json::parse (R"({
        "max": 2147483647, "min": -2147483648, "maxFraction": 2147483647.9, "minFraction": -2147483648.9,
        "above": 2147483648, "below": -2147483649, "huge": 1e30, "hugeNegative": -1e300, "unsigned": 18446744073709551615
    })");

    EXPECT_EQ (getValue<int> (numbers, "max"), 2147483647);
    EXPECT_EQ (getValue<int> (numbers, "min"), -2147483647 - 1);
    // The range applies after the fraction is cut towards zero: 2147483647.9 lies above the
    // largest int, yet gives 2147483647 and must not throw.
    EXPECT_EQ (getValue<int> (numbers, "maxFraction"), 2147483647);
    EXPECT_EQ (getValue<int> (numbers, "minFraction"), -2147483647 - 1);

    for (const auto* key : { "above", "below", "huge", "hugeNegative", "unsigned" })
        EXPECT_THROW (getValue<int> (numbers, key), std::out_of_range) << key;

    EXPECT_EQ (getValue<double> (numbers, "huge"), 1e30);
    EXPECT_EQ (getValue<int64_t> (numbers, "above"), 2147483648LL);
    EXPECT_EQ (getValue<int64_t> (numbers, "below"), -2147483649LL);

    for (const auto* key : { "huge", "hugeNegative", "unsigned" })
        EXPECT_THROW (getValue<int64_t> (numbers, key), std::out_of_range) << key;
}
