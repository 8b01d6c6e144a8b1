#pragma once

#include "editor/VideoContainer.h"
#include "media/PlaybackClock.h"
#include "media/VideoDecodeWorker.h"

#include <memory>
#include <optional>

/**
    The video surface on FFmpeg: one decode worker per loaded video prepares pictures ahead;
    a 60 Hz timer shows the newest picture that starts at or before the play position.

    The play position follows the master clock the owner hands in (the music's play position
    while the music plays: the score song's sample position over the sample rate while its play
    flag is set, so that picture and play head agree) and, without one, a wall clock started by
    play(). Only a jump of the clock makes the surface seek: back before the picture on show, or
    ahead by more than the time that passed. Decoding that has reached the end of the picture,
    or a next picture still far away, leaves the picture on show as it is. The surface plays no
    sound; the volume is only kept. The video's rotation is honoured, and the picture is
    fitted to the surface keeping its proportions, with black around it.

    Thread: message thread, except that the worker's load result is posted back to it.
*/
class FfmpegVideoContainer : public VideoContainer, private juce::Timer
{
public:
    /** Seconds of a clock that never goes back. */
    using WallClock = std::function<double()>;

    /** The play position to follow, or nothing when there is none to follow right now. */
    using MasterClock = std::function<std::optional<double>()>;

    explicit FfmpegVideoContainer (WallClock wallClockToUse = steadySeconds);
    ~FfmpegVideoContainer() override;

    void setMasterClock (MasterClock clockToFollow);

    //==============================================================================
    bool isPlaying() const override { return clock.isPlaying(); }
    bool isInit() const override { return true; }
    double getPlayPosition() const override;
    void setPlayPosition (double seconds) override;
    juce::URL getCurrentVideoURL() const override { return currentUrl; }
    double getVideoDuration() const override { return info.duration; }
    void play() override;
    void stop() override;
    void closeVideo() override;
    void loadAsync (juce::URL const& url, std::function<void (juce::URL const&, juce::Result)> callback) override;
    void setAudioVolume (float gain) override { volume = juce::jlimit (0.0f, 1.0f, gain); }

    float getAudioVolume() const noexcept { return volume; }

    /** When the picture on show starts, or nothing while none is shown. */
    std::optional<double> getShownFrameTime() const;

    /** How many frames the current video's decoder has decoded so far: the work done. */
    int64_t getFramesDecoded() const;

    //==============================================================================
    void paint (juce::Graphics& g) override;
    void resized() override;

    static double steadySeconds();

private:
    void timerCallback() override;
    void finishLoad (VideoDecodeWorker::Opened opened, const juce::URL& url, const std::function<void (juce::URL const&, juce::Result)>& callback);
    void reachEnd();
    void seekTo (double position);
    bool hasJumped (double position, double now) const;
    void release();
    double readPosition() const;

    WallClock wallClock;
    MasterClock masterClock;
    mutable PlaybackClock clock;
    std::unique_ptr<VideoDecodeWorker> worker;
    juce::URL currentUrl;
    VideoDecoder::Info info;
    std::optional<VideoFrame> shown;

    struct Tick
    {
        double position, time;
    };
    std::optional<Tick> lastTick; ///< the clock at the last timer tick while playing, since the last seek
    float volume = 1.0f;
    bool loaded = false;
    bool seeking = false; ///< a seek's frame has not been shown yet
    int loadNumber = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FfmpegVideoContainer)
};
