/*
 * Shows the timeline as a slider whose value places the play-head marker, with the section strip,
 * the waveform card and two volume buttons as children. Painting draws a cached ruler image and
 * brings the buttons' muted look in line with the project's gains. The section blocks are rebuilt
 * from the project by resetMarkers, and what the strip reports is passed on to the delegate.
 */
#include "timeline/TimelineSlider.h"

#include "project/ProjectDataController.h"
#include "timeline/TimelineMath.h"
#include "ui/ColorProperties.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float barTickLength = 16.0f;
constexpr float beatTickLength = 8.0f;
constexpr float mutedGain = -60.0f;

std::unique_ptr<juce::DrawableButton> makeVolumeButton (const char* name)
{
    return std::make_unique<juce::DrawableButton> (name, juce::DrawableButton::ImageFitted);
}
} // namespace

TimelineSlider::TimelineSlider (TimelineSliderDelegate* sliderDelegate, ProjectDataController* controller)
    : juce::Slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox)
    , delegate (sliderDelegate)
    , scoreView (std::make_unique<ScoreView> (this, controller))
    , scoreWaveform (std::make_unique<ScoreWaveform>())
    , thumb (std::make_unique<Thumb>())
    , volumeButton (makeVolumeButton ("Volume"))
    , sourceVolumeButton (makeVolumeButton ("SourceVolume"))
    , projectDataController (controller)
{
    scoreWaveform->waveform->setWaveformColour (ColorProperties::grey);
    scoreWaveform->label->setText ("Original audio", juce::dontSendNotification);
    scoreWaveform->label->setVisible (false);

    // The play head repaints the whole timeline every frame; the strip and the waveform card are
    // drawn again only when they change.
    scoreView->setBufferedToImage (true);
    scoreWaveform->setBufferedToImage (true);

    addAndMakeVisible (*scoreView);
    addAndMakeVisible (*scoreWaveform);
    addAndMakeVisible (*thumb);
    addAndMakeVisible (*volumeButton);
    addAndMakeVisible (*sourceVolumeButton);

    // An interval of 0 leaves the value continuous, without steps.
    setRange (0.0, 1.0, 0.0);

    const std::pair<juce::DrawableButton*, SpeakerButtonLookAndFeel*> buttons[] = {
        { volumeButton.get(), &volumeButtonLookAndFeel },
        { sourceVolumeButton.get(), &sourceVolumeButtonLookAndFeel },
    };

    // The position in the array is the track number the delegate receives: 0 for volumeButton, 1
    // for sourceVolumeButton.
    for (unsigned long track = 0; track < 2; ++track)
    {
        auto* button = buttons[track].first;
        button->setLookAndFeel (buttons[track].second);
        button->setClickingTogglesState (true);
        button->setWantsKeyboardFocus (false);
        // The track and the button pointer are captured by value, because the array and the loop
        // variables are gone when a click arrives.
        button->onClick = [this, track, button]
        {
            if (delegate != nullptr)
                delegate->onVolumeButton (track, button);
        };
    }
}

TimelineSlider::~TimelineSlider()
{
    // The look-and-feel objects are members of this slider, so the buttons let go of them before
    // any member is destroyed.
    volumeButton->setLookAndFeel (nullptr);
    sourceVolumeButton->setLookAndFeel (nullptr);
}

//==============================================================================
void TimelineSlider::paint (juce::Graphics& g)
{
    // The ruler is rendered in physical pixels and drawn back at 1/scale, which keeps its ticks
    // sharp on a scaled display. The base class's paint is not called, so the slider's own track
    // and thumb do not appear.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    updateRuler (scale);

    if (ruler.isValid())
        g.drawImageTransformed (ruler, juce::AffineTransform::scale (1.0f / scale));

    // Gains are read at paint time, so a gain changed elsewhere shows in the buttons at the next
    // repaint of the timeline.
    showTrackVolumes();
}

