#pragma once

#include "ui/ComponentBase.h"

#include <functional>
#include <memory>

/**
    The drop zone in the video's place: while no video is loaded a dark panel invites the user to
    drop a video file or browse for one. Dragging one accepted video file over it darkens the
    whole window; dropping it hands the file on. With a video loaded the owner makes it
    transparent and hides its button; it still takes drops.

    The darkening layer is owned here but lies in the window's content component, which must
    outlive the drop zone or never be left by it. Message thread only.
*/
class VideoPlaceholder : public ComponentBase,
                         public juce::FileDragAndDropTarget
{
public:
    VideoPlaceholder();
    ~VideoPlaceholder() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    //==============================================================================
    /** Only a drag of exactly one file whose name ends with an accepted extension. */
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;

    /** Lays the darkening layer over the whole window. */
    void showOverlay();

    //==============================================================================
    std::unique_ptr<juce::TextButton> browseButton;
    /** Called with a dropped file that exists and is not a folder. */
    std::function<void (juce::File const&)> onFileDropped;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> adviceLabel;
    std::unique_ptr<juce::DrawableRectangle> dragOverlay;

private:
    void fitOverlay();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoPlaceholder)
};
