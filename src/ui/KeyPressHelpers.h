#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Reading the plain keys that the dialogs answer to, the same way in every dialog. */
namespace KeyPressHelpers
{
/** The keyboard modifiers held with the key (Shift, Control, Alt, Command); mouse buttons do not count. */
inline int keyboardModifiers (const juce::KeyPress& key)
{
    return key.getModifiers().getRawFlags() & juce::ModifierKeys::allKeyboardModifiers;
}

/** True for the key of the lower-case letter in either case (Caps Lock gives the capital). */
inline bool isLetter (const juce::KeyPress& key, char letter)
{
    const auto code = key.getKeyCode();
    return code >= 0 && code <= 255 && juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) == (juce::juce_wchar) letter;
}
} // namespace KeyPressHelpers
