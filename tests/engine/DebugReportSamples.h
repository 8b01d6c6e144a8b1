/*
 * Supplies the loops and events that the debug report tests put into one package. Each sample is
 * stored in files, and both the package and the caller get a pointer to it.
 */
#pragma once

#include "engine/AudioFile.h"
#include "engine/Package.h"

#include <deque>
#include <string>

/** A tiny hand-made package for the debug report tests: every sample is its own in-memory file. */
struct DebugReportSamples
{
    AudioFile* loop (const std::string& name, LoopSubType subType, double lufs, bool analytics = true)
    {
        auto& file = files.emplace_back (name);
        file.type = SampleType::Loop;
        file.loopSubType = subType;
        file.parts = { "A" };
        file.lufs = lufs;
        file.hasAnalytics = analytics;
        package.samples.push_back (&file);
        return &file;
    }

    AudioFile* event (const std::string& name)
    {
        auto& file = files.emplace_back (name);
        file.type = SampleType::Event;
        file.eventSubType = EventSubType::Crash;
        package.samples.push_back (&file);
        return &file;
    }

    /* A deque keeps its elements in place when it grows at the end, so pointers handed out earlier
       stay valid; a vector could move the samples. */
    std::deque<AudioFile> files;
    Package package { nlohmann::json { { "tempo", 120 }, { "introParts", "I" } } };
};
