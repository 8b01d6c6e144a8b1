/*
 * Turns slider gestures, button clicks and arrow keys into one gain value held by the slider. The
 * buttons and keys go through setGain, which moves the slider; its value callback then writes the
 * gain into the track's settings and tells the host. That callback comes later from the message
 * loop, so hasUnrecordedChange remembers a step made outside a gesture until a gesture ends or the
 * card is destroyed.
 */
#include "editor/VolumePopUp.h"

#include "editor/RowCards.h"
#include "ui/KeyPressHelpers.h"

VolumePopUp::VolumePopUp (juce::String title, TrackSettings* settings)
    : PopUpBase (std::move (title))
    , trackSettings (settings)
    , muteButton (std::make_unique<juce::DrawableButton> ("Mute", juce::DrawableButton::ImageFitted))
    , speakerButton (std::make_unique<juce::DrawableButton> ("Speaker", juce::DrawableButton::ImageFitted))
{
    speakerLookAndFeel.hasBackground = false;
    muteLookAndFeel.isMuted = true;
    muteLookAndFeel.hasBackground = false;

    speakerButton->setLookAndFeel (&speakerLookAndFeel);
    addAndMakeVisible (*speakerButton);
    muteButton->setLookAndFeel (&muteLookAndFeel);
    addAndMakeVisible (*muteButton);

    gainSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    gainSlider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // Set before the value, since the slider limits a value to its current range; the interval of
    // 0 leaves values unrounded.
    gainSlider.setRange (minGain, maxGain, 0.0);
    // Asynchronous, as every later change: a stored gain below the range is written back at its end.
    gainSlider.setValue (trackSettings->gain.load(), juce::sendNotificationAsync);
    gainSlider.setLookAndFeel (&sliderLookAndFeel);
    addAndMakeVisible (gainSlider);

    gainSlider.onValueChange = [this]
    {
        const auto gain = (float) gainSlider.getValue();
        trackSettings->gain.store (gain);

        if (onVolumeChanged)
            onVolumeChanged (gain);
    };
    gainSlider.onDragEnd = [this]
    {
        // The host hears of this gesture next, which also covers earlier button or key steps.
        hasUnrecordedChange = false;

        if (onVolumeDragEnded)
            onVolumeDragEnded();
    };

    muteButton->onClick = [this]
    { setGain (minGain); };
    speakerButton->onClick = [this]
    { setGain (maxGain); };

    // The card keeps the keys after a click on its controls.
    for (auto* control : std::initializer_list<juce::Component*>{ muteButton.get(), speakerButton.get(), &gainSlider })
        control->setWantsKeyboardFocus (false);

    setWantsKeyboardFocus (true);
}

VolumePopUp::~VolumePopUp()
{
    if (hasUnrecordedChange)
    {
        // The change's own notification is asynchronous and may not have come yet.
        trackSettings->gain.store ((float) gainSlider.getValue());

        if (onClosedAfterUnrecordedChange)
            onClosedAfterUnrecordedChange();
    }

    // The look-and-feels are declared after the controls that use them and so are destroyed first;
    // the controls must let go of them here.
    gainSlider.setLookAndFeel (nullptr);
    muteButton->setLookAndFeel (nullptr);
    speakerButton->setLookAndFeel (nullptr);
}

void VolumePopUp::setGain (double gain)
{
    const auto limited = juce::jlimit (minGain, maxGain, gain);

    // At an end of the range no change is marked: -60 less a step of 6 is -66, limited back to
    // -60.
    if (limited == gainSlider.getValue())
        return;

    hasUnrecordedChange = true;
    gainSlider.setValue (limited, juce::sendNotificationAsync);
}

bool VolumePopUp::keyPressed (const juce::KeyPress& key)
{
    if (KeyPressHelpers::keyboardModifiers (key) != 0)
        return true;

    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::returnKey)
        closeEnclosingCallOutBox();
    else if (code == juce::KeyPress::rightKey)
        setGain (gainSlider.getValue() + gainStep);
    else if (code == juce::KeyPress::leftKey)
        setGain (gainSlider.getValue() - gainStep);

    return true;
}

void VolumePopUp::paint (juce::Graphics& g)
{
    RowCards::paint (g, getWidth(), rowHeights);
}

void VolumePopUp::resized()
{
    // At a width of 300 the mute button spans 16 to 52, the slider 52 to 248 and the speaker
    // button 248 to 284, which leaves 16 on the right as on the left.
    const auto width = getWidth();
    RowCards::placeAcross (*titleLabel, width, rowHeights, 0);

    const auto y = RowCards::controlY (rowHeights, 1);
    gainSlider.setBounds (52, y, juce::jmax (width - 104, 0), RowCards::controlHeight);
    muteButton->setBounds (16, y + 2, 36, 36);
    speakerButton->setBounds (gainSlider.getRight(), y + 2, 36, 36);
}
