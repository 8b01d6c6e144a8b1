#pragma once

#include "FfmpegTool.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdio>
#include <functional>

/**
    Small media files made at test time with FFmpeg's own encoders, kept in the build tree so
    that the test processes share them: each file is named after a hash of its recipe and
    written under a temporary name, then renamed, so parallel tests never see half a file.
*/
namespace TestMedia
{
/** The colours of the colour clip, one per half second, in order. */
inline const std::array<juce::Colour, 6>& clipColours()
{
    static const std::array<juce::Colour, 6> colours{ juce::Colour (0xffff0000), juce::Colour (0xff00ff00), juce::Colour (0xff0000ff), juce::Colour (0xffffff00), juce::Colour (0xffff00ff), juce::Colour (0xff00ffff) };
    return colours;
}

constexpr double clipSeconds = 3.0;
constexpr int clipWidth = 64;
constexpr int clipHeight = 48;

inline juce::File folder()
{
    juce::File media (MELODRIFT_TEST_MEDIA_DIR);
    media.createDirectory();
    return media;
}

/** The file the recipe makes: made(temporary file) writes it; run only when it is missing. */
inline juce::File cached (const juce::String& name, const juce::String& recipe, const std::function<bool (const juce::File&)>& made)
{
    const auto key = juce::String::toHexString ((juce::int64) recipe.hashCode64());
    const auto file = folder().getChildFile (juce::File::createFileWithoutCheckingPath (name).getFileNameWithoutExtension() + "-" + key + juce::File::createFileWithoutCheckingPath (name).getFileExtension());
    if (file.existsAsFile())
        return file;

    const auto temporary = file.getSiblingFile (".tmp-" + juce::Uuid().toString() + file.getFileExtension());
    // rename replaces a file another test process made meanwhile without a moment of absence.
    if (!made (temporary) || std::rename (temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        ADD_FAILURE() << "cannot make " << name;
    }
    return file;
}

/** A file made by ffmpeg; "{out}" in the arguments stands for the output path. */
inline juce::File ffmpeg (const juce::String& name, const juce::StringArray& arguments)
{
    return cached (name, arguments.joinIntoString ("\n"), [&arguments] (const juce::File& out)
        {
        auto filled = arguments;
        for (auto& argument : filled)
            argument = argument.replace ("{out}", out.getFullPathName());
        const auto outcome = FfmpegTool::ffmpeg (filled);
        EXPECT_TRUE (outcome.ok) << outcome.output;
        return outcome.ok; });
}

/** A copy of the source with its bytes changed by the edit (which returns false when the
    bytes are not as expected). */
inline juce::File patched (const juce::String& name, const juce::File& source, const juce::String& edit, const std::function<bool (juce::MemoryBlock&)>& change)
{
    return cached (name, source.getFileName() + "/" + edit, [&] (const juce::File& out)
        {
        juce::MemoryBlock bytes;
        return source.loadFileAsData (bytes) && change (bytes) && out.replaceWithData (bytes.getData(), bytes.getSize()); });
}

//==============================================================================
/** A long-GOP H.264 clip with B-frames, 64x48 at 20 frames a second for 3 s, one solid colour
    per half second (clipColours), and a 440 Hz tone, mono AAC at 48 kHz, from 0 to 3 s. */
inline juce::File colourClip()
{
    juce::StringArray sources;
    for (size_t i = 0; i < clipColours().size(); ++i)
        sources.add ("color=0x" + clipColours()[i].toDisplayString (false) + ":s=64x48:r=20:d=0.5[c" + juce::String ((int) i) + "]");

    juce::String chain;
    for (size_t i = 0; i < clipColours().size(); ++i)
        chain << "[c" << (int) i << "]";

    return ffmpeg ("colours.mp4", { "-filter_complex", sources.joinIntoString (";") + ";" + chain + "concat=n=6:v=1:a=0[v]", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=3", "-map", "[v]", "-map", "0:a", "-c:v", "libx264", "-g", "300", "-bf", "3", "-crf", "12", "-pix_fmt", "yuv420p", "-c:a", "aac", "{out}" });
}

/** A red picture for 2 s whose sound (a 440 Hz tone) starts at 1 s. */
inline juce::File lateSound()
{
    return ffmpeg ("late-sound.mp4", { "-f", "lavfi", "-i", "color=red:s=64x48:r=20:d=2", "-itsoffset", "1", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=1", "-c:v", "libx264", "-c:a", "aac", "{out}" });
}

/** A red picture for 2 s whose sound is a tone for its first half second, then silence, the
    sound moved 0.5 s before the picture: everything audible lies before time 0. */
inline juce::File preRollSound()
{
    return ffmpeg ("pre-roll.mp4", { "-f", "lavfi", "-i", "color=red:s=64x48:r=20:d=2", "-itsoffset", "-0.5", "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=0.5,apad=pad_dur=2", "-c:v", "libx264", "-c:a", "aac", "{out}" });
}

/** A video of the length, black, 32 x 32 at 10 frames a second, with a tone or without sound. */
inline juce::File blankVideo (double seconds, bool withSound)
{
    const auto length = juce::String (seconds);
    juce::StringArray arguments{ "-f", "lavfi", "-i", "color=black:s=32x32:r=10:d=" + length };

    if (withSound)
        arguments.addArray ({ "-f", "lavfi", "-i", "sine=frequency=330:sample_rate=44100:duration=" + length, "-c:a", "aac" });

    arguments.addArray ({ "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "{out}" });
    return TestMedia::ffmpeg ("blank-" + length + (withSound ? "-tone" : "") + ".mp4", arguments);
}

inline juce::File audioOnly()
{
    return ffmpeg ("audio-only.mp4", { "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=1", "-c:a", "aac", "{out}" });
}

inline juce::File noAudio()
{
    return ffmpeg ("no-audio.mp4", { "-f", "lavfi", "-i", "color=blue:s=64x48:r=20:d=1", "-c:v", "libx264", "{out}" });
}

/** HEVC tagged "hvc1", the tag common players ask for. */
inline juce::File hevcClip()
{
    return ffmpeg ("hvc1.mp4", { "-f", "lavfi", "-i", "testsrc=s=64x48:r=10:d=1", "-c:v", "libx265", "-x265-params", "log-level=error", "-tag:v", "hvc1", "-pix_fmt", "yuv420p", "{out}" });
}

namespace detail
{
    /** Ten frames of 0.1 s without B-frames in a 1/600 track time scale. */
    inline juce::File tenFramesAt600()
    {
        return ffmpeg ("cfr600.mp4", { "-f", "lavfi", "-i", "testsrc=s=64x48:r=10:d=1", "-c:v", "libx264", "-bf", "0", "-video_track_timescale", "600", "{out}" });
    }
} // namespace detail

/** Variable frame rate in a 1/600 track time scale (as phones write): ten frames of 0.1 s,
    then of 0.25 s, the last one 0.25 s long; 1.75 s in all. */
inline juce::File variableFrameRate()
{
    return ffmpeg ("vfr600.mp4", { "-i", detail::tenFramesAt600().getFullPathName(), "-c", "copy", "-bsf:v", "setts=ts='if(lt(N,5),N*60,300+(N-5)*150)':duration='if(lt(N,5),60,150)'", "-video_track_timescale", "600", "{out}" });
}

/** Ten frames of 0.1 s, except the fifth, at 0.4 s, which stays until 3 s: 3.5 s in all. */
inline juce::File longStillFrame()
{
    return ffmpeg ("still600.mp4", { "-i", detail::tenFramesAt600().getFullPathName(), "-c", "copy", "-bsf:v", "setts=ts='if(lt(N,5),N*60,1800+(N-5)*60)':duration=60", "-video_track_timescale", "600", "{out}" });
}

/** Blue, 64x48, with a red 16x12 block in the top-left corner as the frames are stored. */
inline juce::File cornerClip()
{
    return ffmpeg ("corner.mp4", { "-f", "lavfi", "-i", "color=blue:s=64x48:r=10:d=1,drawbox=x=0:y=0:w=16:h=12:color=red:t=fill", "-c:v", "libx264", "-pix_fmt", "yuv420p", "{out}" });
}

namespace detail
{
    inline uint32_t readBigEndian (const juce::MemoryBlock& bytes, size_t offset)
    {
        const auto* p = static_cast<const uint8_t*> (bytes.getData()) + offset;
        return (uint32_t) p[0] << 24 | (uint32_t) p[1] << 16 | (uint32_t) p[2] << 8 | p[3];
    }

    inline void writeBigEndian (juce::MemoryBlock& bytes, size_t offset, int32_t value)
    {
        auto* p = static_cast<uint8_t*> (bytes.getData()) + offset;
        for (int i = 0; i < 4; ++i)
            p[i] = (uint8_t) ((uint32_t) value >> (24 - 8 * i));
    }

    /** Offset of the first occurrence of the four characters at or after start, or -1. */
    inline int64_t find (const juce::MemoryBlock& bytes, const char* four, size_t start = 0)
    {
        const auto* data = static_cast<const char*> (bytes.getData());
        for (auto i = start; i + 4 <= bytes.getSize(); ++i)
            if (std::equal (four, four + 4, data + i))
                return (int64_t) i;
        return -1;
    }
} // namespace detail

/** The corner clip with a track matrix that shows it turned clockwise by the degrees (90, 180
    or 270), as a phone held upright records it. */
inline juce::File rotatedClip (int degrees)
{
    return patched ("rotated-" + juce::String (degrees) + ".mp4", cornerClip(), "rotate " + juce::String (degrees), [degrees] (juce::MemoryBlock& bytes)
        {
        const auto tkhd = detail::find (bytes, "tkhd");
        if (tkhd < 0)
            return false;
        const auto version = static_cast<const uint8_t*> (bytes.getData())[tkhd + 4];
        const auto matrix = (size_t) tkhd + (version == 0 ? 44 : 56);
        constexpr int32_t one = 0x10000;
        const int32_t a = degrees == 180 ? -one : 0;
        const int32_t b = degrees == 90 ? one : degrees == 270 ? -one : 0;
        const std::array<int32_t, 9> values{ a, b, 0, -b, a, 0, 0, 0, 0x40000000 };
        for (size_t i = 0; i < values.size(); ++i)
            detail::writeBigEndian (bytes, matrix + 4 * i, values[i]);
        return true; });
}

/** The colour clip with its picture's sample entry renamed to a codec nobody knows. */
inline juce::File unknownCodec()
{
    return patched ("unknown-codec.mp4", colourClip(), "zzzz", [] (juce::MemoryBlock& bytes)
        {
        const auto entry = detail::find (bytes, "avc1", (size_t) std::max<int64_t> (0, detail::find (bytes, "stsd")));
        if (entry < 0 || detail::find (bytes, "stsd") < 0)
            return false;
        bytes.copyFrom ("zzzz", (size_t) entry, 4);
        return true; });
}

/** The colour clip with a cover picture (PNG) that the demuxer lists as stream 0: the movie
    box is rearranged so that the user data holding the cover comes before the tracks. */
inline juce::File coverFirst()
{
    const auto cover = ffmpeg ("cover.png", { "-f", "lavfi", "-i", "color=yellow:s=32x32:d=0.1", "-frames:v", "1", "{out}" });
    const auto withCover = ffmpeg ("with-cover.mp4", { "-i", cover.getFullPathName(), "-i", colourClip().getFullPathName(), "-map", "0", "-map", "1", "-c", "copy", "-disposition:0", "attached_pic", "{out}" });

    return patched ("cover-first.mp4", withCover, "user data first", [] (juce::MemoryBlock& bytes)
        {
        const auto moov = detail::find (bytes, "moov") - 4;
        if (moov < 0)
            return false;
        const auto end = (size_t) moov + detail::readBigEndian (bytes, (size_t) moov);
        juce::MemoryBlock header, userData, others;
        for (auto box = (size_t) moov + 8; box < end;)
        {
            const auto size = detail::readBigEndian (bytes, box);
            const auto* start = static_cast<const char*> (bytes.getData()) + box;
            const auto isUserData = std::equal (start + 4, start + 8, "udta");
            const auto isMovieHeader = std::equal (start + 4, start + 8, "mvhd");
            (isUserData ? userData : isMovieHeader ? header : others).append (start, size);
            box += size;
        }
        if (userData.isEmpty())
            return false;
        header.append (userData.getData(), userData.getSize());
        header.append (others.getData(), others.getSize());
        bytes.copyFrom (header.getData(), (size_t) moov + 8, header.getSize());
        return true; });
}

inline juce::File notMedia()
{
    return cached ("not-media.mp4", "text", [] (const juce::File& out)
        { return out.replaceWithText ("This is not a video.\n"); });
}
} // namespace TestMedia
