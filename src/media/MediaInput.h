#pragma once

#include "media/FfmpegHandles.h"

#include <juce_core/juce_core.h>

/**
    Opens the program's media inputs for FFmpeg. Video paths come from project files and drops,
    so FFmpeg is given only a plain local file, read through its "file" protocol alone, and only
    the demuxer of the kind expected: the QuickTime/MP4 family for videos, WAV for the rendered
    music. A folder, FIFO or device is refused before FFmpeg sees it, so no open can block.

    Thread: any; each call works on its own context.
*/
struct MediaInput
{
    enum class Kind
    {
        video, ///< .mp4 and .mov files
        wav    ///< the program's own rendered music
    };

    /** The opened demuxer, or null with a short reason in error ("Not a supported video file"
        for a file of another format). */
    using Opened = FfmpegHandles::OpenedInput;

    static Opened open (const juce::File& file, Kind kind);

    /** The stream that holds the moving picture, by FFmpeg's ranking but never a cover picture
        (attached picture). Returns its index, or AVERROR_STREAM_NOT_FOUND, or
        AVERROR_DECODER_NOT_FOUND when the picture's codec has no decoder here. The decoder is
        looked up only when decoder is not null. */
    static int findPictureStream (AVFormatContext& input, const AVCodec** decoder);
};
