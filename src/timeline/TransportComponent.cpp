/*
 * Joins the timeline slider to the video area through the transport delegate. Slider events come
 * in as the lambdas set in the constructor, for the play head, or as delegate calls, for sections
 * and volume, and go on to the host. In the other direction setVideoPosition moves the slider
 * without a notification, so playback and the user's seeks don't feed each other. Both directions
 * share the time label, which updateTooltip fills, places and shows or hides.
 */
#include "timeline/TransportComponent.h"

#include "project/ProjectDataController.h"
#include "timeline/BeatGrid.h"
#include "timeline/TimelineMath.h"
#include "ui/ColorProperties.h"
#include "ui/DesignProperties.h"

// The slider is built first and is handed this while delegate and the members after it are still
// unset, so a call back from its constructor must not reach them.
TransportComponent::TransportComponent (TransportComponentDelegate* transportDelegate, ProjectDataController* controller)
    : timelineSlider (std::make_unique<TimelineSlider> (this, controller))
    , delegate (transportDelegate)
    , projectDataController (controller)
    , timeTooltip (std::make_unique<juce::Label> (juce::String(), juce::String()))
    , addSectionButton (std::make_unique<juce::TextButton> ("+"))
{
    addAndMakeVisible (*timelineSlider);
    addAndMakeVisible (*timeTooltip);
    addAndMakeVisible (*addSectionButton);

    timeTooltip->setFont (DesignProperties::getFont (DesignProperties::FontType::Control));
    timeTooltip->setColour (juce::Label::textColourId, juce::Colours::white);
    timeTooltip->setText ("00:00:00", juce::dontSendNotification);
    timeTooltip->setJustificationType (juce::Justification::centred);

    addSectionButton->onClick = [this]
    { addSection(); };

    timelineSlider->onDragStart = [this]
    {
        // Saved before onStop, since stopping can clear isPlaying and onDragEnd needs the state
        // from before the drag.
        wasPlayingBeforeDrag = isPlaying;
        delegate->onStop();
    };

    // A click or drag seeks the video and the music at once; the label follows while the button is held.
    timelineSlider->onValueChange = [this]
    {
        const auto seconds = playHead();
        delegate->onTimelineChanged (seconds);
        updateTooltip (seconds, timelineSlider->isDragging);
    };

    timelineSlider->onDragEnd = [this]
    {
        if (wasPlayingBeforeDrag)
            delegate->onPlay();

        updateTooltip (playHead(), false);
    };

    timelineSlider->setLookAndFeel (&timelineSliderLookAndFeel);
    // Without the keyboard focus the button gets no Return presses, which would click it.
    addSectionButton->setWantsKeyboardFocus (false);
}

TransportComponent::~TransportComponent()
{
    // The look-and-feel is declared after the slider and so destroyed before it; the slider must
    // let go of it first.
    timelineSlider->setLookAndFeel (nullptr);
}

void TransportComponent::paint (juce::Graphics& g)
{
    g.setColour (ColorProperties::elementColor);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);
}

void TransportComponent::resized()
{
    const auto width = getWidth();
    timelineSlider->setBounds (12, 0, width - 58, getHeight());

    // Beside the section strip, as high as it.
    const auto top = timelineSlider->stripTop();
    // Takes stripTop off at both ends and a further 60 pixels: at a height of 200 with stripTop 28
    // the button is 200 - 56 - 60 = 84 high.
    addSectionButton->setBounds (width - 40, top, 28, timelineSlider->getHeight() - 2 * top - 60);
}

//==============================================================================
void TransportComponent::sectionTimeHasChanged (bool moved)
{
    delegate->sectionTimeHasChanged (moved);
}

void TransportComponent::onDragSections (ScoreTime time, bool visible)
{
    updateTooltip (BeatGrid::secondsOf (time, tempo), visible);
}

void TransportComponent::wantsToEraseSection (SectionView* view, bool ask)
{
    delegate->wantsToEraseSection (view, ask);
}

void TransportComponent::didSelectPart (SectionView* view)
{
    if (delegate != nullptr)
        delegate->didSelectSection (view);
}

void TransportComponent::didDoubleSelectSection (SectionView* view)
{
    delegate->didDoubleSelectSection (view);
}

void TransportComponent::onVolumeButton (unsigned long track, juce::Button* button)
{
    if (delegate != nullptr)
        delegate->onVolumeButton (track, button);
}

//==============================================================================
void TransportComponent::setVideoPosition (double seconds)
{
    // No notification: a position update must not seek.
    if (!timelineSlider->isDragging)
        timelineSlider->setValue (seconds, juce::dontSendNotification);

    // Runs during a drag too: the marker is then centred on the user's value, not on seconds.
    timelineSlider->placeThumb();
}

void TransportComponent::onTimelineSliderChanged (float seconds)
{
    delegate->onTimelineChanged (seconds);
    updateTooltip (playHead(), timelineSlider->isDragging);
}

void TransportComponent::updateTooltip (double seconds, bool visible)
{
    timeTooltip->setText (TimelineMath::timeLabelText (seconds), juce::dontSendNotification);

    // Centred under the time, in the band below the lower waveform.
    const auto& slider = *timelineSlider;
    const auto x = TimelineMath::timeLabelX (slider.getX(), slider.getWidth(), seconds, slider.getMaximum(), tooltipWidth);
    const auto top = slider.stripTop();
    // The sum comes to the slider's height - stripTop + 5: with a height of 200 and stripTop 28
    // the label lies from 177 to 191.
    timeTooltip->setBounds (x, slider.getHeight() + top - 2 * top - 1 + 6, tooltipWidth, 14);
    timeTooltip->setVisible (visible);
}

//==============================================================================
void TransportComponent::addSection()
{
    if (videoDuration == 0.0)
        return;

    if (isPlaying)
        delegate->onPlayPause();

    // The project decides where the new section starts, or whether there is room for one.
    projectDataController->addNewSectionAtTime (timelineSlider->getValue());
    // The blocks are rebuilt before the report, so the host finds one per section when
    // onAddSection runs.
    timelineSlider->resetMarkers();
    delegate->onAddSection();
}

float TransportComponent::playHead() const
{
    return (float) timelineSlider->getValue();
}
