/*
 * Joins the two history pages to the controller. A page reports the chosen snapshot index or entry
 * through its callback; the pop-up checks it, has the controller restore it, and ends in
 * finishRestore, which tells the owner and takes the keyboard focus back. Arrow keys go to the
 * page on the current tab and come back by the same callbacks.
 */
#include "history/HistoryPopUp.h"

#include "project/ProjectDataController.h"
#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"
#include "ui/KeyPressHelpers.h"

HistoryPopUp::HistoryPopUp (ProjectDataController* controllerToShow)
    : PopUpBase ("Versions History")
    , controller (controllerToShow)
    , snapshotsPage (std::make_unique<SnapshotsPage> (controllerToShow))
    , historyPage (std::make_unique<ActionsPage> (controllerToShow))
{
    titleLabel->setFont (DesignProperties::getFont (DesignProperties::FontType::Subtitle));
    titleLabel->setColour (juce::Label::textColourId, ColorProperties::white);
    addAndMakeVisible (tabs);

    tabs.setOutline (0);
    tabs.setColour (juce::TabbedComponent::backgroundColourId, juce::Colours::transparentBlack);
    tabs.setColour (juce::TabbedComponent::outlineColourId, juce::Colours::transparentBlack);
    tabs.getTabbedButtonBar().setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colours::transparentBlack);
    // The order of these two calls must match snapshotsTabIndex and historyTabIndex. The false
    // leaves ownership of the pages with the unique pointers.
    tabs.addTab ("Snapshots", ColorProperties::deepBlue700, snapshotsPage.get(), false);
    tabs.addTab ("History", ColorProperties::deepBlue700, historyPage.get(), false);

    // Without a controller or a current action, the History tab opens.
    const auto atSnapshot = controller != nullptr && controller->currentAction != nullptr && controller->currentAction->isSnapshot;
    selectTab (atSnapshot ? snapshotsTabIndex : historyTabIndex);

    setWantsKeyboardFocus (true);
    historyPage->onItemSelected = [this] (HistoryAction* entry)
    { restoreEntry (entry); };
    snapshotsPage->onItemSelected = [this] (int index)
    { restoreSnapshot (index); };
}

HistoryPopUp::~HistoryPopUp()
{
    // The page pointers are declared after tabs and so destroyed before it; the tabs must let go
    // of the pages first.
    tabs.clearTabs();
}

void HistoryPopUp::selectTab (int tabIndex)
{
    tabs.setCurrentTabIndex (tabIndex);
}

int HistoryPopUp::getCurrentTabIndex() const
{
    return tabs.getCurrentTabIndex();
}

SnapshotsPage& HistoryPopUp::getSnapshotsPage() noexcept
{
    return *snapshotsPage;
}

ActionsPage& HistoryPopUp::getActionsPage() noexcept
{
    return *historyPage;
}

HistoryPageBase& HistoryPopUp::getCurrentPage() noexcept
{
    // Any other index, even -1 for no tab, counts as the history page.
    if (getCurrentTabIndex() == snapshotsTabIndex)
        return *snapshotsPage;

    return *historyPage;
}

//==============================================================================
void HistoryPopUp::restoreSnapshot (int index)
{
    // The index is checked against the controller's present snapshots, not against the list the
    // page took earlier.
    if (controller == nullptr || index < 0 || (size_t) index >= controller->snapshots.size())
        return;

    controller->restoreSnapshot (controller->snapshots[(size_t) index]);
    finishRestore();
}

void HistoryPopUp::restoreEntry (HistoryAction* entry)
{
    if (controller == nullptr || entry == nullptr)
        return;

    controller->restoreEntry (*entry);
    finishRestore();
}

void HistoryPopUp::finishRestore()
{
    // This pointer turns null if the callback deletes the pop-up, so no member may be touched
    // after the call without checking it.
    juce::Component::SafePointer<HistoryPopUp> self (this);

    if (onHistoryLoaded)
        onHistoryLoaded();

    // The reload may close the pop-up; the keys belong to it as long as it is there.
    if (self != nullptr)
        grabKeyboardFocus();
}

//==============================================================================
bool HistoryPopUp::keyPressed (const juce::KeyPress& key)
{
    // Returning false lets JUCE offer the key to the parent component, so a key with modifiers is
    // not taken for plain S, Return or an arrow.
    if (KeyPressHelpers::keyboardModifiers (key) != 0)
        return false;

    if (KeyPressHelpers::isLetter (key, 's') || key.isKeyCode (juce::KeyPress::returnKey))
    {
        closeEnclosingCallOutBox();
        return true;
    }

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        // The key counts as handled even when the page has no rows to move through.
        getCurrentPage().selectNextRowFromKeyPress (key.isKeyCode (juce::KeyPress::downKey));
        return true;
    }

    return false;
}

void HistoryPopUp::paint (juce::Graphics& g)
{
    g.fillAll (ColorProperties::deepBlue700);
    g.setColour (ColorProperties::deepBlue500);
    // The left, top and right edges fall outside the component and are clipped. Only the bottom
    // edge shows, two pixels deep, ending at y = -6 + 56 = 50, the foot of the title.
    g.drawRect (-6, -6, getWidth() + 12, titleHeight + 6, 2);
}

void HistoryPopUp::resized()
{
    titleLabel->setBounds (0, 0, getWidth(), titleHeight);
    // The tab area ends with the pop-up: the note under the history list shows whole.
    tabs.setBounds (0, titleHeight, getWidth(), getHeight() - titleHeight);
}
