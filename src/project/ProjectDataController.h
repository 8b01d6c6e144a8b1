#pragma once

#include "project/HistoryAction.h"
#include "project/ProjectDataControllerDelegate.h"
#include "project/ProjectFile.h"

#include <vector>

class PackageLookup;

/**
    Owns the current project document, the undo history of this run and the named snapshots;
    pages and pop-ups reach the project only through it, and it tells its delegate whether the
    project has changes that are not in its file.

    History: historyIndex (h) counts the live entries; the current one is history[h - 1] and the
    ones after it can be redone. currentAction is the entry or snapshot last stored or restored;
    while it is a snapshot, the next undo or redo reloads history[h - 1] without stepping.

    The renderer points at the gains of projectData, so projectData is only ever assigned to.
    Message thread only.
*/
class ProjectDataController
{
public:
    /** @param assets the asset library's packages; not owned, must outlive the controller */
    explicit ProjectDataController (PackageLookup& assets);

    //==============================================================================
    /** Splits the section under the time with a new Build Up section, when there is room for
        at least two beats behind the cut and the document holds fewer than
        ProjectData::maxSections; needs tempo and duration. */
    void addNewSectionAtTime (double seconds);

    /** Removes a section; the first remaining one then starts at 0. False for an index outside the list. */
    bool removeSectionAtIndex (int index);

    void setVideoUrl (juce::URL url);

    //==============================================================================
    /** Records the current document as a new entry after h, dropping the entries that could be redone. */
    void pushHistory (HistoryEvent event);

    /** Makes history[h - 1] the current document and its package current.
        @throws std::out_of_range when h is 0 or beyond the history */
    void loadHistoryIndex();

    /** Every history entry and snapshot, by time stamp; valid until either list changes. */
    std::vector<HistoryAction*> getHistoryAndSnapshots();

    /** Stores the value and tells the delegate, only when it changes. */
    void setNeedsSave (bool shouldBeSaved);

    /** Empties the history and the snapshots; the project then needs no saving. */
    void clearHistory();

    //==============================================================================
    bool canUndo() const noexcept;
    bool canRedo() const noexcept;

    /** Steps back one entry (or reloads history[h - 1] after a snapshot was restored). False when not possible. */
    bool undo();

    /** Steps forward one entry (or reloads history[h - 1] after a snapshot was restored). False when not possible. */
    bool redo();

    /** Appends a copy of history[h - 1] as a snapshot with the trimmed name and the colour.
        @throws std::out_of_range when the history is empty */
    void takeSnapshot (const juce::String& snapshotName, juce::Colour statusColour);

    /** Restores a snapshot chosen in the snapshot list; the project then needs saving. */
    void restoreSnapshot (HistoryAction& snapshot);

    /** Restores an entry chosen in the combined list: a history entry moves h to it. */
    void restoreEntry (HistoryAction& entry);

    //==============================================================================
    /** Makes a project read with ProjectFile the current one, with its snapshots and package, and an empty history. */
    void adoptProject (ProjectFile::Contents&& contents);

    /** Writes the document and the snapshots; only a successful write clears needsSave. */
    juce::Result saveProject (const juce::File& file);

    //==============================================================================
    PackageLookup* assetManager;
    ProjectDataControllerDelegate* delegate = nullptr;
    ProjectData projectData;
    std::vector<HistoryAction> history;
    std::vector<HistoryAction> snapshots;
    /** Length of the project's video in seconds. */
    double duration = 0.0;
    /** Tempo of the current Sound Universe in beats per minute. */
    double tempo = 0.0;
    uint32_t historyIndex = 0;
    HistoryAction* currentAction = nullptr;
    bool needsSave = false;

private:
    bool isAtSnapshot() const noexcept;
    void restoreDocument (const HistoryAction& action);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectDataController)
};
