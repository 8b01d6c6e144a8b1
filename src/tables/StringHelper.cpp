/*
 * Splits and joins separated texts, and converts UTF-8 text for JUCE.
 */
#include "tables/StringHelper.h"

std::vector<std::string> StringHelper::explode (const std::string& text, const char& separator)
{
    std::vector<std::string> pieces;
    std::string current;

    for (const auto character : text)
    {
        if (character != separator)
        {
            current += character;
            continue;
        }

        // Skips the gaps left by leading or doubled separators: "a;;b;" gives "a" and "b".
        if (! current.empty())
            pieces.push_back (current);

        current.clear();
    }

    // The last piece has no separator after it, so it is added here.
    if (! current.empty())
        pieces.push_back (current);

    return pieces;
}

std::string StringHelper::implode (const std::vector<std::string>& items, const std::string& separator)
{
    std::string result;

    for (const auto& item : items)
    {
        // Leading empty items leave no separator, but later ones do: "a", "", "b" gives "a;;b".
        if (! result.empty())
            result += separator;

        result += item;
    }

    return result;
}

juce::String StringHelper::fromUtf8 (const std::string& text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}
