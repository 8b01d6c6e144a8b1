/*
 * Carries the dialog's latest name and colour past its destruction by keeping them in shared cells
 * that the report callbacks and the dismissal callback own together.
 */
#include "history/SnapshotRecorder.h"

#include "history/SnapshotPopUp.h"
#include "project/ProjectDataController.h"

#include <stdexcept>

SnapshotRecorder::SnapshotRecorder (ProjectDataController& controller)
    : target (&controller, [] (ProjectDataController*) {})
{
}

SnapshotRecorder::~SnapshotRecorder() = default;

std::function<void()> SnapshotRecorder::connect (SnapshotPopUp& dialog)
{
    // Seeded now because the dialog reports only changes: a status colour the user never touched
    // would otherwise not arrive.
    auto name = std::make_shared<juce::String> (dialog.getNameText());
    auto colour = std::make_shared<juce::Colour> (dialog.getStatusColour());

    dialog.onNameChange = [name] (const juce::String& text)
    { *name = text; };
    dialog.onColourChange = [colour] (const juce::Colour& chosen)
    { *colour = chosen; };

    return [weakTarget = std::weak_ptr<ProjectDataController> (target), name, colour]
    {
        if (auto controller = weakTarget.lock())
            store (*controller, *name, *colour);
    };
}

bool SnapshotRecorder::store (ProjectDataController& controller, const juce::String& name, juce::Colour colour)
{
    // Only std::out_of_range is taken to mean an empty history; other exceptions reach the caller.
    try
    {
        controller.takeSnapshot (name, colour);
        return true;
    }
    catch (const std::out_of_range&)
    {
        // Nothing has been recorded yet, so there is no state to keep.
        return false;
    }
}
