#pragma once

#include <cstdint>
#include <string>

/**
    A position or a duration in musical time: whole bars of 4 beats, whole beats after the bar
    (0 to 3 when normalised) and the part of a beat after them.

    Its text form, kept in project files, is "bar.beat" (empty when both are 0); the fraction is
    never written.
*/
struct ScoreTime
{
    ScoreTime() = default;
    ScoreTime (int32_t bar, int32_t beat, double fraction = 0.0) noexcept;

    /**
        Reads the text form. Pieces are cut at "."; the first is the bar and every later one the
        beat (the last wins); a trailing "." adds nothing. Each piece reads as std::stoi reads it.

        @throws std::invalid_argument for an empty piece or one that does not begin with a number
        @throws std::out_of_range for a number beyond the int range
    */
    explicit ScoreTime (const std::string& text);

    /** The normalised form of a whole number of beats; -1 is bar -1, beat 3. */
    static ScoreTime fromWholeBeats (int32_t beats) noexcept;

    //==============================================================================
    /**
        bar * 4 + beat + fraction. Computed in 64 bits, so a hostile bar read from a file
        cannot overflow.
    */
    double inBeats() const noexcept;

    /** The text form: "" when bar and beat are both 0, else "bar.beat". */
    std::string toString() const;

    bool operator== (const ScoreTime& other) const noexcept;
    bool operator!= (const ScoreTime& other) const noexcept { return ! operator== (other); }

    //==============================================================================
    int32_t bar = 0;
    int32_t beat = 0;
    double fraction = 0.0;
};
