/*
 * Supplies the check list with its rows and is the one place where ticks are changed by row. User
 * clicks arrive through toggle or setTicked, and both end in onChange.
 */
#include "browser/AudioTrackTagListBoxModel.h"

#include "browser/AudioTrackTagListItem.h"
#include "ui/ColorProperties.h"

int AudioTrackTagListBoxModel::getNumRows()
{
    return items.size();
}

void AudioTrackTagListBoxModel::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    g.fillAll (rowIsSelected ? ColorProperties::deepBlue700 : ColorProperties::deepBlue900);
    g.setColour (ColorProperties::deepBlue500);

    // Each separator straddles a row edge, so neighbouring rows draw half a pixel each. The outer
    // edges of the first and last row get none.
    if (rowNumber > 0)
        g.fillRect (0.0f, -0.5f, (float) width, 1.0f);

    if (rowNumber < getNumRows() - 1)
        g.fillRect (0.0f, (float) height - 0.5f, (float) width, 1.0f);
}

juce::Component* AudioTrackTagListBoxModel::refreshComponentForRow (int rowNumber, bool, juce::Component* existingComponentToUpdate)
{
    if (auto* item = dynamic_cast<AudioTrackTagListItem*> (existingComponentToUpdate))
    {
        item->setRow (rowNumber);
        return item;
    }

    // The list box only ever hands back components made here.
    jassert (existingComponentToUpdate == nullptr);
    // The list box gives up the component it passes in, so one that is not reused must be deleted
    // here.
    delete existingComponentToUpdate;
    return new AudioTrackTagListItem (*this, rowNumber);
}

void AudioTrackTagListBoxModel::toggle (int rowNumber)
{
    // The range is checked here too, because the flag is read before setTicked does its own check.
    if (juce::isPositiveAndBelow (rowNumber, (int) tickFlags.size()))
        setTicked (rowNumber, !tickFlags[(size_t) rowNumber]);
}

void AudioTrackTagListBoxModel::setTicked (int rowNumber, bool ticked)
{
    if (!juce::isPositiveAndBelow (rowNumber, (int) tickFlags.size()))
        return;

    // The flag is stored before the callback, which may read the flags.
    tickFlags[(size_t) rowNumber] = ticked;

    if (onChange)
        onChange();
}
