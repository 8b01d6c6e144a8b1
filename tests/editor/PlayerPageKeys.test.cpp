/*
 * Checks the functions that turn a key press into a page action, step through the part types and
 * move the play head. No page is built: each function gets its whole input as arguments and the
 * result is compared directly, so the cases share no state and can run in any order.
 */
#include "editor/PlayerPageKeys.h"

#include "GuiTestSupport.h"

namespace
{
using Action = PlayerPageKeys::Action;
using GuiTestSupport::x11KeyPress;

const juce::ModifierKeys none;
const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys alt (juce::ModifierKeys::altModifier);
} // namespace

TEST (PlayerPageKeys, plainKeysActAndKeysWithModifiersGoOn)
{
    struct Case
    {
        // Printed when the row fails, as the loop below runs the whole table in one test.
        const char* name;
        juce::KeyPress key;
        // Decides the outcome for Ctrl+K alone in this table: the same press gives toggleQaPanel
        // with true and none with false.
        bool superUser;
        Action expected;
    };

    const Case cases[] = {
        { "Up", juce::KeyPress (juce::KeyPress::upKey), false, Action::nextType },
        { "Down", juce::KeyPress (juce::KeyPress::downKey), false, Action::previousType },
        { "Left", juce::KeyPress (juce::KeyPress::leftKey), false, Action::stepBack },
        { "Right", juce::KeyPress (juce::KeyPress::rightKey), false, Action::stepForward },
        { "Delete", juce::KeyPress (juce::KeyPress::deleteKey), false, Action::eraseSection },
        { "Backspace", juce::KeyPress (juce::KeyPress::backspaceKey), false, Action::eraseSection },
        { "Shift+Up", juce::KeyPress (juce::KeyPress::upKey, shift, 0), false, Action::none },
        { "Ctrl+Left", juce::KeyPress (juce::KeyPress::leftKey, ctrl, 0), false, Action::none },
        { "Alt+Delete", juce::KeyPress (juce::KeyPress::deleteKey, alt, 0), false, Action::none },
        { "Return", juce::KeyPress (juce::KeyPress::returnKey), false, Action::none },
        { "Ctrl+K as X11 sends it (107)", x11KeyPress ('k', ctrl), true, Action::toggleQaPanel },
        { "Ctrl+K with the capital's code (75)", juce::KeyPress ('K', ctrl, 11), true, Action::toggleQaPanel },
        { "Ctrl+K for a user who is not a super user", x11KeyPress ('k', ctrl), false, Action::none },
        { "Ctrl+Shift+K", x11KeyPress ('k', ctrl.withFlags (juce::ModifierKeys::shiftModifier)), true, Action::none },
        { "Alt+K", x11KeyPress ('k', alt), true, Action::none },
        { "K alone", x11KeyPress ('k'), true, Action::none },
        { "Ctrl+J", x11KeyPress ('j', ctrl), true, Action::none },
    };

    // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
    for (const auto& c : cases)
        EXPECT_EQ (PlayerPageKeys::actionFor (c.key, c.superUser), c.expected) << c.name;
}

TEST (PlayerPageKeys, partTypesCycleThroughAllSix)
{
    using Type = ScorePartType;
    // The ends matter most: after Silence comes Start again, and before Start comes Silence, so
    // stepping never leaves the valid types.
    EXPECT_EQ (PlayerPageKeys::nextType (Type::Start), Type::BuildUp);
    EXPECT_EQ (PlayerPageKeys::nextType (Type::SonicLogo), Type::Silence);
    EXPECT_EQ (PlayerPageKeys::nextType (Type::Silence), Type::Start);
    EXPECT_EQ (PlayerPageKeys::previousType (Type::Start), Type::Silence);
    EXPECT_EQ (PlayerPageKeys::previousType (Type::Climax), Type::BuildUp);
}

TEST (PlayerPageKeys, playHeadStepsStayOnTheVideo)
{
    // A step past either end is held at that end: 0.4 - 1.0 = -0.6 becomes 0.0, and 29.4 + 1.0 =
    // 30.4 becomes the length, 30.0. The two steps from 10.0 stay inside and are not changed.
    EXPECT_EQ (PlayerPageKeys::steppedPlayHead (0.4, -1.0, 30.0), 0.0);
    EXPECT_EQ (PlayerPageKeys::steppedPlayHead (29.4, 1.0, 30.0), 30.0);
    EXPECT_EQ (PlayerPageKeys::steppedPlayHead (10.0, 1.0, 30.0), 11.0);
    EXPECT_EQ (PlayerPageKeys::steppedPlayHead (10.0, -1.0, 30.0), 9.0);
}
