#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One row of the application's command table: the command's number, its menu text (an emoji,
    a blank, the words), the menu that shows it and its default key.
*/
struct CommandShortcut
{
    struct Key
    {
        int keyCode = 0;
        juce::ModifierKeys modifiers;
    };

    int commandID = 0;
    juce::String name;
    juce::String category;
    Key shortcut;
    bool hasShortcut = false;
};
