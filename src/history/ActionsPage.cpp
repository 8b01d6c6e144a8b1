/*
 * Ties a list model to the page and passes each choice, whether a row click or an arrow key
 * handled by the base class, through select to onItemSelected. The page itself restores nothing.
 */
#include "history/ActionsPage.h"

#include "ui/ColorProperties.h"

ActionsPage::ActionsPage (ProjectDataController* controllerToShow)
    : HistoryPageBase (controllerToShow)
    , model (std::make_unique<HistoryListBoxModel> (controllerToShow))
{
    listBox.setModel (model.get());
    model->onRowClicked = [this] (HistoryAction* entry)
    { select (entry); };

    infoLabel.setText ("The action history is only available for the current session, but the snapshots are saved with the project and remain available when reopening it.",
        juce::dontSendNotification);
    infoLabel.setFont (juce::Font (12.0f));
    infoLabel.setColour (juce::Label::textColourId, ColorProperties::grey.withAlpha ((juce::uint8) 0xd9));
    infoLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (infoLabel);

    // This calls the virtual getItems, which needs the model, so it runs here and not in the base
    // constructor.
    refreshHistory();
    infoLabel.setVisible (controller != nullptr);
}

ActionsPage::~ActionsPage()
{
    // The model is destroyed before the base class's list box, which must not keep a pointer to
    // it.
    listBox.setModel (nullptr);
}

void ActionsPage::resized()
{
    if (!infoLabel.isVisible())
    {
        HistoryPageBase::resized();
        return;
    }

    // A page 300 high gives the note 78 and the list 222; one 50 high gives the note everything.
    const auto labelHeight = juce::jmin (getHeight(), 78);
    infoLabel.setBounds (8, getHeight() - labelHeight, juce::jmax (0, getWidth() - 16), labelHeight);
    listBox.setBounds (0, 0, getWidth(), getHeight() - labelHeight);
}

const HistoryEntryList& ActionsPage::getItems() const
{
    return model->getItems();
}

void ActionsPage::chooseItem (int index)
{
    select (getItemAt (index));
}

void ActionsPage::select (HistoryAction* entry)
{
    if (entry != nullptr && onItemSelected)
        onItemSelected (entry);
}
