#pragma once

#include "FakePackageLookup.h"
#include "project/ProjectDataController.h"

#include <vector>

/** A project with a real controller over the small asset library, whose documents are told
    apart by the video file they name, and a delegate that records every needs-save report.
*/
class HistoryFixture
{
public:
    class RecordingDelegate : public ProjectDataControllerDelegate
    {
    public:
        void didChangeNeedsSave (bool needsSave) override { calls.push_back (needsSave); }
        std::vector<bool> calls;
    };

    HistoryFixture() { controller.delegate = &delegate; }

    /** Records an undo entry for a document that names the video. */
    void push (const juce::String& video, HistoryEvent event = HistoryEvent::SelectVideo)
    {
        controller.setVideoUrl (videoUrl (video));
        controller.pushHistory (event);
    }

    /** The video of the current document, or of an entry. */
    juce::String currentVideo() const { return videoOf (controller.projectData); }
    static juce::String videoOf (const ProjectData& project) { return project.videoUrl.getFileName(); }
    static juce::String videoOf (const HistoryAction* entry) { return entry != nullptr ? videoOf (entry->projectData) : "(none)"; }

    static juce::URL videoUrl (const juce::String& video) { return juce::URL (juce::File ("/clips").getChildFile (video)); }

    /** As after saving: nothing to save, and no reports so far. */
    void markSaved()
    {
        controller.setNeedsSave (false);
        delegate.calls.clear();
    }

    /** Three entries a, b, c and the snapshot "Mid" (yellow) of b taken between b and c, at
        distinct times; c is the current action.
    */
    void buildThreeEntriesAndASnapshot()
    {
        push ("a.mp4");
        push ("b.mp4");
        controller.takeSnapshot ("Mid", juce::Colour (0xffd6bb24));
        push ("c.mp4");
        controller.history[0].timestamp = 1000;
        controller.history[1].timestamp = 2000;
        controller.snapshots[0].timestamp = 2500;
        controller.history[2].timestamp = 3000;
    }

    FakePackageLookup assets;
    ProjectDataController controller{ assets };
    RecordingDelegate delegate;
};
