/*
 * Edits the project document and moves it through its undo history and snapshots. The editing
 * methods change projectData alone; pushHistory() then copies the result into history, so a caller
 * edits first and records second. Going back runs the other way: undo, redo and the restore calls
 * pick an entry, point currentAction at it and let restoreDocument() copy it over projectData and
 * select its package. currentAction points into the vectors history and snapshots, so a step that
 * grows or empties them has to set it again.
 */
#include "project/ProjectDataController.h"

#include "engine/PackageLookup.h"
#include "project/UniqueIdCounter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

ProjectDataController::ProjectDataController (PackageLookup& assets)
    : assetManager (&assets)
{
}

//==============================================================================
void ProjectDataController::addNewSectionAtTime (double seconds)
{
    auto& list = projectData.sections.list;
    projectData.sections.sort();

    // Written as a negation so that a NaN tempo is refused along with zero and negative ones,
    // before the division below.
    if (! (tempo > 0.0) || list.empty() || list.size() >= ProjectData::maxSections)
        return;

    const auto secondsPerBeat = 60.0 / tempo;
    auto index = list.size();
    // Walks back to the last section that starts at or before the time. With starts at 0, 8 and 16
    // beats, 120 bpm and 5 seconds, beat 16 is at 8 s and beat 8 at 4 s, so the section at 8 is
    // split.
    while (index > 0 && ! (list[index - 1]->timeMarker.scoreTime.inBeats() * secondsPerBeat <= seconds))
        --index;

    if (index == 0)
        return;

    const auto& found = list[--index]->timeMarker.scoreTime;
    const auto start = found.inBeats();
    // The last section ends with the video, rounded to whole beats: 61.3 s at 120 bpm is 122.6
    // beats, so 123.
    const auto end = index + 1 == list.size() ? std::round (duration / secondsPerBeat)
                                              : list[index + 1]->timeMarker.scoreTime.inBeats();
    // Half the length in whole beats, with a half rounded up: a section from 0 to 9 is cut at 5
    // and leaves 4, while one from 0 to 3 would be cut at 2 and leave 1, which is refused below.
    const auto half = std::round (std::trunc (end - start) * 0.5);
    const auto newStart = start + half;

    // Whole beats beyond what a ScoreTime can hold leave no place for a section either.
    const auto wholeBeats = std::floor (newStart);
    if (! (std::trunc (end - newStart) >= 2.0) || ! (wholeBeats >= 0.0 && wholeBeats < (double) INT32_MAX))
        return;

    auto section = std::make_unique<SectionSettings>();
    section->timeMarker.type = ScorePartType::BuildUp;
    // The step from the found start is a whole number of beats, so the new start is floored here
    // and takes over the found fraction.
    section->timeMarker.scoreTime = ScoreTime::fromWholeBeats ((int32_t) wholeBeats);
    section->timeMarker.scoreTime.fraction = found.fraction;
    section->timeMarker.uniqueId = takeUniqueId();
    list.insert (list.begin() + (std::ptrdiff_t) index + 1, std::move (section));
    projectData.sections.sort();
}

bool ProjectDataController::removeSectionAtIndex (int index)
{
    auto& list = projectData.sections.list;
    if (index < 0 || (size_t) index >= list.size())
        return false;

    list.erase (list.begin() + index);
    projectData.sections.sort();

    // Done whichever section went: without the first of 0, 8 and 16, the section at 8 moves to 0
    // and the timeline keeps no gap at its start.
    if (! list.empty())
        list.front()->timeMarker.scoreTime = ScoreTime();

    return true;
}

void ProjectDataController::setVideoUrl (juce::URL url)
{
    projectData.videoUrl = std::move (url);
}

//==============================================================================
void ProjectDataController::pushHistory (HistoryEvent event)
{
    // With five entries and an index of 3, entries 4 and 5 go and the new one becomes the fourth.
    // The min() keeps the iterator inside the vector should the index exceed its size.
    history.erase (history.begin() + (std::ptrdiff_t) std::min (history.size(), (size_t) historyIndex), history.end());
    history.push_back ({ projectData, juce::Time::currentTimeMillis(), {}, {}, event, false });
    historyIndex = (uint32_t) history.size();
    // push_back may have moved the entries, so the address is taken afresh.
    currentAction = &history.back();
    setNeedsSave (history.size() >= 2);
}

void ProjectDataController::loadHistoryIndex()
{
    if (historyIndex == 0 || historyIndex > history.size())
        throw std::out_of_range ("No history entry at the history index");

    currentAction = &history[historyIndex - 1];
    restoreDocument (*currentAction);
}

