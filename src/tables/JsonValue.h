#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

/**
    Whether a JSON number fits the integer type Integer (a fraction is cut off when converting).
    Narrowing a number that does not fit would be undefined, so readers check first.
*/
template <typename Integer>
bool isJsonNumberWithinRange (const nlohmann::json& number)
{
    constexpr auto lowest = std::numeric_limits<Integer>::min();
    constexpr auto highest = std::numeric_limits<Integer>::max();

    if (number.is_number_unsigned())
        return number.get<uint64_t>() <= static_cast<uint64_t> (highest);

    if (number.is_number_integer())
        return number.get<int64_t>() >= lowest && number.get<int64_t>() <= highest;

    // highest + 1 is a power of two, exact as a double.
    const auto value = number.get<double>();
    return value > static_cast<double> (lowest) - 1.0 && value < static_cast<double> (highest) + 1.0;
}

/**
    One typed member of a JSON object, made for std::string, int, int64_t, bool and double.

    A non-object element, a missing key or a null member gives the type's default ("", 0, false,
    0.0). Otherwise the JSON library converts the member: an integer also takes a number (the
    fraction cut off) or a boolean; a member of any other type raises nlohmann's type_error (302),
    and a number beyond the integer's range raises std::out_of_range; both are left to the caller.

    Stateless; any thread.
*/
template <typename T>
T getValue (const nlohmann::json& element, const std::string& key)
{
    static_assert (std::is_same_v<T, std::string> || std::is_same_v<T, int> || std::is_same_v<T, int64_t>
                       || std::is_same_v<T, bool> || std::is_same_v<T, double>,
                   "getValue reads text, int, int64_t, bool and double members only");

    if (! element.is_object())
        return T {};

    const auto member = element.find (key);

    if (member == element.end() || member->is_null())
        return T {};

    if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t>)
        if (member->is_number() && ! isJsonNumberWithinRange<T> (*member))
            throw std::out_of_range ("JSON number beyond the integer range: " + key);

    return member->template get<T>();
}
