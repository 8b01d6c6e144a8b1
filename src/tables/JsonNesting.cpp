/*
 * Scans JSON text once, tracking bracket depth and string state, so that both parse functions can
 * refuse deep nesting before the library builds any value. They differ only in reporting a
 * refusal: an exception or a discarded value.
 */
#include "tables/JsonNesting.h"

size_t JsonNesting::findExcess (std::string_view text, int maxDepth) noexcept
{
    auto depth = 0;
    auto inString = false;

    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto character = text[i];

        if (inString)
        {
            if (character == '\\')
                ++i; // the escaped character cannot end the string
            else if (character == '"')
                inString = false;
        }
        else if (character == '"')
        {
            inString = true;
        }
        else if (character == '[' || character == '{')
        {
            // With maxDepth 1, "[{}]" reaches depth 2 at the brace, so offset 1 is returned.
            if (++depth > maxDepth)
                return i;
        }
        else if ((character == ']' || character == '}') && depth > 0)
        {
            // A stray closing bracket is the parser's error; it must not lower the count below zero.
            --depth;
        }
    }

    return std::string_view::npos;
}

nlohmann::json JsonNesting::parse (const std::string& text, int maxDepth)
{
    const auto excess = findExcess (text, maxDepth);
    // The library counts byte positions from 1, hence excess + 1.
    if (excess != std::string_view::npos)
        throw nlohmann::json::parse_error::create (101, excess + 1, "nested more than " + std::to_string (maxDepth) + " levels deep", nullptr);

    return nlohmann::json::parse (text);
}

nlohmann::json JsonNesting::parseOrDiscard (const std::string& text, int maxDepth)
{
    if (! isWithin (text, maxDepth))
        return nlohmann::json::value_t::discarded;

    // Passing false turns off exceptions, so malformed text also yields a discarded value.
    return nlohmann::json::parse (text, nullptr, false);
}
