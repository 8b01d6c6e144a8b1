/*
 * Exercises the JSON text form of a project and its snapshots, and the loading, adopting and
 * saving built on it. Several tests start from one well-formed text with a project in package 7
 * and a snapshot in package 8, then compare a round trip or damage the text and expect a refusal.
 * Parsing fills a separate Contents and must leave the open project and the package selection
 * alone; they change once a controller adopts those contents. Saving runs through a controller,
 * whose needsSave flag has to stay set until a write succeeds.
 */
#include "EditedController.h"
#include "TemporaryFolder.h"
#include "project/ProjectDataController.h"

#include <gtest/gtest.h>

#include <functional>

using json = nlohmann::json;

namespace
{
std::string validFileText (FakePackageLookup& assets)
{
    ProjectData document;
    document.packageId = 7;
    // The damage cases below look for Draft and 1700000000000 as text, so a change to either value
    // here has to be made there too; a find that misses makes std::string::replace throw.
    HistoryAction snapshot{ ProjectData(), 1700000000000, "Draft", juce::Colour (0xffc644a3), HistoryEvent::ChangeSectionLength, true };
    snapshot.projectData.packageId = 8;
    snapshot.projectData.score.events.push_back ({ {}, ScoreTime (1, 0), assets.sample (200), {}, 0.0f });
    return ProjectFile::toJson (document, { snapshot }).dump();
}

std::string nested (int depth)
{
    return std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']');
}
} // namespace

TEST (ProjectFile, writesCompactSortedTextWithSnapshotsNullWhenThereAreNone)
{
    const auto text = ProjectFile::toJson (ProjectData(), {}).dump();

    EXPECT_EQ (text.front(), '{');
    EXPECT_EQ (text.back(), '}');
    EXPECT_EQ (text.find_first_of ("\r\n"), std::string::npos);
    EXPECT_EQ (text.find (": "), std::string::npos);
    EXPECT_NE (text.find ("\"snapshots\":null"), std::string::npos);

    const auto parsed = json::parse (text);
    std::vector<std::string> keys;
    // json keeps object keys in a std::map, so the items arrive in alphabetical order and the
    // expected list must be written in that order.
    for (const auto& item : parsed.items())
        keys.push_back (item.key());
    EXPECT_EQ (keys, (std::vector<std::string>{ "packageId", "score", "scoreTrackSettings", "sections", "snapshots", "sourceTrackSettings", "videoUrl" }));
}

TEST (ProjectFile, coloursAreLowerCaseHexWithoutLeadingZerosAndReadLeniently)
{
    // Leading zeros go even when they are the alpha: 0x00ff0000 is written as ff0000, while 0
    // keeps a single digit.
    const std::pair<juce::uint32, const char*> written[] = { { 0, "0" }, { 0xffc644a3, "ffc644a3" }, { 0x00ff0000, "ff0000" } };
    for (const auto& [argb, text] : written)
        EXPECT_EQ (ProjectFile::colourToText (juce::Colour (argb)), text);

    // Nine digits keep the low 32 bits: 1ffc644a3 loses its leading 1 and reads as ffc644a3. Text
    // without a hex digit, such as xyz, reads as 0.
    const std::pair<const char*, juce::uint32> read[] = {
        { "ffc644a3", 0xffc644a3 }, { "FFC644A3", 0xffc644a3 }, { "#ffc644a3", 0xffc644a3 }, { "1ffc644a3", 0xffc644a3 }, { "", 0 }, { "xyz", 0 }
    };
    for (const auto& [text, argb] : read)
        EXPECT_EQ (ProjectFile::colourFromText (text).getARGB(), argb) << text;
}

