#pragma once

#include "engine/TrackSettings.h"
#include "ui/PopUpBase.h"
#include "ui/SpeakerButtonLookAndFeel.h"
#include "ui/VolumeSliderLookAndFeel.h"

#include <functional>
#include <memory>
#include <vector>

/**
    The volume card of one playback track: a gain slider from -60 dB (silent) to 0 dB between a
    mute button and a full-volume button. Every change is written at once into the track's
    settings, which the playing song reads, so it is heard without recomposing.

    onVolumeDragEnded tells the host when a gesture on the slider ended (a drag, a click, a wheel
    step); the buttons and the arrow keys (6 dB a step) change the gain without it, so when the card
    goes after such a change that no later gesture covered, onClosedAfterUnrecordedChange tells the
    host once (the host records the change, or a project whose only edit is a mute would look
    unchanged). The card takes
    every key: Return closes its call-out box, other keys do nothing, so Escape and the
    application's shortcuts do not act while it has the focus.

    Shown in a call-out box, which owns it; settings must outlive it. Message thread only.
*/
class VolumePopUp : public PopUpBase
{
public:
    VolumePopUp (juce::String title, TrackSettings* settings);
    ~VolumePopUp() override;

    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    //==============================================================================
    /** After every change of the gain, with the new gain in dB. */
    std::function<void (float)> onVolumeChanged;
    /** When a gesture on the slider ended. */
    std::function<void()> onVolumeDragEnded;
    /** From the destructor, when the buttons or keys changed the gain after the last gesture. */
    std::function<void()> onClosedAfterUnrecordedChange;

    juce::Slider gainSlider;
    TrackSettings* trackSettings;
    VolumeSliderLookAndFeel sliderLookAndFeel;
    std::unique_ptr<juce::DrawableButton> muteButton;
    std::unique_ptr<juce::DrawableButton> speakerButton;
    SpeakerButtonLookAndFeel speakerLookAndFeel;
    SpeakerButtonLookAndFeel muteLookAndFeel;
    std::vector<int> rowHeights{ 52, 52 };
    double minGain = -60.0;
    double maxGain = 0.0;
    double gainStep = 6.0;

private:
    void setGain (double gain);

    bool hasUnrecordedChange = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VolumePopUp)
};
