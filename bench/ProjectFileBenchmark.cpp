// Reads project files of nearly 64 MiB, the largest the reader accepts, and prints name=value
// lines: each read beside a plain nlohmann::json::parse of the same text in the same run. Only
// the size bounds the snapshots and events, so two files fill it their own way: a document and
// 1000 snapshots of hundreds of events each, and as many snapshots of a default project as fit.
// A third file of the same size holds far more sections than a document may and is refused.
//
// usage: project_file_benchmark

#include "BenchmarkTiming.h"
#include "FakePackageLookup.h"
#include "project/ProjectFile.h"

#include <functional>
#include <iostream>
#include <tuple>
#include <utility>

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

/** The text of the largest file of a shape within the size limit: growing size gives the
    file for a size, chosen by bisection. */
std::string largestFile (const std::function<std::string (int)>& fileOfSize)
{
    int fits = 0, tooLarge = 1;
    while ((int64_t) fileOfSize (tooLarge).size() <= ProjectFile::maxFileSize)
        fits = std::exchange (tooLarge, tooLarge * 2);

    while (tooLarge - fits > 1)
    {
        const auto middle = fits + (tooLarge - fits) / 2;
        ((int64_t) fileOfSize (middle).size() <= ProjectFile::maxFileSize ? fits : tooLarge) = middle;
    }

    return fileOfSize (fits);
}

std::vector<HistoryAction> snapshotsOf (const ProjectData& document, int count)
{
    return std::vector<HistoryAction> ((size_t) count, { document, 1700000000000, "Snapshot", juce::Colour (0xffc644a3), HistoryEvent::AddSection, true });
}

std::string withEventfulSnapshots (FakePackageLookup& assets)
{
    return largestFile ([&] (int events)
        {
            const auto document = documentWithEvents (assets, events);
            return ProjectFile::toJson (document, snapshotsOf (document, 1000)).dump(); });
}

std::string withMostSnapshots()
{
    const ProjectData document;
    return largestFile ([&] (int snapshots)
        { return ProjectFile::toJson (document, snapshotsOf (document, snapshots)).dump(); });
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
    size_t snapshots = 0, sections = 0;
    const auto read = [&]
    {
        ProjectFile::Contents contents;
        if (ProjectFile::parse (text, assets, contents).wasOk() != expectOk)
            std::cerr << name << ": unexpected result\n";
        else if (expectOk)
            std::tie (snapshots, sections) = std::make_pair (contents.snapshots.size(), contents.projectData.sections.list.size());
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
              << name << "_snapshots=" << snapshots << "\n"
              << name << "_sections=" << sections << "\n"
              << name << "_read_s=" << readSeconds << "\n"
              << name << "_plain_parse_s=" << parseSeconds << "\n"
              << name << "_read_to_parse_ratio=" << readSeconds / parseSeconds << std::endl;
}
} // namespace

int main()
{
    FakePackageLookup assets;
    measure ("valid", withEventfulSnapshots (assets), assets, true);
    measure ("most_snapshots", withMostSnapshots(), assets, true);
    measure ("too_many_sections", tooManySections(), assets, false);
    return 0;
}
