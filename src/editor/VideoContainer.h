#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/**
    The rectangle of the video area that shows the imported video and plays it. Times are in
    seconds.

    Contract every implementation keeps: getCurrentVideoURL() reports the URL of the last load
    started from the moment loadAsync is called; each load with a URL and a callback reports
    exactly one result later on the message thread (unless a newer load or closeVideo replaced
    it), a failure carrying a readable text ("Unsupported stream" when the video's codec cannot
    be decoded); the two notifications come only when the playing state changes; at the end
    of the video the stop notification comes while the position is the duration, then the
    video goes back to 0.

    Thread: message thread only.
*/
class VideoContainer : public juce::Component
{
public:
    ~VideoContainer() override = default;

    /** Called when playing starts. */
    std::function<void()> onPlaybackStarted;

    /** Called when playing stops. */
    std::function<void (bool)> onPlaybackStopped;

    virtual bool isPlaying() const = 0;
    virtual bool isInit() const = 0;
    virtual double getPlayPosition() const = 0;
    virtual void setPlayPosition (double seconds) = 0;
    virtual juce::URL getCurrentVideoURL() const = 0;

    /** 0 when no video is loaded. */
    virtual double getVideoDuration() const = 0;

    virtual void play() = 0;

    /** Pauses; the position stays. */
    virtual void stop() = 0;

    /** Pauses, releases the video and clears the URL. */
    virtual void closeVideo() = 0;

    /** Does nothing when the URL or the callback is empty. */
    virtual void loadAsync (juce::URL const& url, std::function<void (juce::URL const&, juce::Result)> callback) = 0;

    /** The video's own sound, 0 silent to 1 full. */
    virtual void setAudioVolume (float gain) = 0;
};
