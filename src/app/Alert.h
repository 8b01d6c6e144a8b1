#pragma once

#include "assets/AlertBase.h"

#include <juce_events/juce_events.h>

#include <deque>
#include <functional>
#include <memory>
#include <utility>

/** The application's sink for the asset library's catalogue alerts: each one opens a warning
    message box titled after its type, with the message as its text and an "OK" button.

    The boxes open one at a time, in the order of the alerts: each waits until the one before it
    is answered, until no other dialog of the program is modal and until waitWhile no longer
    holds, so that no box hides a dialog the user is reading.

    show() copies the message, hands it to the message thread and returns at once, from any
    thread; what it hands over may outlive this object. Everything else: message thread.
*/
class Alert : public AlertBase, private juce::Timer
{
public:
    Alert() = default;
    ~Alert() override;

    void show (AlertType type, std::string message) override;

    /** While it answers true, the boxes wait; empty, they wait only for other dialogs. */
    std::function<bool()> waitWhile;

    /** How often waiting boxes look again whether they may open. */
    static constexpr int retryMilliseconds = 100;

private:
    void timerCallback() override;
    bool mayOpenBox() const;
    void openNextBox();

    std::deque<std::pair<AlertType, std::string>> waiting;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Alert)
};