void TimelineSlider::showTrackVolumes()
{
    if (projectDataController == nullptr)
        return;

    const auto& project = projectDataController->projectData;
    showMuted (volumeButtonLookAndFeel, *volumeButton, project.scoreTrackSettings.gain);
    showMuted (sourceVolumeButtonLookAndFeel, *sourceVolumeButton, project.sourceTrackSettings.gain);
}

void TimelineSlider::updateRuler (float scale)
{
    // These four values are the key of the cached image. Anything else that comes to affect the
    // ticks must join the comparison, or the old ruler stays on screen.
    if (rulerWidth == getWidth() && rulerScale == scale && rulerTempo == tempo && rulerDuration == videoDuration)
        return;

    rulerWidth = getWidth();
    rulerScale = scale;
    rulerTempo = tempo;
    rulerDuration = videoDuration;

    const auto ticks = TimelineMath::rulerTicks (tempo, videoDuration, rulerWidth);
    // Dropped before the early return, so that losing the tempo or the duration also removes the
    // old ticks; paint skips an invalid image. The key is already stored, so an empty ruler is not
    // computed again either.
    ruler = {};

    if (ticks.empty())
        return;

    const auto height = rulerOffset + barTickLength;
    // Rounding up keeps the last partial pixel: a width of 1001 at scale 1.5 needs 1502 pixels.
    // The width is positive here, since rulerTicks returns nothing otherwise.
    ruler = juce::Image (juce::Image::ARGB, (int) std::ceil ((float) rulerWidth * scale), (int) std::ceil (height * scale), true, juce::SoftwareImageType());
    juce::Graphics g (ruler);
    g.addTransform (juce::AffineTransform::scale (scale));
    // Bars and beats are filled in separate passes because they differ in length and opacity,
    // about 90% for bars and 40% for beats.
    fillTicks (g, ticks, true, ColorProperties::grey.withAlpha ((juce::uint8) 0xe6));
    fillTicks (g, ticks, false, ColorProperties::grey.withAlpha ((juce::uint8) 0x66));
}

void TimelineSlider::fillTicks (juce::Graphics& g, const std::vector<TimelineMath::RulerTick>& ticks, bool bars, juce::Colour colour) const
{
    // The framework sizes a path's coverage table by its clip and its busiest row: thousands of
    // ticks in one path and one clip cost tens of megabytes per drawing. Stretches of ticks, each
    // clipped to its own extent, keep the table small.
    constexpr size_t ticksPerStretch = 256;
    const auto length = bars ? barTickLength : beatTickLength;
    juce::Path stretch;
    size_t count = 0;
    auto left = 0.0f, right = 0.0f;

    // Draws the collected ticks and empties the path. Resetting count also makes the next matching
    // tick set a new left edge.
    const auto fillStretch = [&]
    {
        // A clip region can only shrink, so without the saved state the next stretch would be cut
        // to this one's extent and vanish.
        g.saveState();
        g.reduceClipRegion (juce::Rectangle<float> (left, 0.0f, right - left, rulerOffset + length).getSmallestIntegerContainer());
        g.fillPath (stretch);
        g.restoreState();
        stretch.clear();
        count = 0;
    };

    g.setColour (colour);

    for (const auto& tick : ticks)
    {
        if (tick.isBar != bars)
            continue;

        // A 1-pixel tick stroked with butt ends is this rectangle.
        left = count == 0 ? tick.x - 0.5f : left;
        right = tick.x + 0.5f;
        stretch.addRectangle (tick.x - 0.5f, rulerOffset, 1.0f, length);

        if (++count == ticksPerStretch)
            fillStretch();
    }

    // Draws the remainder: 600 matching ticks fill two stretches of 256 in the loop and leave 88
    // for here.
    if (count > 0)
        fillStretch();
}

void TimelineSlider::showMuted (SpeakerButtonLookAndFeel& speaker, juce::Button& button, float gain)
{
    const auto muted = gain <= mutedGain;

    // This runs during the timeline's paint. Repainting the button without a change would ask for
    // another paint each time and keep the timeline drawing without end.
    if (speaker.isMuted == muted)
        return;

    speaker.isMuted = muted;
    button.repaint();
}

