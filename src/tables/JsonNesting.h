#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

/**
    A linear check of how deeply a JSON text nests, run on the text before it is parsed.

    The JSON library dumps, copies and compares values recursively, so a value nested a hundred
    thousand levels deep exhausts the stack. Every JSON text from outside (server answers,
    catalogues, analytics, sidecars, settings and project files) is therefore refused when it
    nests deeper than anything the program writes or reads, before any value exists.

    Depth counts the arrays and objects open at a point ("[]" is 1, "[{}]" is 2); brackets inside
    strings, escaped quotes included, do not count. Stateless; any thread.
*/
class JsonNesting
{
public:
    /** Far deeper than any answer, catalogue or analytics file the program reads. */
    static constexpr int outsideLimit = 32;

    /** The offset of the first bracket that opens deeper than maxDepth; npos when none does. */
    static size_t findExcess (std::string_view text, int maxDepth) noexcept;

    static bool isWithin (std::string_view text, int maxDepth) noexcept { return findExcess (text, maxDepth) == std::string_view::npos; }

    /** The library's strict parse of a text that nests no deeper than maxDepth.
        @throws nlohmann::json::parse_error when the text is deeper or is not JSON */
    static nlohmann::json parse (const std::string& text, int maxDepth = outsideLimit);

    /** As parse, but a text it refuses gives a discarded value instead of an exception. */
    static nlohmann::json parseOrDiscard (const std::string& text, int maxDepth = outsideLimit);
};
