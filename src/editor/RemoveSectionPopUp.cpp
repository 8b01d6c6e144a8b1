/*
 * Asks for a yes or no and passes the answer on through two callbacks, changing nothing itself.
 * The red button and the Return key both end in confirm(), so they cannot drift apart. Painting
 * and placement share rowHeights through RowCards, which keeps the controls inside the drawn rows.
 */
#include "editor/RemoveSectionPopUp.h"

#include "editor/RowCards.h"
#include "ui/ColorProperties.h"
#include "ui/ResourceIcon.h"

RemoveSectionPopUp::RemoveSectionPopUp()
    : PopUpBase ("Remove section ?")
    , cancelButton (std::make_unique<juce::TextButton> ("Cancel"))
    , removeButton (std::make_unique<juce::DrawableButton> ("Yes, remove", juce::DrawableButton::ImageFitted))
{
    removeButton->setButtonText ("Yes, remove");
    ResourceIcon::setDrawnButtonImage (*removeButton, "cross_png");
    removeButton->setColour (juce::DrawableButton::backgroundColourId, ColorProperties::red);

    // Return confirms wherever the user clicked before; a focused button would take it.
    for (auto* button : std::initializer_list<juce::Button*>{ cancelButton.get(), removeButton.get() })
    {
        button->setWantsKeyboardFocus (false);
        addAndMakeVisible (*button);
    }

    cancelButton->onClick = [this]
    {
        if (onCancel)
            onCancel();
    };
    removeButton->onClick = [this]
    { confirm(); };

    // The card takes the keyboard itself, since neither button does; without this keyPressed would
    // not get Return.
    setWantsKeyboardFocus (true);
}

RemoveSectionPopUp::~RemoveSectionPopUp() = default;

void RemoveSectionPopUp::confirm()
{
    if (onConfirm)
        onConfirm();
}

bool RemoveSectionPopUp::keyPressed (const juce::KeyPress& key)
{
    // Only the key code is compared, so modifiers make no difference; false lets the key travel on
    // to the parents.
    if (key.getKeyCode() != juce::KeyPress::returnKey)
        return false;

    confirm();
    return true;
}

void RemoveSectionPopUp::paint (juce::Graphics& g)
{
    RowCards::paint (g, getWidth(), rowHeights);
}

void RemoveSectionPopUp::resized()
{
    const auto width = getWidth();
    RowCards::placeAcross (*titleLabel, width, rowHeights, 0);

    // At a width of 300, half is 134: the buttons are 128 wide and start at 16 and 156, which
    // leaves a gap of 12 and equal margins of 16.
    const auto half = (width - 32) / 2;
    const auto y = RowCards::controlY (rowHeights, 1);
    cancelButton->setBounds (16, y, half - 6, RowCards::controlHeight);
    removeButton->setBounds (half + 22, y, half - 6, RowCards::controlHeight);
}
