#pragma once

#include "PackageCatalogue.h"
#include "RecordingItemDelegate.h"

#include "services/UserData.h"
#include "ui/ColorProperties.h"

#include "DialogTestSupport.h"

/** The tag categories of the row tests: the first three coloured as the asset library colours
    them; "Pop" and "Lo-Fi" belong to none.
*/
inline std::map<std::string, TagCollection> rowTestCollections()
{
    return {
        { "genre", { 1, "genre", { "Pop Rock", "rock", "Ambient", "Hip Hop" }, ColorProperties::mdColorBlue } },
        { "mood", { 2, "mood", { "Happy", "Dreamy", "Dark" }, ColorProperties::mdColorGreen } },
        { "use", { 3, "use", { "Trailer", "Podcast" }, ColorProperties::mdColorOrange } },
    };
}

/** Base of the row and list suites: the application look-and-feel, a package catalogue, a
    recording delegate, a profile and a scripted millisecond clock.
*/
class BrowserRowTest : public DialogTestSupport::DialogTest
{
protected:
    explicit BrowserRowTest (const std::vector<PackageCatalogue::Entry>& entries)
        : catalogue (entries, rowTestCollections())
    {
    }

    std::unique_ptr<AudioTrackItem> makeRow (Package* package, int width = 960)
    {
        auto row = std::make_unique<AudioTrackItem> (&delegate, &user, [this]
            { return now; });
        row->setBounds (0, 0, width, 88);
        row->setIsBottomElement (false);
        row->setPackage (package);
        return row;
    }

    PackageCatalogue catalogue;
    RecordingItemDelegate delegate;
    UserData user{ "a+b@x.org", "Ann Lee & Co+" };
    juce::uint32 now = 10000;
};
