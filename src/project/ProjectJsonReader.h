#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>

/**
    Strict readers of the values of a project file, shared by the document and the file form.

    They work on the reader's own copy: a member is looked up with the non-const operator[], so
    a null element reads as an empty object, any other element that is not an object is the JSON
    library's type error, and an absent key reads as null and fails its typed conversion. Numbers
    are checked before they are narrowed, so a file cannot reach undefined behaviour.
*/
class ProjectJsonReader
{
public:
    static nlohmann::json& member (nlohmann::json& object, const char* key) { return object[key]; }

    static std::string readString (nlohmann::json& value);
    static bool readBoolean (nlohmann::json& value);

    /** Any JSON number or a boolean; @throws std::out_of_range when not finite */
    static double readNumber (nlohmann::json& value);

    /** Any JSON number (a fraction is cut off) or a boolean; @throws std::out_of_range outside [lowest, highest] */
    static int64_t readWholeNumber (nlohmann::json& value, int64_t lowest, int64_t highest);

    /** The list under key, at most maxSize entries; a missing or null member is an empty list. */
    static nlohmann::json& readList (nlohmann::json& object, const char* key, size_t maxSize = std::numeric_limits<size_t>::max());
};
