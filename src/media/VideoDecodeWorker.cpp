/*
 * Decodes a video on a thread of its own and keeps converted frames ready for the caller. The
 * caller's methods only change state under the lock and wake the thread; the decoder itself is
 * used by that thread alone, which decodes with the lock released so that callers need not wait
 * for a frame. A seek raises the generation, and work begun under an older one is thrown away when
 * the lock is taken again.
 */
#include "media/VideoDecodeWorker.h"

namespace
{
// A frame this far behind the clock comes too late to be shown: it is not converted, and not
// even decoded when no other frame refers to it.
constexpr double lateBy = 0.05;
} // namespace

VideoDecodeWorker::VideoDecodeWorker (const juce::File& file, int boxWidth, int boxHeight, std::function<void (Opened)> onOpened)
    : thread ([this, file, boxWidth, boxHeight, onOpened = std::move (onOpened)]
          { run (file, boxWidth, boxHeight, onOpened); })
{
}

VideoDecodeWorker::~VideoDecodeWorker()
{
    {
        const std::lock_guard<std::mutex> held (lock);
        stopping = true;
    }
    wake.notify_all();
    thread.join();
}

void VideoDecodeWorker::seek (double seconds)
{
    {
        const std::lock_guard<std::mutex> held (lock);
        // Makes prepareNext drop a frame it is decoding right now for the old position.
        ++generation;
        pendingSeek = seconds;
        clockTime = seconds;
        ready.clear();
        ended = false;
    }
    wake.notify_all();
}

void VideoDecodeWorker::setBoxSize (int width, int height)
{
    {
        const std::lock_guard<std::mutex> held (lock);
        pendingBox = std::make_pair (width, height);
    }
    wake.notify_all();
}

std::optional<VideoFrame> VideoDecodeWorker::takeFrameFor (double seconds)
{
    std::optional<VideoFrame> taken;
    {
        const std::lock_guard<std::mutex> held (lock);
        clockTime = seconds;

        size_t due = 0;
        // Takes the last frame that is due and drops the ones before it: with frames at 0.00, 0.04
        // and 0.08 and a clock of 0.05, the second is returned and the third stays.
        while (due < ready.size() && ready[due].time <= seconds + VideoDecoder::timeTolerance)
            ++due;
        if (due == 0)
            return std::nullopt;

        taken = std::move (ready[due - 1]);
        ready.erase (ready.begin(), ready.begin() + (std::ptrdiff_t) due);
    }
    wake.notify_all();
    return taken;
}

//==============================================================================
void VideoDecodeWorker::run (juce::File file, int boxWidth, int boxHeight, std::function<void (Opened)> onOpened)
{
    decoder.setBoxSize (boxWidth, boxHeight);

    Opened opened;
    opened.error = decoder.open (file);
    if (opened.error.isEmpty())
    {
        opened.info = decoder.getInfo();
        opened.firstFrame = decoder.seek (0.0);
        if (! opened.firstFrame.has_value())
            opened.error = "Cannot decode the video";
    }

    const auto failed = opened.error.isNotEmpty();
    // Called on the worker thread; the first frame goes with it and not into ready.
    onOpened (std::move (opened));
    if (failed)
        return;

    for (;;)
    {
        std::unique_lock<std::mutex> held (lock);
        // With enough frames ahead it sleeps until one is taken; at the end of the video, until a
        // seek, a new box or the stop.
        wake.wait (held, [this]
            { return stopping || pendingSeek || pendingBox || (! ended && ready.size() < framesAhead); });

        if (stopping)
            return;

        if (pendingBox)
        {
            decoder.setBoxSize (pendingBox->first, pendingBox->second);
            pendingBox.reset();
        }

        prepareNext (held);
    }
}

/** Answers the pending seek, or decodes the next frame; works with the lock released. */
void VideoDecodeWorker::prepareNext (std::unique_lock<std::mutex>& held)
{
    const auto work = generation;

    if (pendingSeek)
    {
        const auto target = *pendingSeek;
        pendingSeek.reset();
        held.unlock();
        auto frame = decoder.seek (target);
        held.lock();

        // A seek made meanwhile has set pendingSeek again, so the next round of run answers it.
        if (work != generation)
            return;
        ended = ! frame.has_value();
        if (frame)
        {
            // Shown at once, even when the first frame starts after the time asked for.
            frame->time = std::min (frame->time, target);
            ready.push_back (std::move (*frame));
        }
        return;
    }

    if (ended || ready.size() >= framesAhead)
        return;

    const auto now = clockTime;
    held.unlock();
    decoder.skipFramesBefore (now - lateBy);
    const auto decodedOne = decoder.decodeNext();
    // With a clock of 10.0, a frame before 9.95 is late: it is not queued, but neither does it end
    // the video, so the next round goes on to the one after.
    const auto late = decodedOne && decoder.getDecodedTime() < now - lateBy;
    auto frame = decodedOne && ! late ? std::optional<VideoFrame> (decoder.convertDecoded()) : std::nullopt;
    held.lock();

    if (work != generation)
        return;
    if (! decodedOne)
        ended = true;
    else if (frame)
        ready.push_back (std::move (*frame));
}
