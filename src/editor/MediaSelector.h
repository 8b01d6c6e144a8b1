#pragma once

#include "editor/MediaSelectorDelegate.h"
#include "ui/ComponentBase.h"
#include "ui/MediaButtonLookAndFeel.h"

#include <memory>

class ProjectDataController;

/**
    The panel of the video area that shows what the music is made for: the project's video file
    and the chosen Sound Universe, each on a button that opens its chooser.

    The video's name is read from the project each time the panel paints, so it follows every
    change of the project without a notification. The video area sets the Sound Universe's name.
    Message thread only.
*/
class MediaSelector : public ComponentBase
{
public:
    /** Both pointers are borrowed and must outlive the panel. */
    MediaSelector (MediaSelectorDelegate* delegate, ProjectDataController* projectDataController);
    ~MediaSelector() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** The last part of the project's video address, unescaped; "[video_file]" without one. */
    juce::String getVideoName() const;

    /** The video button takes the project's video name (the button repaints only when it changed). */
    void showVideoName();

    //==============================================================================
    ProjectDataController* projectDataController;
    MediaSelectorDelegate* delegate;
    std::unique_ptr<juce::Label> soundUniverseLabel;
    std::unique_ptr<juce::Label> importVideoLabel;
    std::unique_ptr<juce::TextButton> videoButton;
    std::unique_ptr<juce::TextButton> soundUniverseButton;
    MediaButtonLookAndFeel mediaButtonLookAndFeel;
    juce::String defaultVideoName{ "[video_file]" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MediaSelector)
};