bool TimelineSlider::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    // Returning false leaves the arrow keys unconsumed, so JUCE offers them to the parent
    // components instead of letting the slider change its value.
    if (code == juce::KeyPress::upKey || code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey || code == juce::KeyPress::rightKey)
        return false;

    return juce::Slider::keyPressed (key);
}

void TimelineSlider::resized()
{
    juce::Slider::resized();

    const auto width = getWidth();
    const auto height = getHeight();
    const auto top = stripTop();
    // The strip takes what remains after the 60-pixel waveform card and a margin of top at both
    // ends. At a height of 260 with a top of 30, the strip spans 30 to 170 and the card 170 to
    // 230.
    scoreView->setBounds (0, top, width, height - 2 * top - 60);
    scoreWaveform->setBounds (0, scoreView->getBottom(), width, 60);

    const auto buttonSide = (int) (2.0f * rulerOffset + 16.0f - 8.0f);
    volumeButton->setBounds (4, 4, buttonSide, buttonSide);
    sourceVolumeButton->setBounds (4, scoreWaveform->getY() + 8, buttonSide, buttonSide);

    // A new width moves the pixel position of an unchanged value, and valueChanged is not called
    // for that.
    placeThumb();
}

void TimelineSlider::startedDragging()
{
    isDragging = true;
}

void TimelineSlider::stoppedDragging()
{
    isDragging = false;
}

void TimelineSlider::valueChanged()
{
    placeThumb();
}

void TimelineSlider::placeThumb()
{
    // The position is the marker's centre, and thumbX takes off half of its 14 pixels: 100 gives a
    // left edge of 93.
    const auto x = TimelineMath::thumbX (getPositionOfValue (getValue()), getWidth());
    thumb->setBounds (x, 0, 14, getHeight() - stripTop() - 1);
}

// Replaces the strip's blocks with one for each project section, in list order, so a block's index
// matches its section's. Old blocks go first because they point at section settings that may no
// longer be in the project.
void TimelineSlider::resetMarkers()
{
    scoreView->removeSectionViews();

    auto& views = scoreView->sectionViewManager.views;
    const auto& sections = projectDataController->projectData.sections;
    const auto count = sections.list.size();

    for (size_t i = 0; i < count; ++i)
        views.push_back (std::make_unique<SectionView> (scoreView.get(), i, sections.get (i)));

    // Called directly, since the strip's bounds have not changed and JUCE would not call it.
    scoreView->resized();
}

bool TimelineSlider::showsProjectSections() const
{
    const auto& views = scoreView->sectionViewManager.views;
    const auto& sections = projectDataController->projectData.sections.list;

    // Compares addresses and order, not contents: an edited section still matches, while an added,
    // removed, replaced or reordered one does not. Lists of different lengths are unequal.
    return std::equal (views.begin(), views.end(), sections.begin(), sections.end(), [] (const auto& view, const auto& section)
        { return view->settings == section.get(); });
}

//==============================================================================
void TimelineSlider::onDragMarker (ScoreTime time, bool visible)
{
    delegate->onDragSections (time, visible);
}

void TimelineSlider::sectionTimeHasChanged (bool moved)
{
    // This only marks the area as dirty; painting follows later, once the delegate has dealt with
    // the change.
    repaint();
    delegate->sectionTimeHasChanged (moved);
}

// The delegate may have the blocks rebuilt during this call, so view must not be used after it
// returns. The same holds for the two selection reports below.
void TimelineSlider::wantsToEraseSection (SectionView* view, bool ask)
{
    delegate->wantsToEraseSection (view, ask);
}

void TimelineSlider::didSelectPart (SectionView* view)
{
    delegate->didSelectPart (view);
}

void TimelineSlider::didDoubleSelectSection (SectionView* view)
{
    delegate->didDoubleSelectSection (view);
}
