/*
 * A juce::ComboBox with an empty component name and nothing more.
 */
#include "editor/DynamicComboBox.h"

DynamicComboBox::DynamicComboBox()
    : juce::ComboBox (juce::String())
{
}

DynamicComboBox::~DynamicComboBox() = default;
