#pragma once

class AudioTrackItem;
class Package;

/**
    How a row of the Sound Universe list reports to its owner, the browser. Every call comes from
    the message thread: a user action on the row, a refresh of the list, or the row's progress
    poll.
*/
class AudioTrackItemDelegate
{
public:
    virtual ~AudioTrackItemDelegate() = default;

    /** The user chose this package. */
    virtual void onPackageSelected (Package* package) = 0;

    /** The user toggled the pre-listen of this package. */
    virtual void onPackagePlayed (Package* package) = 0;

    /** Show the credits of this package. */
    virtual void onCreditsButtonClicked (Package* package) = 0;

    /** Every row except this one must show itself as not playing. */
    virtual void clearAllPlaying (AudioTrackItem* playingRow) = 0;

    /** This row becomes the focused row. */
    virtual void selectFocused (AudioTrackItem* focusedRow) = 0;

    /** The sounding song's play position over its length (the rows clamp it to 0 to 1). */
    virtual float getPreviewPlayRatioPosition() = 0;

    /** Whether a pre-listen is sounding. */
    virtual bool getPreviewIsPlaying() = 0;
};
