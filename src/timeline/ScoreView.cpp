#include "timeline/ScoreView.h"

#include "timeline/SectionStripMath.h"

#include <optional>

namespace
{
std::optional<float> startOf (const SectionView* view)
{
    return view != nullptr ? std::optional<float> (view->startRatio) : std::nullopt;
}

/**
    Takes the strip out of view while it lives. A block added, moved or removed on screen asks
    the display whether the window is minimised (a round trip each) and repaints on its own; out
    of view it does neither, and the strip repaints once when it shows again.
*/
class StripOutOfView
{
public:
    explicit StripOutOfView (juce::Component& stripToHide)
        : strip (stripToHide), wasVisible (strip.isVisible())
    {
        strip.setVisible (false);
    }

    ~StripOutOfView() { strip.setVisible (wasVisible); }

    StripOutOfView (const StripOutOfView&) = delete;
    StripOutOfView& operator= (const StripOutOfView&) = delete;

private:
    juce::Component& strip;
    const bool wasVisible;
};
} // namespace

ScoreView::ScoreView (ScoreViewDelegate* viewDelegate, ProjectDataController* controller)
    : delegate (viewDelegate)
    , sampleWaveform (std::make_unique<SampleWaveform>())
    , projectDataController (controller)
{
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);
    addAndMakeVisible (*sampleWaveform);
}

ScoreView::~ScoreView()
{
    // Out of view for good, the blocks go without a display query or a repaint each.
    setVisible (false);
    removeSectionViews();
    sampleWaveform.reset();
}

void ScoreView::paint (juce::Graphics&)
{
}

std::unique_ptr<juce::ComponentTraverser> ScoreView::createKeyboardFocusTraverser()
{
    return nullptr;
}

void ScoreView::resized()
{
    resizeParts();
    sampleWaveform->setBounds (0, 24, getWidth(), getHeight() - 24);
}

void ScoreView::resizeParts()
{
    const auto width = (float) getWidth();
    const auto& views = sectionViewManager.views;

    for (auto i = views.size(); i-- > 0;)
    {
        const auto next = i + 1 < views.size() ? std::optional<float> (views[i + 1]->startRatio) : std::nullopt;
        const auto span = SectionStripMath::blockSpan (width, views[i]->startRatio, next);
        views[i]->setBounds (span.getStart(), 0, span.getLength(), getHeight());
    }

    for (size_t i = 0; i < views.size(); ++i)
    {
        views[i]->isFirst = i == 0;
        views[i]->isLast = i + 1 == views.size();
    }
}

void ScoreView::placeSections()
{
    const auto grid = getGrid();
    {
        const StripOutOfView outOfView (*this);

        for (auto& view : sectionViewManager.views)
        {
            addAndMakeVisible (*view);
            view->startRatio = (float) grid.ratioOf (view->settings->timeMarker.scoreTime);
        }

        resized();
    }

    // In front of the blocks it is drawn over them; it lets the mouse through to them.
    if (sampleWaveform->hasSamples())
        sampleWaveform->toFront (true);
}

void ScoreView::removeSectionViews()
{
    const StripOutOfView outOfView (*this);

    // All leave the strip before any is destroyed: the child list then shrinks while few freed
    // blocks wait in the allocator's bins, which each shrink sweeps.
    for (auto i = getNumChildComponents(); --i >= 0;)
        if (getChildComponent (i) != sampleWaveform.get())
            removeChildComponent (i);

    sectionViewManager.clear();
}

//==============================================================================
void ScoreView::wantsToEraseSection (SectionView* view, bool ask)
{
    delegate->wantsToEraseSection (view, ask);
}

void ScoreView::didSelectPart (SectionView* view)
{
    delegate->didSelectPart (view);
}

void ScoreView::didDoubleSelectSection (SectionView* view)
{
    delegate->didDoubleSelectSection (view);
}

void ScoreView::onSectionHandleDrag (SectionView* view, bool endHandle, float ratio, bool released)
{
    if (view == nullptr || delegate == nullptr)
        return;

    // The boundary between two blocks is always the start of the later one.
    auto* target = endHandle ? sectionViewManager.after (view) : view;

    if (target == nullptr)
        return;

    const auto snapped = SectionStripMath::snapBoundary (getGrid(), ratio, startOf (sectionViewManager.before (target)), startOf (sectionViewManager.after (target)));
    delegate->onDragMarker (snapped.time, !released);

    target->startRatio = (float) snapped.ratio;
    resizeParts();

    // A release on the start the section already has changes nothing the page should rebuild or record.
    auto& start = target->settings->timeMarker.scoreTime;

    if (!released || start == snapped.time)
        return;

    start = snapped.time;
    delegate->sectionTimeHasChanged (false);
}

void ScoreView::onSectionDrag (SectionView* view, float delta, bool released)
{
    auto& views = sectionViewManager.views;
    const auto index = sectionViewManager.indexOf (view);

    if (!index)
        return;

    std::vector<float> starts;

    for (const auto& v : views)
        starts.push_back (v->startRatio);

    if (SectionStripMath::moveSection (starts, *index, delta) != SectionStripMath::Swap::none)
    {
        for (size_t i = 0; i < views.size(); ++i)
            views[i]->startRatio = starts[i];

        sortAndLayOut();
    }

    if (!released)
        return;

    // Every release rewrites every start in whole beats, also when no block changed place.
    sortAndLayOut();
    const auto grid = getGrid();

    for (const auto& v : views)
        v->settings->timeMarker.scoreTime = ScoreTime::fromWholeBeats (grid.toBeats (v->startRatio));

    if (delegate != nullptr)
        delegate->sectionTimeHasChanged (true);
}

void ScoreView::sortAndLayOut()
{
    sectionViewManager.sort();
    resizeParts();
}
