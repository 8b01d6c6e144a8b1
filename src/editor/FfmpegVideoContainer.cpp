#include "editor/FfmpegVideoContainer.h"

#include <chrono>

FfmpegVideoContainer::FfmpegVideoContainer (WallClock wallClockToUse)
    : wallClock (std::move (wallClockToUse))
{
    setOpaque (true);
}

FfmpegVideoContainer::~FfmpegVideoContainer()
{
    stopTimer();
}

double FfmpegVideoContainer::steadySeconds()
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now().time_since_epoch()).count();
}

void FfmpegVideoContainer::setMasterClock (MasterClock clockToFollow)
{
    masterClock = std::move (clockToFollow);
}

//==============================================================================
double FfmpegVideoContainer::readPosition() const
{
    const auto position = clock.read (masterClock ? masterClock() : std::nullopt, wallClock());
    return info.duration > 0.0 ? juce::jlimit (0.0, info.duration, position) : juce::jmax (0.0, position);
}

double FfmpegVideoContainer::getPlayPosition() const
{
    return loaded ? readPosition() : 0.0;
}

void FfmpegVideoContainer::setPlayPosition (double seconds)
{
    if (! loaded)
        return;

    const auto position = info.duration > 0.0 ? juce::jlimit (0.0, info.duration, seconds) : juce::jmax (0.0, seconds);
    clock.moveTo (position, wallClock());
    seekTo (position);
}

void FfmpegVideoContainer::seekTo (double position)
{
    worker->seek (position);
    seeking = true;
    lastTick.reset();
}

void FfmpegVideoContainer::play()
{
    if (! loaded || clock.isPlaying())
        return;

    clock.play (wallClock());
    if (onPlaybackStarted)
        onPlaybackStarted();
}

void FfmpegVideoContainer::stop()
{
    if (! clock.isPlaying())
        return;

    clock.pause (masterClock ? masterClock() : std::nullopt, wallClock());
    if (onPlaybackStopped)
        onPlaybackStopped (false);
}

void FfmpegVideoContainer::closeVideo()
{
    stop();
    release();
    ++loadNumber;
    currentUrl = juce::URL();
    repaint();
}

void FfmpegVideoContainer::release()
{
    stopTimer();
    worker.reset();
    seeking = false;
    lastTick.reset();
    loaded = false;
    info = {};
    shown.reset();
    clock.moveTo (0.0, wallClock());
}

//==============================================================================
void FfmpegVideoContainer::loadAsync (juce::URL const& url, std::function<void (juce::URL const&, juce::Result)> callback)
{
    if (url.isEmpty() || ! callback)
        return;

    stop();
    release();
    currentUrl = url;
    repaint();

    // Only the newest load reports: a result that arrives after another load or a close is dropped.
    const auto number = ++loadNumber;
    juce::Component::SafePointer<FfmpegVideoContainer> safe (this);
    auto deliver = [safe, number, url, callback] (VideoDecodeWorker::Opened opened)
    {
        juce::MessageManager::callAsync ([safe, number, url, callback, opened = std::move (opened)]() mutable
            {
            if (safe != nullptr && safe->loadNumber == number)
                safe->finishLoad (std::move (opened), url, callback); });
    };

    if (! url.isLocalFile())
    {
        deliver ({ "Only local video files are supported", {}, std::nullopt });
        return;
    }

    worker = std::make_unique<VideoDecodeWorker> (url.getLocalFile(), getWidth(), getHeight(), std::move (deliver));
}

void FfmpegVideoContainer::finishLoad (VideoDecodeWorker::Opened opened, const juce::URL& url, const std::function<void (juce::URL const&, juce::Result)>& callback)
{
    if (opened.error.isNotEmpty())
    {
        worker.reset();
        callback (url, juce::Result::fail (opened.error));
        return;
    }

    info = opened.info;
    shown = std::move (opened.firstFrame);
    loaded = true;
    clock.moveTo (0.0, wallClock());
    startTimerHz (60);

    // Resized while the video opened: the first picture is prepared again at the new size.
    const auto area = VideoDecoder::fitWithin (info.displayWidth, info.displayHeight, getWidth(), getHeight());
    if (shown->image.getWidth() != area.getWidth() || shown->image.getHeight() != area.getHeight())
        seekTo (0.0);

    repaint();
    callback (url, juce::Result::ok());
}

//==============================================================================
void FfmpegVideoContainer::timerCallback()
{
    if (! loaded)
        return;

    const auto now = wallClock();
    const auto position = readPosition();
    if (clock.isPlaying() && info.duration > 0.0 && position >= info.duration)
    {
        reachEnd();
        return;
    }

    const auto jumped = hasJumped (position, now);
    lastTick = clock.isPlaying() ? std::optional<Tick> ({ position, now }) : std::nullopt;

    if (jumped)
    {
        seekTo (position);
    }
    else if (auto frame = worker->takeFrameFor (position))
    {
        shown = std::move (frame);
        seeking = false;
        repaint();
    }
}

/** Whether the clock jumped where decoding on cannot follow: back before the picture on show,
    or further ahead than the time since the last tick (the music was moved without the
    picture). A clock that runs on past the last picture, or towards a next picture far ahead,
    has not jumped: seeking there would only decode the same picture again and again. */
bool FfmpegVideoContainer::hasJumped (double position, double now) const
{
    if (! clock.isPlaying() || ! shown)
        return false;

    if (! seeking && position < shown->time - 0.001)
        return true;

    constexpr double farAhead = 1.0;
    return lastTick && position > lastTick->position + (now - lastTick->time) + farAhead;
}

/** As the platform players do: stop at the end (the position then is the duration), then go
    back to the start. */
void FfmpegVideoContainer::reachEnd()
{
    clock.pause (std::nullopt, wallClock());
    clock.moveTo (info.duration, wallClock());
    if (onPlaybackStopped)
        onPlaybackStopped (false);

    if (loaded && ! clock.isPlaying())
        setPlayPosition (0.0);
}

std::optional<double> FfmpegVideoContainer::getShownFrameTime() const
{
    return shown ? std::optional<double> (shown->time) : std::nullopt;
}

int64_t FfmpegVideoContainer::getFramesDecoded() const
{
    return worker != nullptr ? worker->getFramesDecoded() : 0;
}

//==============================================================================
void FfmpegVideoContainer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (! shown || ! shown->image.isValid())
        return;

    const auto area = VideoDecoder::fitWithin (info.displayWidth, info.displayHeight, getWidth(), getHeight());
    if (shown->image.getWidth() == area.getWidth() && shown->image.getHeight() == area.getHeight())
        g.drawImageAt (shown->image, area.getX(), area.getY());
    else
        g.drawImage (shown->image, area.toFloat());
}

void FfmpegVideoContainer::resized()
{
    if (worker == nullptr)
        return;

    worker->setBoxSize (getWidth(), getHeight());
    // A paused picture is prepared again at the new size; a playing one follows by itself.
    if (loaded && ! clock.isPlaying())
        seekTo (readPosition());
}
