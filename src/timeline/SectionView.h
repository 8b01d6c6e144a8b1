#pragma once

#include "project/SectionSettings.h"
#include "timeline/EraseSectionButton.h"
#include "timeline/SectionHandle.h"
#include "timeline/SectionViewDelegate.h"
#include "ui/ComponentBase.h"

#include <functional>
#include <memory>

/**
    One block of the section strip: a rounded rectangle in its section's colour from the section's
    start to the next one's, with the part type's name and, when the section carries the brand
    melody, a mark after it. Under the pointer it shows its edge handles and its erase button.

    Mouse gestures become the strip's operations: a click selects (a second one within 400 ms also
    asks to jump to the section), a drag that begins over a handle moves a boundary, any other drag
    moves the block among its neighbours. The kind of drag is decided at its first drag event.

    The strip owns the block and places it from startRatio; settings belongs to the project and
    stays valid while the block lives (every change of the sections rebuilds the blocks).
    Message thread only.
*/
class SectionView : public ComponentBase
{
public:
    SectionView (SectionViewDelegate* delegate, size_t index, SectionSettings* settings);
    ~SectionView() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Refreshes the name and the brand-melody mark from the section, then places the children
        (once the block shows on its strip); the page calls it after changing the section's type
        or brand melody. */
    void resized() override;

    /** Places the children of a block that comes to show on its strip. */
    void moved() override;

    //==============================================================================
    SectionViewDelegate* delegate;
    /** The project's section; not owned. */
    SectionSettings* settings;
    /** The section's start as a fraction of the video's length. */
    float startRatio = 0.0f;
    bool isResizing = false;
    bool isMoving = false;
    std::unique_ptr<EraseSectionButton> eraseButton;
    std::unique_ptr<SectionHandle> startHandle;
    std::unique_ptr<SectionHandle> endHandle;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::ImageComponent> brandMelodyMark;
    /** The section's index in the project's list when the block was built. */
    size_t index;
    /** When the last click ended, in milliseconds of the clock. */
    juce::int64 lastClickTime = 0;
    bool isLast = false;
    bool isFirst = false;
    juce::int64 doubleClickInterval = 400;
    /** The current handle drag moves the right boundary. */
    bool isEndHandle = false;
    int handleWidth = 24;
    int mouseDownX = 0;
    /** Milliseconds of the system clock; tests put a scripted clock here. */
    std::function<juce::int64()> clock = []
    { return juce::Time::currentTimeMillis(); };

private:
    void layOutPartsWhenShown();
    bool isInHandleZone (int x) const;
    float fractionOfStrip (int stripX) const;

    /** A layout is due that the block left for later while it did not show. */
    bool partsPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionView)
};
