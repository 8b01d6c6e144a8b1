/*
 * Recognises the shortcut and toggles the window found above the content at the time of the key
 * press.
 */
#include "app/FullScreenShortcut.h"

FullScreenShortcut::FullScreenShortcut (juce::Component& content)
    : windowContent (content)
{
}

bool FullScreenShortcut::matches (const juce::KeyPress& key)
{
    const auto modifiers = key.getModifiers().withoutMouseButtons().getRawFlags();
    const auto code = key.getKeyCode();
    // Only codes up to 255 are folded to lower case, so 'F' (70) becomes 'f' (102).
    const auto letter = code <= 255 ? juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) code) : (juce::juce_wchar) code;

    // Equality, not a flag test: Ctrl+Shift+F carries two flags and fails.
    return (modifiers == juce::ModifierKeys::ctrlModifier || modifiers == juce::ModifierKeys::commandModifier) && letter == 'f';
}

bool FullScreenShortcut::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (!matches (key))
        return false;

    auto* window = windowContent.findParentComponentOfClass<juce::ResizableWindow>();

    if (window == nullptr || !window->isOnDesktop())
        return false;

    window->setFullScreen (!window->isFullScreen());
    return true;
}
