#pragma once

#include "media/VideoDecoder.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

/**
    The thread behind one loaded video: opens it, then keeps a few pictures converted ahead of
    the clock of the surface that shows them, and answers seeks with the exact frame.

    The surface (message thread) hands requests in and takes ready frames out without waiting
    for any decoding; the worker never waits on the message thread. A seek makes every frame
    prepared before it void. Destroying the worker stops and joins its thread.
*/
class VideoDecodeWorker
{
public:
    struct Opened
    {
        juce::String error; ///< empty when the video opened and its first frame decoded
        VideoDecoder::Info info;
        std::optional<VideoFrame> firstFrame;
    };

    /** Starts the thread, which opens the file with frames fitted to the box and then calls
        onOpened once, on the worker thread. */
    VideoDecodeWorker (const juce::File& file, int boxWidth, int boxHeight, std::function<void (Opened)> onOpened);
    ~VideoDecodeWorker();

    /** Prepares the frame on show at the time, then the ones after it. */
    void seek (double seconds);

    /** Frames prepared from now on fit this box. */
    void setBoxSize (int width, int height);

    /** The newest ready frame that starts at or before the time (the clock's reading), or
        nothing when none is ready yet; frames it passes over are never shown. */
    std::optional<VideoFrame> takeFrameFor (double seconds);

    /** How many frames the worker has decoded so far. */
    int64_t getFramesDecoded() const noexcept { return decoder.getFramesDecoded(); }

private:
    void run (juce::File file, int boxWidth, int boxHeight, std::function<void (Opened)> onOpened);
    void prepareNext (std::unique_lock<std::mutex>& held);

    static constexpr size_t framesAhead = 8;

    VideoDecoder decoder;
    std::mutex lock;
    std::condition_variable wake;
    std::deque<VideoFrame> ready;
    std::optional<double> pendingSeek;
    std::optional<std::pair<int, int>> pendingBox;
    double clockTime = 0.0;
    uint64_t generation = 0;
    bool ended = false;
    bool stopping = false;
    std::thread thread; // last: starts once everything above exists

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoDecodeWorker)
};
