// Reads arbitrary bytes as a project file. Properties checked beyond the sanitizers: a refused
// file leaves the open project, its history, its snapshots and the current package untouched,
// and whatever is accepted writes out as a file that reads back to the same text.
#include "FakePackageLookup.h"
#include "project/ProjectDataController.h"

#include <cstdlib>
#include <iostream>

namespace
{
struct OpenProject
{
    OpenProject()
    {
        controller.pushHistory (HistoryEvent::NewProject);
        controller.pushHistory (HistoryEvent::AddSection);
        controller.takeSnapshot ("Open", juce::Colour (0xff102030));
        assets.current = assets.beta();
    }

    std::string state()
    {
        return ProjectFile::toJson (controller.projectData, controller.snapshots).dump()
             + std::to_string (controller.history.size()) + "/" + std::to_string (controller.historyIndex)
             + "/" + std::to_string (controller.needsSave) + "/" + std::to_string ((uintptr_t) assets.current);
    }

    FakePackageLookup assets;
    ProjectDataController controller { assets };
};

[[noreturn]] void fail (const char* what, const std::string& detail)
{
    std::cerr << what << "\n" << detail << std::endl;
    std::abort();
}
} // namespace

// libFuzzer calls this entry point by name; it ships no header that declares it.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static OpenProject open;
    static const auto openState = open.state();

    ProjectFile::Contents contents;
    const auto result = ProjectFile::parse (std::string ((const char*) data, size), open.assets, contents);

    if (open.state() != openState)
        fail ("reading changed the open project", result.getErrorMessage().toStdString());

    if (result.failed())
        return 0;

    const auto written = ProjectFile::toJson (contents.projectData, contents.snapshots).dump();
    ProjectFile::Contents again;
    const auto reread = ProjectFile::parse (written, open.assets, again);

    if (reread.failed())
        fail ("a written file does not read back", reread.getErrorMessage().toStdString() + "\n" + written);

    if (ProjectFile::toJson (again.projectData, again.snapshots).dump() != written)
        fail ("a written file reads back differently", written);

    return 0;
}
