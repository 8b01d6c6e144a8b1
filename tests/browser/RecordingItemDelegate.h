/*
 * Turns the calls that package rows make on their delegate into a list of strings, so a test can
 * compare what was called, for which package and in which order. The two preview queries are not
 * logged; they return public fields.
 */
#pragma once

#include "browser/AudioTrackItem.h"
#include "browser/AudioTrackItemDelegate.h"
#include "engine/Package.h"

#include <string>
#include <vector>

/** Records every call of the rows, in order, as "call:package name"; answers the two preview
    queries with values the test sets.
*/
class RecordingItemDelegate : public AudioTrackItemDelegate
{
public:
    void onPackageSelected (Package* package) override { record ("selected", package); }
    void onPackagePlayed (Package* package) override { record ("played", package); }
    void onCreditsButtonClicked (Package* package) override { record ("credits", package); }
    /* The row itself must not be null, but its package may be, which is logged as "null". */
    void clearAllPlaying (AudioTrackItem* row) override { record ("clearAllPlaying", row->package); }
    void selectFocused (AudioTrackItem* row) override { record ("selectFocused", row->package); }

    float getPreviewPlayRatioPosition() override
    {
        /* Counted, so a test can tell whether the position was asked for at all. */
        ++ratioQueries;
        return ratio;
    }

    bool getPreviewIsPlaying() override { return previewIsPlaying; }

    /* Empties the list as it returns it, so the next take holds just the later calls. */
    std::vector<std::string> takeCalls() { return std::exchange (calls, {}); }

    std::vector<std::string> calls;
    float ratio = 0.0f;
    bool previewIsPlaying = true;
    int ratioQueries = 0;

private:
    void record (const char* call, const Package* package)
    {
        calls.push_back (std::string (call) + ":" + (package != nullptr ? package->name : "null"));
    }
};
