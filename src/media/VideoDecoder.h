#pragma once

#include "media/FfmpegHandles.h"
#include "media/VideoFrame.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <optional>

/**
    Reads the picture of a video file: opens it (local files of the QuickTime/MP4 family only,
    see MediaInput), seeks exactly to the frame on show at a time (not merely to the keyframe
    before it) and decodes forward, converting frames to upright images fitted to a box.

    Thread: one thread at a time; the video surface's decode worker owns it.
*/
class VideoDecoder
{
public:
    struct Info
    {
        double duration = 0.0; ///< seconds; 0 when the file does not say
        int displayWidth = 0;  ///< the upright picture's shape, in pixels
        int displayHeight = 0;
        int rotation = 0; ///< clockwise degrees the stored frames are turned to show: 0, 90, 180, 270
    };

    /** A frame starting this little after the time asked for still counts as on show. */
    static constexpr double timeTolerance = 1.0e-6;

    VideoDecoder();
    ~VideoDecoder();

    /** Opens the file; returns an empty text on success, else what the user is told. */
    juce::String open (const juce::File& file);

    const Info& getInfo() const noexcept { return info; }

    /** The box frames are fitted into from now on; an empty box means the picture's own size. */
    void setBoxSize (int width, int height);

    /** The frame on show at the time: the last frame starting at or before it, or the first
        frame when the time lies before it. Empty when nothing can be decoded. */
    std::optional<VideoFrame> seek (double seconds);

    /** Decodes the frame after the last one decoded; false at the end of the picture. */
    bool decodeNext();

    /** Frames that would start before the time and that no other frame refers to are not
        decoded at all (they would come too late to be shown). A seek clears it. */
    void skipFramesBefore (double seconds) noexcept { skipBefore = seconds; }

    /** When the last decoded frame starts, in seconds. */
    double getDecodedTime() const noexcept { return decodedTime; }

    /** How many frames were decoded since the file was opened. Thread: any. */
    int64_t getFramesDecoded() const noexcept { return framesDecoded.load (std::memory_order_relaxed); }

    /** The last decoded frame converted for showing. */
    VideoFrame convertDecoded();

    /** The size, upright, at which a picture of the given shape fits the box, keeping its
        proportions; the picture's own size when the box is empty. */
    static juce::Rectangle<int> fitWithin (int pictureWidth, int pictureHeight, int boxWidth, int boxHeight);

private:
    bool receiveFrame (AVFrame& into);
    double timeOf (const AVFrame& frame) const;
    juce::Image convert (const AVFrame& frame);

    FfmpegHandles::Input input;
    FfmpegHandles::CodecContext decoder;
    FfmpegHandles::Scaler scaler;
    FfmpegHandles::Packet packet;
    FfmpegHandles::Frame decoded, lookahead;
    AVStream* stream = nullptr;
    Info info;
    int boxWidth = 0, boxHeight = 0;
    int scalerColours = -1; ///< the colour matrix and range the scaler was set for
    double decodedTime = 0.0;
    double skipBefore = -1.0e300;
    bool hasLookahead = false;
    bool inputEnded = false;
    std::atomic<int64_t> framesDecoded{ 0 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoDecoder)
};
