#include "app/Alert.h"

#include <juce_gui_basics/juce_gui_basics.h>

void Alert::show (AlertType type, std::string message)
{
    juce::MessageManager::callAsync ([type, text = std::move (message)]
        { juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
              juce::String::fromUTF8 (AlertBase::getTitle (type).c_str()),
              juce::String::fromUTF8 (text.data(), (int) text.size())); });
}
