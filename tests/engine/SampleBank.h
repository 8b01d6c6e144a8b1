/*
 * Builds audio files in memory for the tests. Both factories go through one private helper that
 * stores the file and returns its address, so a test can go on setting fields on it. The bank must
 * outlive every list or score that holds such a pointer.
 */
#pragma once

#include "engine/AudioFile.h"
#include "engine/AudioFileList.h"

#include <deque>
#include <limits>
#include <string>
#include <vector>

/** Hand-made samples for composition tests: owns them, hands out pointers that stay valid. */
class SampleBank
{
public:
    static constexpr double noAnalytics = std::numeric_limits<double>::quiet_NaN();

    /** A loop; noAnalytics for lufs leaves it without analytics. */
    AudioFile* loop (LoopSubType subType, double lufs, std::vector<std::string> parts = {}, std::string name = {})
    {
        auto* file = add (std::move (name), SampleType::Loop, std::move (parts));
        file->loopSubType = subType;
        /* NaN is unequal to itself, so noAnalytics gives hasAnalytics false and a stored lufs of
           0.0. */
        file->hasAnalytics = lufs == lufs;
        file->lufs = file->hasAnalytics ? lufs : 0.0;
        return file;
    }

    AudioFile* event (EventSubType subType, std::vector<std::string> parts = {}, std::string name = {})
    {
        auto* file = add (std::move (name), SampleType::Event, std::move (parts));
        file->eventSubType = subType;
        return file;
    }

private:
    AudioFile* add (std::string name, SampleType type, std::vector<std::string> parts)
    {
        /* The number is the count before adding, so the first unnamed sample is "sample0"; named
           ones count too. */
        auto& file = files.emplace_back (name.empty() ? "sample" + std::to_string (files.size()) : std::move (name));
        file.type = type;
        file.parts = std::move (parts);
        return &file;
    }

    /* Growing a deque at its end leaves existing elements where they are; a vector would
       invalidate pointers handed out earlier. */
    std::deque<AudioFile> files;
};

inline AudioFileList listOf (std::vector<AudioFile*> files)
{
    return AudioFileList (std::move (files));
}
