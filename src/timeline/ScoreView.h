#pragma once

#include "timeline/BeatGrid.h"
#include "timeline/ScoreViewDelegate.h"
#include "timeline/SectionViewDelegate.h"
#include "timeline/SectionViewManager.h"
#include "ui/SampleWaveform.h"

#include <memory>

class ProjectDataController;

/**
    The section strip of the timeline: the project's sections as coloured blocks side by side in
    time order, under the waveform of the composed music.

    It carries out the blocks' drags. A boundary drag snaps to whole beats and keeps sections at
    least 2 beats long; a body drag makes the block change place with a neighbour it passes.
    While a gesture lasts only the blocks' start fractions change; its release writes the new
    starts into the project's sections and reports them.

    The timeline's rebuild fills sectionViewManager from the project; the video area sets tempo
    and videoDuration and then places the blocks. Message thread only.
*/
class ScoreView : public juce::Component,
                  public SectionViewDelegate
{
public:
    ScoreView (ScoreViewDelegate* delegate, ProjectDataController* projectDataController);
    ~ScoreView() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** None: nothing in the strip takes the keyboard focus (the keys belong to the page), so a
        search for a focus target passes the strip by instead of visiting every block. */
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    /** Lays every block out from its start: each reaches the next block's start, the last the
        strip's right edge. */
    void resizeParts();

    /** Makes every block a visible child at its section's start for tempo and videoDuration,
        lays them out and puts the composed music's waveform in front once it holds samples. */
    void placeSections();

    /** Takes every block off the strip, then destroys them, last first. */
    void removeSectionViews();

    //==============================================================================
    void wantsToEraseSection (SectionView* view, bool ask) override;
    void didSelectPart (SectionView* view) override;
    void didDoubleSelectSection (SectionView* view) override;
    void onSectionHandleDrag (SectionView* view, bool endHandle, float ratio, bool released) override;
    void onSectionDrag (SectionView* view, float delta, bool released) override;

    //==============================================================================
    ScoreViewDelegate* delegate;
    std::unique_ptr<SampleWaveform> sampleWaveform;
    SectionViewManager sectionViewManager;
    /** Not owned; the sections the blocks show belong to its project. */
    ProjectDataController* projectDataController;
    /** Beats per minute of the current Sound Universe. */
    double tempo = 0.0;
    /** Seconds. */
    double videoDuration = 0.0;

private:
    BeatGrid getGrid() const noexcept { return { tempo, videoDuration }; }
    void sortAndLayOut();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreView)
};
