#pragma once

#include "assets/AlertBase.h"

#include <juce_core/juce_core.h>

/** The application's sink for the asset library's catalogue alerts: each one opens a warning
    message box titled after its type, with the message as its text and an "OK" button. Several
    alerts open several boxes.

    show() copies the message, posts the box to the message thread and returns at once, from
    any thread; the posted call holds nothing of this object, so it may go first.
*/
class Alert : public AlertBase
{
public:
    Alert() = default;

    void show (AlertType type, std::string message) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Alert)
};
