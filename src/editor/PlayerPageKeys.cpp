/*
 * Maps a key press to an action of the page and does the small arithmetic behind those actions,
 * holding no state of its own. The modifiers choose the path: a key without any goes to a fixed
 * table, a key with Control alone is tested for one letter, and anything else is no action.
 */
#include "editor/PlayerPageKeys.h"

#include "ui/KeyPressHelpers.h"

namespace
{
constexpr int typeCount = 6;

PlayerPageKeys::Action plainKeyAction (int code)
{
    using Action = PlayerPageKeys::Action;

    if (code == juce::KeyPress::upKey)
        return Action::nextType;
    if (code == juce::KeyPress::downKey)
        return Action::previousType;
    if (code == juce::KeyPress::leftKey)
        return Action::stepBack;
    if (code == juce::KeyPress::rightKey)
        return Action::stepForward;
    if (code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey)
        return Action::eraseSection;

    return Action::none;
}

// Steps must not be negative, since % keeps the sign and would give a value outside the ring.
ScorePartType typeAfter (ScorePartType type, int steps)
{
    return (ScorePartType) (((int) type + steps) % typeCount);
}
} // namespace

namespace PlayerPageKeys
{
Action actionFor (const juce::KeyPress& key, bool isSuperUser)
{
    const auto modifiers = KeyPressHelpers::keyboardModifiers (key);

    if (modifiers == 0)
        return plainKeyAction (key.getKeyCode());

    if (modifiers == juce::ModifierKeys::ctrlModifier && isSuperUser && KeyPressHelpers::isLetter (key, 'k'))
        return Action::toggleQaPanel;

    return Action::none;
}

ScorePartType nextType (ScorePartType type)
{
    return typeAfter (type, 1);
}

ScorePartType previousType (ScorePartType type)
{
    // One step back is five steps forward in a ring of six: 0 becomes 5, and 3 becomes 8 % 6 = 2.
    return typeAfter (type, typeCount - 1);
}

double steppedPlayHead (double current, double step, double duration)
{
    const auto target = current + step;
    // With a length of 10, a step from 9.5 lands on 10 and a step back from 0.4 on 0.
    return target < 0.0 ? 0.0 : juce::jmin (duration, target);
}
} // namespace PlayerPageKeys
