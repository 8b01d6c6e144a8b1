/*
 * Shows one section's part type and brand melody choice and reports the user's changes through
 * callbacks. The constructor fills the menu, wires the controls and only then loads the section's
 * current values, without notifying anyone. The selected item id is the shared state: it decides
 * which controls are enabled and which part type is reported. Row placement and painting both come
 * from RowCards.
 */
#include "editor/SectionSettingsPopUp.h"

#include "editor/RowCards.h"
#include "timeline/SectionStyle.h"
#include "ui/ResourceIcon.h"

#include <array>

namespace
{
// Item ids are the part type plus one, because a combo box uses id 0 for no selection.
constexpr int sonicLogoItemId = (int) ScorePartType::SonicLogo + 1;

// By part type; the Silence item's picture is empty.
constexpr std::array<const char*, 6> partTypeIcons{ "preset_start_svg", "preset_build_up_svg", "preset_climax_svg", "preset_build_down_svg", "preset_sonic_logo_svg", "blank_svg" };
} // namespace

SectionSettingsPopUp::SectionSettingsPopUp (SectionSettings* sectionSettings, bool offerSonicLogo)
    : PopUpBase ("Customize section")
    , partTypeBox (std::make_unique<DynamicComboBox>())
    , useThemeToggle (std::make_unique<juce::ToggleButton> ("Add Brand Melody"))
    , themeIcon (std::make_unique<juce::ImageComponent> (juce::String()))
    , reshuffleButton (std::make_unique<juce::DrawableButton> ("Reshuffle", juce::DrawableButton::ImageFitted))
    , settings (sectionSettings)
{
    fillPartTypes (offerSonicLogo);

    themeIcon->setImage (ResourceIcon::getImage ("brand_melody_png"));
    // The icon lies on top of the toggle, so clicks on it must pass through to the toggle.
    themeIcon->setInterceptsMouseClicks (false, false);
    reshuffleButton->setButtonText ("Reshuffle");
    ResourceIcon::setDrawnButtonImage (*reshuffleButton, "reshuffle_png");

    addAndMakeVisible (*partTypeBox);
    addAndMakeVisible (*useThemeToggle);
    addAndMakeVisible (*themeIcon);
    addAndMakeVisible (*reshuffleButton);

    useThemeToggle->onClick = [this]
    { onUseThemeChanged (useThemeToggle->getToggleState()); };
    reshuffleButton->onClick = [this]
    { onReshuffleClicked(); };

    partTypeBox->setLookAndFeel (&comboLookAndFeel);
    partTypeBox->onChange = [this]
    {
        // Updates the controls before reporting, so they already match the new type when the
        // callback runs.
        applyEnableRule();
        onPartTypeChanged ((ScorePartType) (partTypeBox->getSelectedId() - 1));
    };

    // The settings are read here without a check, so the caller must pass a non-null pointer.
    const auto& marker = settings->timeMarker;
    partTypeBox->setSelectedId ((int) marker.type + 1, juce::dontSendNotification);
    useThemeToggle->setToggleState (marker.usesTheme, juce::dontSendNotification);
    // Needed explicitly: the selection above sends no notification, so onChange has not applied
    // the rule.
    applyEnableRule();
}

SectionSettingsPopUp::~SectionSettingsPopUp()
{
    // The box keeps a plain pointer to comboLookAndFeel, so it is detached before the members are
    // destroyed.
    partTypeBox->setLookAndFeel (nullptr);
}

void SectionSettingsPopUp::fillPartTypes (bool offerSonicLogo)
{
    auto& menu = *partTypeBox->getRootMenu();

    for (size_t type = 0; type < partTypeIcons.size(); ++type)
    {
        const auto itemId = (int) type + 1;

        // Skipping an item leaves the other ids unchanged, so converting an id back to a part type
        // works with or without the logo.
        if (itemId == sonicLogoItemId && !offerSonicLogo)
            continue;

        menu.addItem (itemId, SectionStyle::nameOf ((ScorePartType) type), true, false, ResourceIcon::createDrawable (partTypeIcons[type]));
    }
}

void SectionSettingsPopUp::applyEnableRule()
{
    // A sonic logo plays the package's logo sound alone: no melody to add, nothing to reshuffle.
    const auto applies = partTypeBox->getSelectedId() != sonicLogoItemId;
    useThemeToggle->setEnabled (applies);
    themeIcon->setEnabled (applies);
    themeIcon->setAlpha (applies ? 1.0f : 0.5f);
    reshuffleButton->setEnabled (applies);
}

void SectionSettingsPopUp::paint (juce::Graphics& g)
{
    RowCards::paint (g, getWidth(), rowHeights);
}

void SectionSettingsPopUp::resized()
{
    // The order here gives each control its row, so rowHeights needs at least as many entries as
    // this array.
    juce::Component* rows[] = { titleLabel.get(), partTypeBox.get(), useThemeToggle.get(), reshuffleButton.get() };

    for (size_t i = 0; i < std::size (rows); ++i)
        RowCards::placeAcross (*rows[i], getWidth(), rowHeights, i);

    partTypeBox->setColour (juce::ComboBox::textColourId, juce::Colours::white);
    // Must follow the loop, which sets the toggle's y. The offset of 10 centres the 20 pixel icon
    // in the 40 pixel control.
    themeIcon->setBounds (156, useThemeToggle->getY() + 10, 20, 20);
}
