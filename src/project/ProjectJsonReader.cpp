/*
 * Turns JSON values into checked C++ values and throws on a wrong type or range, so that one bad
 * member ends the read. The library's get() checks types; the ranges are checked here.
 */
#include "project/ProjectJsonReader.h"

#include <cmath>
#include <stdexcept>

std::string ProjectJsonReader::readString (nlohmann::json& value)
{
    return value.get<std::string>();
}

bool ProjectJsonReader::readBoolean (nlohmann::json& value)
{
    return value.get<bool>();
}

double ProjectJsonReader::readNumber (nlohmann::json& value)
{
    // get<double>() throws on a boolean, so booleans are mapped to 1 and 0 first.
    if (value.is_boolean())
        return value.get<bool>() ? 1.0 : 0.0;

    const auto number = value.get<double>();
    if (! std::isfinite (number))
        throw std::out_of_range ("a number is not finite");

    return number;
}

int64_t ProjectJsonReader::readWholeNumber (nlohmann::json& value, int64_t lowest, int64_t highest)
{
    const auto outOfRange = [] { return std::out_of_range ("a number is out of range"); };
    int64_t result = 0;

    if (value.is_boolean())
    {
        result = value.get<bool>() ? 1 : 0;
    }
    else if (value.is_number_float())
    {
        // Cut before comparing: with a highest of 10, 10.9 reads as 10 and 11.0 is refused.
        const auto number = std::trunc (readNumber (value));
        // Compared as doubles before the conversion, which is undefined outside int64.
        if (number < (double) lowest || number > (double) highest)
            throw outOfRange();

        result = static_cast<int64_t> (number);
    }
    else if (value.is_number_unsigned())
    {
        const auto number = value.get<uint64_t>();
        // The library's parser stores non-negative integers as unsigned; 2^63 would turn negative
        // in the cast.
        if (number > static_cast<uint64_t> (INT64_MAX))
            throw outOfRange();

        result = static_cast<int64_t> (number);
    }
    else
    {
        result = value.get<int64_t>();
    }

    // For booleans and integers this is the check against the caller's bounds.
    if (result < lowest || result > highest)
        throw outOfRange();

    return result;
}

nlohmann::json& ProjectJsonReader::readList (nlohmann::json& object, const char* key, size_t maxSize)
{
    auto& list = member (object, key);
    // Replaced inside the caller's object, so the returned reference is to an array there that the
    // caller may move from.
    if (list.is_null())
        list = nlohmann::json::array();

    if (! list.is_array())
        throw std::invalid_argument (std::string ("\"") + key + "\" is not a list");

    if (list.size() > maxSize)
        throw std::out_of_range (std::string ("\"") + key + "\" holds too many entries");

    return list;
}