std::vector<HistoryAction*> ProjectDataController::getHistoryAndSnapshots()
{
    std::vector<HistoryAction*> result;
    for (auto* list : { &history, &snapshots })
        for (auto& action : *list)
            result.push_back (&action);

    // History entries were collected first and the sort is stable, so at equal times they come
    // before snapshots.
    std::stable_sort (result.begin(), result.end(), [] (const auto* a, const auto* b)
        { return a->timestamp < b->timestamp; });
    return result;
}

void ProjectDataController::setNeedsSave (bool shouldBeSaved)
{
    if (needsSave == shouldBeSaved)
        return;

    // Stored before the call, so a delegate that looks at the controller sees the new value.
    needsSave = shouldBeSaved;
    if (delegate != nullptr)
        delegate->didChangeNeedsSave (needsSave);
}

void ProjectDataController::clearHistory()
{
    history.clear();
    snapshots.clear();
    historyIndex = 0;
    currentAction = nullptr;
    setNeedsSave (false);
}

//==============================================================================
bool ProjectDataController::canUndo() const noexcept
{
    return historyIndex >= 2 && historyIndex <= history.size();
}

bool ProjectDataController::canRedo() const noexcept
{
    // After a snapshot redo() does not step, so an index of 0 would make loadHistoryIndex() throw.
    return historyIndex < history.size() && (historyIndex > 0 || ! isAtSnapshot());
}

bool ProjectDataController::undo()
{
    if (! canUndo())
        return false;

    // With an index of 3 and a snapshot current, this reloads the third entry, which thereby
    // becomes currentAction; the next undo then steps to the second.
    if (! isAtSnapshot())
        --historyIndex;

    loadHistoryIndex();
    return true;
}

bool ProjectDataController::redo()
{
    if (! canRedo())
        return false;

    if (! isAtSnapshot())
        ++historyIndex;

    loadHistoryIndex();
    return true;
}

void ProjectDataController::takeSnapshot (const juce::String& snapshotName, juce::Colour statusColour)
{
    if (historyIndex == 0 || historyIndex > history.size())
        throw std::out_of_range ("No history entry to take a snapshot of");

    // Copies the recorded entry, not projectData, so edits that were not pushed stay out of the
    // snapshot.
    auto snapshot = history[historyIndex - 1];
    snapshot.name = snapshotName.trim();
    snapshot.colour = statusColour;
    snapshot.isSnapshot = true;
    snapshot.timestamp = juce::Time::currentTimeMillis();
    snapshots.push_back (std::move (snapshot));
    currentAction = &snapshots.back();
    setNeedsSave (true);
}

void ProjectDataController::restoreSnapshot (HistoryAction& snapshot)
{
    // The address is kept, so the argument has to be an element of snapshots. historyIndex stays
    // put, as the place undo and redo return to.
    currentAction = &snapshot;
    restoreDocument (snapshot);
    setNeedsSave (true);
}

void ProjectDataController::restoreEntry (HistoryAction& entry)
{
    if (! entry.isSnapshot)
    {
        // Compared by address, since two entries may hold equal contents.
        const auto position = std::find_if (history.begin(), history.end(), [&entry] (const auto& e) { return &e == &entry; });
        jassert (position != history.end()); // an entry of another controller, or one already dropped
        if (position == history.end())
            return;

        historyIndex = (uint32_t) (position - history.begin()) + 1;
    }

    currentAction = &entry;
    restoreDocument (entry);
}

//==============================================================================
void ProjectDataController::adoptProject (ProjectFile::Contents&& contents)
{
    // Has to come first: it empties snapshots too and would otherwise drop the loaded ones.
    clearHistory();
    projectData = std::move (contents.projectData);
    snapshots = std::move (contents.snapshots);
    assetManager->selectPackage (projectData.packageId);
}

juce::Result ProjectDataController::saveProject (const juce::File& file)
{
    auto result = ProjectFile::save (file, projectData, snapshots);
    if (result.wasOk())
        setNeedsSave (false);

    return result;
}

//==============================================================================
bool ProjectDataController::isAtSnapshot() const noexcept
{
    return currentAction != nullptr && currentAction->isSnapshot;
}

void ProjectDataController::restoreDocument (const HistoryAction& action)
{
    // A copy, so later edits do not reach the stored entry.
    projectData = action.projectData;
    assetManager->selectPackage (projectData.packageId);
}