TEST (ProjectFile, snapshotsRoundTripAndResolveInTheirOwnPackageWithoutSelectingIt)
{
    FakePackageLookup assets;
    ProjectFile::Contents contents;
    const auto text = validFileText (assets);

    ASSERT_TRUE (ProjectFile::parse (text, assets, contents).wasOk());
    EXPECT_EQ (assets.selections, 0);
    ASSERT_EQ (contents.snapshots.size(), 1u);

    const auto& snapshot = contents.snapshots[0];
    EXPECT_EQ (snapshot.name, "Draft");
    EXPECT_EQ (snapshot.timestamp, 1700000000000);
    EXPECT_EQ (snapshot.colour.getARGB(), 0xffc644a3);
    EXPECT_EQ (snapshot.event, HistoryEvent::ChangeSectionLength);
    EXPECT_TRUE (snapshot.isSnapshot);
    ASSERT_EQ (snapshot.projectData.score.events.size(), 1u);
    EXPECT_EQ (snapshot.projectData.score.events[0].audioFile, assets.sample (200));
    // Writing the parsed contents again must give the same bytes, which exposes a field lost or
    // reformatted on the way. It has to come before adoptProject, which may move the contents
    // away.
    EXPECT_EQ (ProjectFile::toJson (contents.projectData, contents.snapshots).dump(), text);

    ProjectDataController controller (assets);
    // The two pushes and the switch to beta give adoptProject something to undo; without them the
    // empty history and the alpha package below would prove little.
    controller.pushHistory (HistoryEvent::NewProject);
    controller.pushHistory (HistoryEvent::AddSection);
    assets.current = assets.beta();
    controller.adoptProject (std::move (contents));

    EXPECT_EQ (assets.current, assets.alpha()); // the project's own package, not the snapshot's
    EXPECT_TRUE (controller.history.empty());
    EXPECT_FALSE (controller.needsSave);
    EXPECT_EQ (controller.snapshots.size(), 1u);
    EXPECT_EQ (controller.projectData.packageId, 7);
}

TEST (ProjectFile, aDamagedFileLeavesTheOpenProjectHistorySnapshotsAndPackageAsTheyWere)
{
    const auto validSnapshot = [] (json& d)
    { return &d["snapshots"][0]; };
    // Each entry turns the valid text into one that must be refused. 1e400 exceeds the largest
    // double, about 1.8e308, so the number itself cannot be read; 1e300 is a valid double but far
    // past the 64-bit limit of about 9.2e18. The oversized case only pads with trailing spaces to
    // maxFileSize + 1 bytes, so the JSON stays valid and size is the sole reason to refuse it.
    const std::pair<const char*, std::function<std::string (std::string)>> cases[] = {
        { "empty", [] (std::string)
            { return std::string(); } },
        { "truncated", [] (std::string t)
            { return t.substr (0, t.size() / 2); } },
        { "not JSON", [] (std::string)
            { return std::string ("Melodrift"); } },
        { "a list", [] (std::string)
            { return std::string ("[]"); } },
        { "null", [] (std::string)
            { return std::string ("null"); } },
        { "invalid UTF-8", [] (std::string t)
            { return t.replace (t.find ("Draft"), 1, "\xff"); } },
        { "a number too large for a double", [] (std::string t)
            { return t.replace (t.find ("1700000000000"), 13, "1e400"); } },
        { "nested too deeply", [] (std::string)
            { return nested (100000); } },
        { "snapshots not a list", [] (std::string t)
            { auto d = json::parse (t); d["snapshots"] = "x"; return d.dump(); } },
        { "a snapshot without its document", [&] (std::string t)
            { auto d = json::parse (t); validSnapshot (d)->erase ("projectData"); return d.dump(); } },
        { "a snapshot with a damaged document", [&] (std::string t)
            { auto d = json::parse (t); (*validSnapshot (d))["projectData"]["score"]["parts"] = json::array ({ 1, 2, 3, 4, 5, 6, 7 }); return d.dump(); } },
        { "a snapshot name that is a number", [&] (std::string t)
            { auto d = json::parse (t); (*validSnapshot (d))["snapshotName"] = 1; return d.dump(); } },
        { "a time beyond the 64-bit range", [&] (std::string t)
            { auto d = json::parse (t); (*validSnapshot (d))["timestamp"] = 1e300; return d.dump(); } },
        { "larger than a file may be", [] (std::string t)
            { return t + std::string ((size_t) ProjectFile::maxFileSize + 1 - t.size(), ' '); } },
        { "more sections than a document may hold", [] (std::string t)
            {
                auto d = json::parse (t);
                d["sections"] = json::array();
                // With <= the loop adds maxSections + 1 entries, one more than the limit.
                for (size_t i = 0; i <= ProjectData::maxSections; ++i)
                    d["sections"].push_back ({ { "timeMarker", { { "type", "Start" }, { "scoreTime", "" }, { "usesTheme", false } } } });
                return d.dump();
            } },
    };

    for (const auto& [what, damage] : cases)
    {
        EditedController edited;
        const auto before = edited.state();
        ProjectFile::Contents contents;
        // 1234 marks the contents as untouched; a parse that filled them before it found the
        // damage would replace it with 7.
        contents.projectData.packageId = 1234;

        const auto result = ProjectFile::parse (damage (validFileText (edited.assets)), edited.assets, contents);

        EXPECT_TRUE (result.failed()) << what;
        EXPECT_TRUE (result.getErrorMessage().isNotEmpty()) << what;
        EXPECT_EQ (contents.projectData.packageId, 1234) << what;
        EXPECT_EQ (edited.state(), before) << what;
    }
}

