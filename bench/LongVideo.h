#pragma once

#include "FfmpegTool.h"

/** A long video with a small file: one picture a second at 64x36 and a quiet 8 kHz tone, made
    with the ffmpeg tool as "long.mp4" in the folder; a default File when it cannot be made. */
inline juce::File makeLongVideo (const juce::File& folder, double seconds)
{
    const auto video = folder.getChildFile ("long.mp4");
    const auto length = juce::String (seconds);
    const auto made = FfmpegTool::ffmpeg ({ "-f", "lavfi", "-i", "testsrc2=s=64x36:r=1:d=" + length, "-f", "lavfi", "-i", "sine=frequency=220:sample_rate=8000:d=" + length, "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "8k", "-ac", "1", video.getFullPathName() });
    return made.ok ? video : juce::File();
}
