#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the editing page asks of the application that shows it. Message thread. */
class PlayerPageDelegate
{
public:
    virtual ~PlayerPageDelegate() = default;

    /** The user asked to save the project. */
    virtual void onSaveButtonClicked() = 0;

    /** The application's command key mappings, so that its shortcuts keep working while a pop-up
        of the page has the keyboard; may be null. */
    virtual juce::KeyPressMappingSet* getKeyMappings() = 0;
};
