/*
 * Converts musical time between text, bars with beats, and a plain count of beats, at 4 beats to
 * the bar.
 */
#include "engine/ScoreTime.h"

#include <vector>

namespace
{
// Keeps empty pieces, except the one after a final point, which adds nothing.
std::vector<std::string> splitAtPoints (const std::string& text)
{
    std::vector<std::string> pieces (1);

    for (const auto character : text)
    {
        if (character == '.')
            pieces.emplace_back();
        else
            pieces.back() += character;
    }

    if (pieces.size() > 1 && pieces.back().empty())
        pieces.pop_back();

    return pieces;
}
} // namespace

ScoreTime::ScoreTime (int32_t barToUse, int32_t beatToUse, double fractionToUse) noexcept
    : bar (barToUse), beat (beatToUse), fraction (fractionToUse)
{
}

ScoreTime::ScoreTime (const std::string& text)
{
    if (text.empty())
        return;

    const auto pieces = splitAtPoints (text);
    bar = std::stoi (pieces.front());

    // Values are not normalised: "0.5" stays bar 0, beat 5.
    for (size_t i = 1; i < pieces.size(); ++i)
        beat = std::stoi (pieces[i]);
}

ScoreTime ScoreTime::fromWholeBeats (int32_t beats) noexcept
{
    // Rounds down so that beat stays 0 to 3: for -5, (5 + 3) / 4 = 2 gives bar -2 and beat -5 + 8
    // = 3. The 64-bit step lets the lowest int be negated.
    const auto wholeBars = beats >= 0 ? beats / 4 : -((-(int64_t) beats + 3) / 4);
    return { static_cast<int32_t> (wholeBars), static_cast<int32_t> (beats - wholeBars * 4), 0.0 };
}

double ScoreTime::inBeats() const noexcept
{
    return static_cast<double> (static_cast<int64_t> (bar) * 4 + beat) + fraction;
}

std::string ScoreTime::toString() const
{
    if (bar == 0 && beat == 0)
        return {};

    return std::to_string (bar) + "." + std::to_string (beat);
}

bool ScoreTime::operator== (const ScoreTime& other) const noexcept
{
    // Compares fields, not time: bar 0, beat 4 differs from bar 1, beat 0, though both are 4
    // beats.
    return bar == other.bar && beat == other.beat && fraction == other.fraction;
}
