/*
 * Gives a dialog its centred title line and reports the dialog's end through onDestroyed; painting
 * is left empty for derived dialogs to fill in.
 */
#include "ui/PopUpBase.h"

#include "ui/DesignProperties.h"

PopUpBase::PopUpBase (juce::String title)
    : titleLabel (std::make_unique<juce::Label> (juce::String(), title))
{
    titleLabel->setFont (DesignProperties::getFont (DesignProperties::FontType::Subtitle));
    titleLabel->setJustificationType (juce::Justification::centred);
    addAndMakeVisible (*titleLabel);
}

PopUpBase::~PopUpBase()
{
    if (onDestroyed)
        onDestroyed();
}

void PopUpBase::paint (juce::Graphics&)
{
}

void PopUpBase::resized()
{
    titleLabel->setBounds (0, 6, getWidth(), 40);
}

void PopUpBase::closeEnclosingCallOutBox()
{
    // Looked up through the parents at call time, so the dialog keeps no pointer to its box.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->exitModalState (0);
}
