#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <utility>

/**
    Writes a copy of a video whose sound is replaced: the picture stream is copied packet by
    packet without decoding (with its side data, so a portrait video stays upright, and its
    codec tag where the container allows it, so HEVC stays "hvc1"), and the sound of a WAV file
    is encoded as AAC at 128 kbit/s. A picture packet without a duration (or with one the
    demuxer guessed short) gets the time to the next packet, so the last frame keeps its time
    on screen. The container is the one the output name's extension names.

    Only the moving picture is copied: a cover picture, the source's own sound and any other
    stream are left out. On failure a partly written output is removed.

    Thread: any (the video export calls it on its worker thread); keeps no state. The sound is
    encoded on a thread of its own while the picture is copied, joined before the call returns.
    The progress callback is called on the calling thread with fractions that only grow, and
    with 1.0 once the output is complete.
*/
struct VideoExporter
{
    /** Returns true with an empty text when the output is complete, else false with the text
        of the first failure. Paths are UTF-8. Setting cancelled (from any thread) ends the
        export soon after with the failure "Export cancelled". */
    static std::pair<bool, std::string> exportVideoWithAudio (const char* videoPath,
        const char* audioPath,
        const char* outputPath,
        std::function<void (double)> progress,
        const std::atomic<bool>* cancelled = nullptr);
};
