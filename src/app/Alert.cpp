/*
 * Queues alerts and opens them as message boxes on the message thread. show() posts the alert
 * there, where it joins the queue and timerCallback() runs at once. Each such call opens at most
 * one box, and the timer runs on for as long as alerts are left in the queue.
 */
#include "app/Alert.h"

#include <juce_gui_basics/juce_gui_basics.h>

Alert::~Alert()
{
    stopTimer();
}

void Alert::show (AlertType type, std::string message)
{
    juce::MessageManager::callAsync ([this, flag = std::weak_ptr<bool> (alive), type, text = std::move (message)]() mutable
        {
            // The weak flag is tested before any member is touched, as this object may be gone
            // when the message runs.
            if (flag.expired())
                return;

            waiting.emplace_back (type, std::move (text));
            timerCallback(); });
}

void Alert::timerCallback()
{
    if (!waiting.empty() && mayOpenBox())
        openNextBox();

    if (waiting.empty())
        stopTimer();
    else if (!isTimerRunning())
        startTimer (retryMilliseconds);
}

void Alert::openNextBox()
{
    // Moved out before pop_front(), which destroys the queue's element.
    const auto [type, text] = std::move (waiting.front());
    waiting.pop_front();

    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
        juce::String::fromUTF8 (AlertBase::getTitle (type).c_str()),
        juce::String::fromUTF8 (text.data(), (int) text.size()));
}

bool Alert::mayOpenBox() const
{
    // The box just opened is modal too: the next one waits for its answer.
    if (juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return false;

    return !(waitWhile && waitWhile());
}
