#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

class ProjectDataController;
class SnapshotPopUp;

/** Turns each snapshot dialog into exactly one stored snapshot: the dialog reports the name and
    colour into two cells, and the callback that connect() returns stores them when the dialog is
    destroyed, however its call-out box closed.

    Every callback it made stores nothing once the recorder is gone, so a dialog torn down late
    (a call-out box deleted during shutdown) never reaches a destroyed controller: the owner keeps
    the recorder no longer alive than the controller (a member of the page that shows the dialog).
    Message thread only.
*/
class SnapshotRecorder
{
public:
    /** @param controller  the project the snapshots go into; not owned, outlives the recorder. */
    explicit SnapshotRecorder (ProjectDataController& controller);
    ~SnapshotRecorder();

    /** Points the dialog's name and colour reports at two new cells, starting from what the
        dialog shows, and returns the dismissal callback that stores them.
    */
    std::function<void()> connect (SnapshotPopUp& dialog);

    /** Appends a snapshot of the entry the history stands on with the trimmed name and the
        colour. With an empty history there is nothing to copy: it stores nothing and returns false.
    */
    static bool store (ProjectDataController& controller, const juce::String& name, juce::Colour colour);

private:
    // Never deletes the controller: it only expires the callbacks' weak references with the recorder.
    std::shared_ptr<ProjectDataController> target;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotRecorder)
};
