#include "tables/JsonValue.h"

#include <gtest/gtest.h>

namespace
{
const auto element = nlohmann::json::parse (R"({
    "fraction": 7.9, "yes": true, "text": "7", "nothing": null, "count": 12, "negative": -3,
    "list": [1, 2], "object": { "a": 1 }
})");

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
    expectTypeError<double> (element, "yes");
    expectTypeError<double> (element, "text");
    expectTypeError<std::string> (element, "count");
    expectTypeError<std::string> (element, "object");
}
