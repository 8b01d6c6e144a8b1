// The composition debug log of an audio log for projects of 1 000 and 10 000 composed sections
// over a 20-second video: the report alone, the export's preparation on the message thread
// (the music copied and the report built), and the export thread's writing of both files.
// Each is run five times and the medians are printed, with the report's time per section at
// 10 000 against that at 1 000 (1 for a cost proportional to the sections). The report is
// timed in the thread's processor time, which other work on a shared machine does not inflate.
//
// usage: taskset -c 0,1 composition_report_benchmark [--universe FOLDER]

#include "BenchUniverse.h"
#include "BenchmarkTiming.h"
#include "editor/AudioLogExporter.h"
#include "engine/AudioKernel.h"
#include "engine/CompositionDebugMarkdown.h"
#include "project/CompositionDebugProjectCopy.h"
#include "project/ProjectDataController.h"

#include <iostream>
#include <string>
#include <vector>

namespace
{
constexpr double videoSeconds = 20.0;
constexpr int sizes[] = { 1000, 10000 };
constexpr int runs = 5;

/** Sections two beats apart, every type in turn and every third with the brand melody, composed
    by the kernel: nearly all of them lie past the video's end, and each is reported in full. */
void composeProject (ProjectDataController& controller, AudioKernel& kernel, PackageLookup& packages, int sections)
{
    auto& project = controller.projectData;
    auto& list = project.sections.list;
    list.clear();

    for (int i = 0; i < sections; ++i)
    {
        auto section = std::make_unique<SectionSettings>();
        section->timeMarker.type = (ScorePartType) (i % 6);
        section->timeMarker.scoreTime = ScoreTime::fromWholeBeats (2 * i);
        section->timeMarker.usesTheme = i % 3 == 0;
        section->timeMarker.uniqueId = i + 1;
        list.push_back (std::move (section));
    }

    project.packageId = 101;
    controller.tempo = 120.0;
    controller.duration = videoSeconds;
    const RenderBenchSupport::QuietStdout quiet;
    kernel.buildAudio (packages, project.markers(), project.score, project.scoreTrackSettings, project.sourceTrackSettings, videoSeconds, HistoryEvent::None);
}

struct Times
{
    double report = 0.0, prepare = 0.0, write = 0.0;
    size_t reportBytes = 0;
};

Times measure (int sections, PackageLookup& packages, const juce::File& logs)
{
    ProjectDataController controller (packages);
    AudioKernel kernel;
    kernel.prepareToPlay (2, 44100.0);
    composeProject (controller, kernel, packages, sections);
    const QALogFeedback feedback { 4, "Drums too loud\nin the climax" };
    const auto* song = kernel.getSong (AudioKernel::Slot::score);

    Times times;
    juce::String report;
    const auto start = threadMs();
    report = buildCompositionDebugLog (song, copyCompositionDebugProject (controller), feedback);
    times.report = (threadMs() - start) / 1000.0;
    times.reportBytes = report.getNumBytesAsUTF8();

    AudioLogExporter::Job job;
    times.prepare = timeSeconds ([&] { job = AudioLogExporter::prepare (kernel, controller, feedback, logs, juce::Time::getCurrentTime(), 0x5eedull); });
    times.write = timeSeconds ([&] { AudioLogExporter::writeFiles (job); });
    logs.deleteRecursively();
    return times;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    BenchUniverse bench (argc, argv, { 5, 1, 5 });
    const auto folder = juce::File::createTempFile ("composition-report-benchmark");
    const auto logs = folder.getChildFile ("Logs");

    // The samples are decoded once, as the library does before the page shows.
    measure (10, bench.assets, logs);
    double perSection[2] = {};

    for (size_t s = 0; s < 2; ++s)
    {
        const auto sections = sizes[s];
        std::vector<double> reports, prepares, writes;
        size_t bytes = 0;

        for (int run = 0; run < runs; ++run)
        {
            const auto times = measure (sections, bench.assets, logs);
            reports.push_back (times.report);
            prepares.push_back (times.prepare);
            writes.push_back (times.write);
            bytes = times.reportBytes;
        }

        perSection[s] = median (reports) / sections;
        const auto name = std::to_string (sections);
        const auto print = [&name] (const char* what, double value)
        { RenderBenchSupport::print ((what + name).c_str(), value); };
        print ("report_bytes_", (double) bytes);
        print ("report_cpu_s_", median (reports));
        print ("report_per_section_us_", perSection[s] * 1.0e6);
        print ("prepare_s_", median (prepares));
        print ("write_files_s_", median (writes));
    }

    RenderBenchSupport::print ("report_per_section_ratio", perSection[1] / perSection[0]);
    folder.deleteRecursively();
    return 0;
}
