/*
 * Shows a read-only text report on one section of a project, with two buttons below it. Selecting
 * a section only stores its id; the text changes when update is called, which looks the section up
 * again, finds the score part that starts on the same beat and has the report built from it.
 * Because of that fresh lookup, no pointer to a section is kept between calls.
 */
#include "editor/DebugView.h"

#include "engine/AudioKernel.h"
#include "engine/CompositionDebugText.h"
#include "engine/Score.h"
#include "project/ProjectDataController.h"

DebugView::DebugView (AudioKernel* kernel, ProjectDataController* controller)
    : copyButton (std::make_unique<juce::TextButton> ("Copy log"))
    , sendLogButton (std::make_unique<juce::TextButton> ("Rate it"))
    , reportEditor (std::make_unique<juce::TextEditor>())
    , audioKernel (kernel)
    , projectDataController (controller)
{
    reportEditor->setMultiLine (true, true);
    reportEditor->setReadOnly (true);
    reportEditor->setScrollbarsShown (true);

    addAndMakeVisible (*copyButton);
    addAndMakeVisible (*sendLogButton);
    addAndMakeVisible (*reportEditor);

    // Takes the text from the editor, so it copies what is shown without building a new report.
    copyButton->onClick = [this]
    { juce::SystemClipboard::copyTextToClipboard (reportEditor->getText()); };
}

DebugView::~DebugView() = default;

void DebugView::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::orange);
    g.drawRect (getLocalBounds().toFloat(), 1.0f);
}

void DebugView::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    // Placed from the right edge: at a width of 400 this button spans 342 to 394. The next one is
    // placed from its x, so it must come second; it spans 262 to 334, leaving 8 between them.
    copyButton->setBounds (width - 58, height - 30, 52, 24);
    sendLogButton->setBounds (copyButton->getX() - 80, height - 30, 72, 24);
    // Ends 36 above the bottom, 6 clear of the buttons' top edge.
    reportEditor->setBounds (0, 0, width, height - 36);
}

void DebugView::setSelectedSection (const SectionSettings* section)
{
    // Copies the id, so the section need not outlive this call.
    selectedSectionId = section != nullptr ? std::optional<int64_t> (section->timeMarker.uniqueId) : std::nullopt;
}

void DebugView::update()
{
    const auto* section = findSelectedSection();
    const auto* song = audioKernel != nullptr ? audioKernel->getSong (AudioKernel::Slot::score) : nullptr;

    if (section == nullptr || song == nullptr)
        return;

    const ScorePart* part = nullptr;
    const auto start = section->timeMarker.scoreTime.inBeats();

    if (song->scoreController != nullptr && song->scoreController->score != nullptr)
    {
        // Exact equality: a part that starts a fraction of a beat elsewhere is another section's.
        for (const auto& candidate : song->scoreController->score->parts)
            if (candidate.timeMarker.scoreTime.inBeats() == start)
            {
                part = &candidate;
                break;
            }
    }

    // The false keeps the editor from notifying its listeners of a text change.
    reportEditor->setText (buildScorePartDebugText (song, part), false);
}

const SectionSettings* DebugView::findSelectedSection() const
{
    if (!selectedSectionId || projectDataController == nullptr)
        return nullptr;

    for (const auto& section : projectDataController->projectData.sections.list)
        if (section->timeMarker.uniqueId == *selectedSectionId)
            return section.get();

    // An id whose section has been removed ends here, and update then leaves the old text in
    // place.
    return nullptr;
}