TEST (ProjectFile, loadRefusesMissingAndOversizedFiles)
{
    TemporaryFolder folder;
    FakePackageLookup assets;
    ProjectFile::Contents contents;

    EXPECT_TRUE (ProjectFile::load (folder.getChildFile ("missing.mdrz"), assets, contents).failed());
    EXPECT_TRUE (ProjectFile::load (folder.getFolder(), assets, contents).failed());

    const auto big = folder.getChildFile ("big.mdrz");
    {
        juce::FileOutputStream out (big);
        // Seeking to maxFileSize and writing one byte makes a file of maxFileSize + 1 bytes
        // without producing all that content. The block closes the stream, so the byte is written
        // out before load runs.
        ASSERT_TRUE (out.setPosition (ProjectFile::maxFileSize));
        out.writeByte (' ');
    }
    EXPECT_TRUE (ProjectFile::load (big, assets, contents).failed());
}

TEST (ProjectFile, savingWritesTheFileAndOnlyASuccessfulWriteClearsNeedsSave)
{
    TemporaryFolder folder;
    EditedController edited;
    auto& controller = edited.controller;
    const auto target = folder.getChildFile ("holiday.mdrz");

    ASSERT_TRUE (target.replaceWithText ("old"));
    const auto unwritable = folder.getChildFile ("missing-folder").getChildFile ("holiday.mdrz");
    EXPECT_TRUE (controller.saveProject (unwritable).failed());
    EXPECT_TRUE (controller.needsSave);

    // A project too large to be opened again is not written: the file keeps what it held.
    controller.takeSnapshot (juce::String::repeatedString ("x", (int) ProjectFile::maxFileSize), juce::Colour (0xff00ff00));
    // The snapshot name alone has maxFileSize characters; the quotes and keys around it push the
    // JSON over the limit.
    EXPECT_TRUE (controller.saveProject (target).failed());
    EXPECT_TRUE (controller.needsSave);
    EXPECT_EQ (target.loadFileAsString(), "old");
    EXPECT_EQ (TemporaryFolder::namesIn (folder.getFolder()), juce::StringArray ("holiday.mdrz"));
    controller.snapshots.pop_back();
    // currentAction points into the snapshot list, so it is aimed at the last remaining entry once
    // the oversized one is popped.
    controller.currentAction = &controller.snapshots.back();

    ASSERT_TRUE (controller.saveProject (target).wasOk());
    EXPECT_FALSE (controller.needsSave);

    ProjectFile::Contents contents;
    ASSERT_TRUE (ProjectFile::load (target, edited.assets, contents).wasOk());
    EXPECT_EQ (contents.projectData.sections.list.size(), 4u);
    ASSERT_EQ (contents.snapshots.size(), 1u);
    // The name tells which snapshot was saved, since the popped one had the same colour.
    EXPECT_EQ (contents.snapshots[0].name, "Before");
    EXPECT_EQ (contents.snapshots[0].colour.getARGB(), 0xff00ff00);
}
