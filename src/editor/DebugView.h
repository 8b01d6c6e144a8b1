#pragma once

#include "ui/ComponentBase.h"

#include <cstdint>
#include <memory>
#include <optional>

class AudioKernel;
class ProjectDataController;
struct SectionSettings;

/**
    The QA panel: the engine's report on how it composed the section last selected on the
    timeline, a button that copies the report and one that rates the music and sends an audio
    log. Only super users show it.

    It remembers the selected section by its unique id, not by address: sections are removed and
    whole projects replaced (undo, redo, another project) while the panel lives, and a section
    that is gone is simply not reported on. Message thread only.
*/
class DebugView : public ComponentBase
{
public:
    /** Both pointers are borrowed and must outlive the panel. */
    DebugView (AudioKernel* audioKernel, ProjectDataController* projectDataController);
    ~DebugView() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Remembers the section (null forgets the selection). */
    void setSelectedSection (const SectionSettings* section);

    /**
        Replaces the report with the one on the selected section's part of the score song: the
        part whose start equals the section's start exactly, or the engine's text for a missing
        part. Keeps the text when there is no score song or the selected section no longer
        exists.
    */
    void update();

    //==============================================================================
    std::unique_ptr<juce::TextButton> copyButton;
    /** Rates the music and sends an audio log: the video area, which hosts the panel's dialogs,
        answers its clicks. */
    std::unique_ptr<juce::TextButton> sendLogButton;
    std::unique_ptr<juce::TextEditor> reportEditor;
    AudioKernel* audioKernel;
    ProjectDataController* projectDataController;
    /** The unique id of the section last selected; none before the first selection. */
    std::optional<int64_t> selectedSectionId;

private:
    const SectionSettings* findSelectedSection() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DebugView)
};
