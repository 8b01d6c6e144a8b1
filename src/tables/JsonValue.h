#pragma once

#include <nlohmann/json.hpp>

#include <string>

/**
    One typed member of a JSON object, made for std::string, int, bool and double.

    A non-object element, a missing key or a null member gives the type's default ("", 0, false,
    0.0). Otherwise the JSON library converts the member: an int also takes a number (the
    fraction cut off) or a boolean; a member of any other type raises nlohmann's type_error (302),
    which is left to the caller.

    Stateless; any thread.
*/
template <typename T>
T getValue (const nlohmann::json& element, const std::string& key)
{
    static_assert (std::is_same_v<T, std::string> || std::is_same_v<T, int>
                       || std::is_same_v<T, bool> || std::is_same_v<T, double>,
                   "getValue reads text, int, bool and double members only");

    if (! element.is_object())
        return T {};

    const auto member = element.find (key);

    if (member == element.end() || member->is_null())
        return T {};

    return member->template get<T>();
}
