#pragma once

#include "assets/FileDownloadTask.h"

#include <juce_core/juce_core.h>

#include <memory>

class AssetPackBase;
class AudioFile;

/** One queued file: where it comes from, where it goes, and whose it is. */
struct SampleDownloadTask
{
    juce::URL url;
    juce::File target;
    /** The Package or FXPack the file belongs to; not owned. */
    AssetPackBase* pack = nullptr;
    /** The sample whose audio or analytics file this is; null for a package image. Not owned. */
    AudioFile* audioFile = nullptr;
    /** The running download; null until it starts. */
    std::unique_ptr<FileDownloadTask> task;
};
