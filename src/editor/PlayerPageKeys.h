#pragma once

#include "tables/ScorePartType.h"

#include <juce_gui_basics/juce_gui_basics.h>

/**
    The editing page's own keys, apart from the page: which key does what, the part type the Up
    and Down keys cycle to, and where a step of the play head lands.
*/
namespace PlayerPageKeys
{
enum class Action
{
    none,         ///< not the page's key: it goes on to the application's commands
    nextType,     ///< Up: the section under the play head takes the next part type
    previousType, ///< Down: ... the previous one
    stepBack,     ///< Left: the play head goes one second back
    stepForward,  ///< Right: ... one second forward
    eraseSection, ///< Delete or Backspace: asks to remove the section under the play head
    toggleQaPanel ///< Control with K, for a super user: shows or hides the QA panel
};

/** The page's action for the key; the arrows, Delete and Backspace only without modifiers, K
    only with Control alone (either case of the letter: X11 reports the lower-case code). */
Action actionFor (const juce::KeyPress& key, bool isSuperUser);

/** The six part types in a ring, Sonic Logo and Silence included. */
ScorePartType nextType (ScorePartType type);
ScorePartType previousType (ScorePartType type);

/** The play head step seconds from current, kept from 0 to the video's length. */
double steppedPlayHead (double current, double step, double duration);

constexpr double stepSeconds = 1.0;
} // namespace PlayerPageKeys
