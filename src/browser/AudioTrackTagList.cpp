/*
 * Shows a scrolling list of check rows in a rounded frame, with texts and ticks kept in the model.
 * Filling it takes two steps: setItems replaces the rows, then setCheckedByItems ticks them and
 * reports through the model's onChange. That callback therefore has to belong to the new user of
 * the list before the second step.
 */
#include "browser/AudioTrackTagList.h"

#include "ui/ColorProperties.h"

AudioTrackTagList::AudioTrackTagList()
    : listBox (std::make_unique<juce::ListBox>())
    , model (std::make_unique<AudioTrackTagListBoxModel>())
{
    listBox->setModel (model.get());
    listBox->setRowHeight (rowHeight);
    listBox->setMultipleSelectionEnabled (true);
    listBox->setWantsKeyboardFocus (true);
    listBox->getViewport()->setScrollBarsShown (true, false);
    listBox->setColour (juce::ListBox::backgroundColourId, ColorProperties::deepBlue900);
    addAndMakeVisible (*listBox);
}

AudioTrackTagList::~AudioTrackTagList()
{
    // The rows point at the model: they go first.
    listBox.reset();
}

void AudioTrackTagList::setItems (const juce::StringArray& items)
{
    // Texts and flags are replaced together, before the list refreshes, because the rows read both
    // by the same index.
    model->items = items;
    model->tickFlags.assign ((size_t) items.size(), false);
    listBox->updateContent();
    listBox->deselectAllRows();
    listBox->repaint();
}

void AudioTrackTagList::setCheckedByItems (const juce::StringArray& selected)
{
    // Resizing the flags to the item count makes every index in the loop valid.
    model->tickFlags.assign ((size_t) model->items.size(), false);

    for (int i = 0; i < model->items.size(); ++i)
        model->tickFlags[(size_t) i] = selected.contains (model->items[i]);

    if (model->onChange)
        model->onChange();

    listBox->updateContent();
    listBox->repaint();
}

int AudioTrackTagList::getPreferredHeight() const
{
    // Three rows give 3 * 44 + 12 = 144. Eight would need 352, so they are capped at 338 + 12 =
    // 350 and the list scrolls.
    return juce::jmin (model->items.size() * listBox->getRowHeight(), maximumRowsHeight) + 12;
}

void AudioTrackTagList::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (ColorProperties::deepBlue900);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 10.0f);

    if (w - 1.0f > 0.0f && h - 1.0f > 0.0f)
    {
        g.setColour (ColorProperties::deepBlue500);
        g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 10.0f, 1.0f);
    }
}

void AudioTrackTagList::resized()
{
    // The margins of 6 above and below are the 12 that getPreferredHeight adds, and 1 at each side
    // leaves the outline visible.
    listBox->setBounds (1, 6, juce::jmax (getWidth() - 2, 0), juce::jmax (getHeight() - 12, 0));
}
