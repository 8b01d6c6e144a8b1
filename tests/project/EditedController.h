#pragma once

#include "FakePackageLookup.h"
#include "project/ProjectDataController.h"

#include <string>

/** A controller with two history entries, a snapshot, unsaved changes and package 8 current. */
struct EditedController
{
    EditedController()
    {
        controller.projectData.packageId = 8;
        controller.pushHistory (HistoryEvent::NewProject);
        controller.projectData.sections.list.pop_back();
        controller.pushHistory (HistoryEvent::RemoveSection);
        controller.takeSnapshot ("Before", juce::Colour (0xff00ff00));
        assets.current = assets.beta();
        assets.selections = 0;
    }

    /** Everything a failed read must leave as it was. */
    std::string state()
    {
        return ProjectFile::toJson (controller.projectData, controller.snapshots).dump() + "|" + std::to_string (controller.history.size()) + "|" + std::to_string (controller.historyIndex) + "|" + std::to_string (controller.needsSave) + "|" + std::to_string (assets.current->id) + "|" + std::to_string (assets.selections);
    }

    FakePackageLookup assets;
    ProjectDataController controller{ assets };
};
