// Reads a project file of nearly 64 MiB (a document and the most snapshots a file may hold, each
// with hundreds of events) and prints name=value lines: the read beside a plain
// nlohmann::json::parse of the same text in the same run, and the refusal of a file of the same
// size whose section list is far beyond the reader's limit.
//
// usage: project_file_benchmark

#include "BenchmarkTiming.h"
#include "FakePackageLookup.h"
#include "project/ProjectFile.h"

#include <iostream>

namespace
{
constexpr int runs = 5;

ProjectData documentWithEvents (FakePackageLookup& assets, int events)
{
    ProjectData document;
    document.packageId = 7;
    for (int i = 0; i < events; ++i)
        document.score.events.push_back ({ ScoreTime (i, i % 4), ScoreTime (4, 0), assets.sample (100 + i % 4), ScoreTime (0, 2), -1.5f });
    return document;
}

/** The largest file of this shape within the size limit. */
std::string largestValidFile (FakePackageLookup& assets)
{
    const auto sizeWith = [&] (int events)
    { return ProjectFile::toJson (documentWithEvents (assets, events), {}).dump().size(); };
    const auto perEvent = (double) (sizeWith (200) - sizeWith (100)) / 100.0;
    const auto perDocument = (double) ProjectFile::maxFileSize / (double) (ProjectFile::maxSnapshots + 1);
    auto events = (int) ((perDocument - (double) sizeWith (0)) / perEvent);

    for (;; events -= 5)
    {
        const auto document = documentWithEvents (assets, events);
        const std::vector<HistoryAction> snapshots (ProjectFile::maxSnapshots,
            { document, 1700000000000, "Snapshot", juce::Colour (0xffc644a3), HistoryEvent::AddSection, true });
        auto text = ProjectFile::toJson (document, snapshots).dump();
        if ((int64_t) text.size() <= ProjectFile::maxFileSize)
            return text;
    }
}

std::string tooManySections()
{
    const std::string section = R"({"timeMarker":{"scoreTime":"1.0","type":"Build Up","usesTheme":false}})";
    std::string text = R"({"packageId":7,"videoUrl":"","sections":[)";
    while ((int64_t) (text.size() + 2 * section.size() + 3) <= ProjectFile::maxFileSize)
        text += section + ",";
    text += section + "]}";
    return text;
}

/** Reads and plain parses alternate, so both see the same state of the machine. */
void measure (const char* name, const std::string& text, FakePackageLookup& assets, bool expectOk)
{
    const auto read = [&]
    {
        ProjectFile::Contents contents;
        if (ProjectFile::parse (text, assets, contents).wasOk() != expectOk)
            std::cerr << name << ": unexpected result\n";
    };
    const auto parse = [&]
    {
        if (! nlohmann::json::parse (text).is_object())
            std::cerr << name << ": not a project\n";
    };

    std::vector<double> reads, parses;
    for (int i = 0; i < runs; ++i)
    {
        reads.push_back (timeSeconds (read));
        parses.push_back (timeSeconds (parse));
    }

    const auto readSeconds = median (reads);
    const auto parseSeconds = median (parses);
    std::cout << name << "_file_mib=" << (double) text.size() / (1 << 20) << "\n"
              << name << "_read_s=" << readSeconds << "\n"
              << name << "_plain_parse_s=" << parseSeconds << "\n"
              << name << "_read_to_parse_ratio=" << readSeconds / parseSeconds << std::endl;
}
} // namespace

int main()
{
    FakePackageLookup assets;
    measure ("valid", largestValidFile (assets), assets, true);
    measure ("too_many_sections", tooManySections(), assets, false);
    return 0;
}
