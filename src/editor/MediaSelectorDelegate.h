#pragma once

/** What the media selector reports to the video area that holds it. Message thread. */
class MediaSelectorDelegate
{
public:
    virtual ~MediaSelectorDelegate() = default;

    /** The video button was clicked: choose a video file. */
    virtual void onOpenVideoFileButtonClick() = 0;

    /** The Sound Universe button was clicked: open the Sound Universe browser. */
    virtual void onAudioTrackSelectorButtonClick() = 0;
};
