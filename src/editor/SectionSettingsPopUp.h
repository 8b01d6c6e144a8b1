#pragma once

#include "editor/DynamicComboBox.h"
#include "project/SectionSettings.h"
#include "ui/PopUpBase.h"
#include "ui/PresetComboBoxLookAndFeel.h"

#include <functional>
#include <memory>
#include <vector>

/**
    "Customize section": the card that opens over a clicked section of the timeline, in which the
    user picks the section's part type, switches its brand melody, or reshuffles it. The card only
    reports the choices through its three callbacks, which the host sets before showing it; the
    host changes the project and the music.

    "Sonic Logo" is offered only when the Sound Universe has a logo sound; a Sonic Logo section of
    one that has none then opens with nothing selected. While "Sonic Logo" is chosen the brand
    melody and reshuffle do not apply and are disabled.

    Shown in a call-out box, which owns it; settings must outlive it. Message thread only.
*/
class SectionSettingsPopUp : public PopUpBase
{
public:
    SectionSettingsPopUp (SectionSettings* settings, bool offerSonicLogo);
    ~SectionSettingsPopUp() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    std::function<void()> onReshuffleClicked;
    std::function<void (bool)> onUseThemeChanged;
    std::function<void (ScorePartType)> onPartTypeChanged;

    PresetComboBoxLookAndFeel comboLookAndFeel;
    std::unique_ptr<DynamicComboBox> partTypeBox;
    std::unique_ptr<juce::ToggleButton> useThemeToggle;
    std::unique_ptr<juce::ImageComponent> themeIcon;
    std::unique_ptr<juce::DrawableButton> reshuffleButton;
    /** The section shown; read, never written. */
    SectionSettings* settings;
    std::vector<int> rowHeights{ 52, 72, 52, 72 };

private:
    void fillPartTypes (bool offerSonicLogo);
    void applyEnableRule();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionSettingsPopUp)
};
