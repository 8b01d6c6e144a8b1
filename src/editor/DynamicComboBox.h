#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A combo box whose items are put straight into its root pop-up menu, so that each can carry an
    icon. It adds no behaviour of its own. Message thread only.
*/
class DynamicComboBox : public juce::ComboBox
{
public:
    DynamicComboBox();
    ~DynamicComboBox() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DynamicComboBox)
};
