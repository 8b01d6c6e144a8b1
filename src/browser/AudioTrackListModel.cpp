/*
 * Feeds the list box with rows and passes changes of playing, focus and selection on to the
 * delegate. A refresh compares the row's package by pointer with the three packages remembered
 * here and pushes the result into the component. The delegate may in turn select a row in the list
 * box, which comes back through selectedRowsChanged().
 */
#include "browser/AudioTrackListModel.h"

#include "browser/AudioTrackItem.h"
#include "browser/AudioTrackItemDelegate.h"
#include "ui/ColorProperties.h"

AudioTrackListModel::AudioTrackListModel (AudioTrackItemDelegate* itemDelegate, Package* selected, UserData* user, juce::ListBox* box, std::function<juce::uint32()> millisecondClock)
    : delegate (itemDelegate)
    , selectedPackage (selected)
    , userData (user)
    , listBox (box)
    , clock (std::move (millisecondClock))
{
}

int AudioTrackListModel::getNumRows()
{
    return displayedPackages != nullptr ? (int) displayedPackages->size() : 0;
}

void AudioTrackListModel::paintListBoxItem (int, juce::Graphics& g, int, int, bool)
{
    g.fillAll (ColorProperties::deepBlue700);
}

juce::Component* AudioTrackListModel::refreshComponentForRow (int rowNumber, bool, juce::Component* existingComponentToUpdate)
{
    auto* item = dynamic_cast<AudioTrackItem*> (existingComponentToUpdate);

    if (item == nullptr)
    {
        // The list box only ever hands back components made here.
        jassert (existingComponentToUpdate == nullptr);
        delete existingComponentToUpdate;
        item = new AudioTrackItem (delegate, userData, clock);
    }

    const auto rows = getNumRows();

    // The list box may refresh a row number past the end of the list; the component is then
    // returned without touching a package.
    if (rowNumber < 0 || rowNumber >= rows)
        return item;

    auto* package = (*displayedPackages)[(size_t) rowNumber];

    if (rowNumber == rows - 1)
    {
        item->setPackage (package);
        item->setIsSelected (false);
        item->setIsPlaying (false);
        item->setIsFocused (false);
        item->setIsBottomElement (true);
        return item;
    }

    // A reused component may have been the feedback row, so that mode is undone here. The state
    // setters follow setPackage(), which forgets the playing flag.
    item->setIsBottomElement (false);
    item->setPackage (package);
    item->setIsSelected (package == selectedPackage);

    item->isPlaying = package == playingPackage;

    if (item->isPlaying)
        delegate->clearAllPlaying (item);

    item->setIsPlaying (item->isPlaying);
    item->isFocused = package == focusedPackage;

    if (item->isFocused)
        delegate->selectFocused (item);

    item->setIsFocused (item->isFocused);
    return item;
}

void AudioTrackListModel::selectedRowsChanged (int lastRowSelected)
{
    // Clearing the selection reports row -1, which leaves the focus as it is.
    if (listBox == nullptr || lastRowSelected < 0)
        return;

    // A row outside the view has no component and so is not focused from here.
    if (auto* item = dynamic_cast<AudioTrackItem*> (listBox->getComponentForRowNumber (lastRowSelected)))
    {
        item->isFocused = true;
        delegate->selectFocused (item);
        item->repaint();
    }
}
