/*
 * Checks how a project is written to JSON and read back, including older keys, missing members,
 * out-of-range values and damaged input. Most tests take one small valid document, change a member
 * or two, read it and compare the result or the exception. Reading turns sample ids into pointers
 * through the fake package lookup and makes the document's package the current one, so each
 * reading gets a fresh lookup that is checked as well. Writing the result again and comparing the
 * JSON shows whether anything was lost.
 */
#include "FakePackageLookup.h"
#include "project/ProjectData.h"

#include <gtest/gtest.h>

#include <functional>

using json = nlohmann::json;

namespace
{
/** A document of package 7 with two sections, one event of each kind of sample and one part. */
ProjectData richDocument (FakePackageLookup& assets)
{
    ProjectData project;
    project.sections.list.clear();
    for (auto [type, bar, beat, fraction] : { std::tuple { ScorePartType::Start, 0, 0, 0.0 }, { ScorePartType::SonicLogo, 4, 2, 0.5 } })
    {
        auto section = std::make_unique<SectionSettings>();
        // The fraction 0.5 and the text "dropped" are not part of the saved form. They are set
        // here so that the round trip can show both come back empty.
        section->timeMarker = { type, ScoreTime (bar, beat, fraction), type == ScorePartType::Start, 0, { "dropped" } };
        project.sections.add (std::move (section));
    }

    project.packageId = 7;
    project.videoUrl = juce::URL (juce::File ("/videos/holiday.mp4"));
    project.scoreTrackSettings.gain = -3.5f;
    project.sourceTrackSettings.gain = -12.0f;

    auto* logo = assets.alpha()->sonicLogo.get();
    // The three samples take different ways through the file: 100 and 900 are written as their
    // ids, the logo as -1. All must belong to package 7, or reading couldn't find them again.
    for (auto* sample : { assets.sample (100), assets.sample (900), logo })
        project.score.events.push_back ({ ScoreTime (1, 2, 0.25), ScoreTime (4, 0), sample, ScoreTime (0, 2), -7.5f });

    // A part doesn't save its marker. Reading gives it the marker of the section with the same
    // index, so this part has to be built from the first one.
    ScorePart part (project.markers()[0]);
    part.theme = assets.sample (103);
    part.loopList.files = { assets.sample (101), assets.sample (102) };
    part.eventList.files = { assets.sample (900), logo };
    part.currentPartName = "A";
    part.minTargetLoopLufs = -20.0;
    part.maxTargetLoopLufs = -14.0;
    // Reading fills both counts from the saved maxLoopCount, so they must be equal here for the
    // copy to match.
    part.maxLoopCount = part.loopCount = 5;
    part.eventCount = 2;
    part.useLufsTarget = true;
    project.score.parts.push_back (part);
    return project;
}

json validDocument()
{
    // Kept in exactly the form serialize produces: "" for position 0, null for an empty list, -1
    // for no theme. The video address test compares the whole output with this document, so
    // another spelling of the same values would make it fail.
    return json::parse (R"({"packageId":7,"videoUrl":"","sections":[{"timeMarker":{"type":"Start","scoreTime":"","usesTheme":false}}],
        "score":{"events":[{"start":"","length":"1.0","fadeOutTime":"","audioFileId":100,"gainRectifier":0}],
                 "parts":[{"theme":-1,"loopList":[101],"eventList":null,"currentPartName":"A",
                           "minTargetLoopLufs":-20,"maxTargetLoopLufs":-14,"maxLoopCount":4,"useLufsTarget":true,"eventCount":1}]},
        "scoreTrackSettings":{"gain":0},"sourceTrackSettings":{"gain":-60}})");
}
} // namespace

TEST (ProjectDataJson, defaultProjectWritesItsFiveSectionsAndEmptyScore)
{
    const auto data = ProjectData().serialize();

    const char* names[] = { "Start", "Build Up", "Climax", "Build Down", "Sonic Logo" };
    ASSERT_EQ (data["sections"].size(), 5u);
    for (size_t i = 0; i < 5; ++i)
    {
        const auto& marker = data["sections"][i]["timeMarker"];
        EXPECT_EQ (marker["type"], names[i]);
        EXPECT_EQ (marker["scoreTime"], "");
        EXPECT_EQ (marker["usesTheme"], i == 2);
    }

    // An empty list is written as null and not as []. The same holds for the sections further
    // down, so a reader has to accept null for each of these lists.
    EXPECT_EQ (data["score"], (json { { "events", nullptr }, { "parts", nullptr } }));
    EXPECT_EQ (data["scoreTrackSettings"], (json { { "gain", 0.0 } }));
    EXPECT_EQ (data["sourceTrackSettings"], (json { { "gain", -60.0 } }));
    EXPECT_EQ (data["packageId"], 0);
    EXPECT_EQ (data["videoUrl"], "");

    ProjectData empty;
    empty.sections.list.clear();
    EXPECT_TRUE (empty.serialize()["sections"].is_null());
}

TEST (ProjectDataJson, roundTripKeepsEverythingSavedIncludingFxAndLogoEvents)
{
    FakePackageLookup assets;
    const auto source = richDocument (assets);
    const auto written = source.serialize();

    const auto& events = written["score"]["events"];
    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[0]["audioFileId"], 100);
    EXPECT_EQ (events[1]["audioFileId"], 900);
    EXPECT_EQ (events[2]["audioFileId"], -1);
    EXPECT_EQ (events[0]["start"], "1.2");
    EXPECT_EQ (written["sections"][1]["timeMarker"]["scoreTime"], "4.2");
    EXPECT_EQ (written["score"]["parts"][0]["eventList"], (json { 900, -1 }));

    // The current package is set to the wrong one first. Otherwise the check for alpha would pass
    // even if reading didn't select a package.
    assets.current = assets.beta();
    ProjectData copy;
    // Going through dump and parse tests the text a file would hold, not just the values in
    // memory.
    copy.unserialize (json::parse (written.dump()), assets);

    EXPECT_EQ (assets.current, assets.alpha());
    EXPECT_EQ (copy.serialize(), written);
    EXPECT_EQ (copy.sections.get (1)->timeMarker.scoreTime, ScoreTime (4, 2, 0.0));
    EXPECT_TRUE (copy.sections.get (0)->timeMarker.allowedParts.empty());
    // Ids are not saved; reading hands out new ones, so two loaded copies of a project don't share
    // them. The part must still carry the same new id as its section, which is checked below.
    EXPECT_NE (copy.sections.get (0)->timeMarker.uniqueId, source.sections.get (0)->timeMarker.uniqueId);
    EXPECT_EQ (copy.score.events[1].audioFile, assets.sample (900));
    EXPECT_EQ (copy.score.events[2].audioFile, assets.alpha()->sonicLogo.get());
    EXPECT_EQ (copy.score.parts[0].theme, assets.sample (103));
    EXPECT_EQ (copy.score.parts[0].timeMarker.uniqueId, copy.sections.get (0)->timeMarker.uniqueId);
    EXPECT_EQ (copy.score.parts[0].loopCount, 5);
    EXPECT_EQ (copy.scoreTrackSettings.gain.load(), -3.5f);
    EXPECT_EQ (copy.sourceTrackSettings.gain.load(), -12.0f);
    EXPECT_EQ (copy.videoUrl, source.videoUrl);
}

TEST (ProjectDataJson, everyPositionTheProgramComputesReadsBackAndNoOther)
{
    // The composition gives a section past the video's end negative lengths; every position
    // is a whole number of beats in 32 bits.
    const auto beyondEnd = ScoreTime::fromWholeBeats (-2);
    // Four beats make a bar, so the lowest position is bar -536870912, beat 0, and the highest bar
    // 536870911, beat 3. For negative positions the bar is rounded down and the beat stays
    // positive: -2 beats are bar -1 plus 2, written "-1.2".
    const auto lowest = ScoreTime::fromWholeBeats (INT32_MIN);
    const auto highest = ScoreTime::fromWholeBeats (INT32_MAX);
    ASSERT_EQ (beyondEnd.toString(), "-1.2");

    // The limit applies to the total number of beats. "-536870913.3" gives -2147483652 + 3, one
    // below the 32-bit range, and "536870911.4" gives 2147483644 + 4, one above it. "0.2147483647"
    // is exactly the highest value and is written back as it stands, not regrouped into bars. A
    // negative beat such as "3.-1" is refused even where the total would fit.
    const struct
    {
        const char* member;
        std::string text;
        bool read;
    } cases[] = {
        { "length", beyondEnd.toString(), true },
        { "length", lowest.toString(), true },
        { "fadeOutTime", lowest.toString(), true },
        { "start", highest.toString(), true },
        { "scoreTime", highest.toString(), true },
        { "scoreTime", "0.2147483647", true },   // more beats than a bar holds, as a file may say
        { "length", "-536870913.3", false },     // one beat before the lowest
        { "start", "536870911.4", false },       // one beat after the highest
        { "scoreTime", "536870912", false },
        { "scoreTime", beyondEnd.toString(), false }, // a section never starts before 0
        { "start", "3.-1", false },
    };

    for (const auto& c : cases)
    {
        FakePackageLookup assets;
        auto data = validDocument();
        // Only scoreTime belongs to the section's marker; the other members are found in the
        // event.
        auto& value = std::string (c.member) == "scoreTime" ? data["sections"][0]["timeMarker"]["scoreTime"] : data["score"]["events"][0][c.member];
        value = c.text;
        const auto what = std::string (c.member) + " " + c.text;

        if (! c.read)
        {
            EXPECT_THROW (ProjectData::fromJson (data, assets), std::out_of_range) << what;
            continue;
        }

        const auto written = ProjectData::fromJson (data, assets).serialize();
        // A second pass must change nothing, so saving and loading a project repeatedly can't make
        // its positions drift.
        EXPECT_EQ (written, ProjectData::fromJson (written, assets).serialize()) << what;
        const auto& member = std::string (c.member) == "scoreTime" ? written["sections"][0]["timeMarker"]["scoreTime"] : written["score"]["events"][0][c.member];
        EXPECT_EQ (member, c.text) << what;
    }
}

TEST (ProjectDataJson, aVideoAddressOfAnyKindReadsBackAsWritten)
{
    // What is not a local file is never played, but the document around it is the user's work.
    for (const auto* address : { "http://127.0.0.1/video.mp4", "https://example.com/a%20b.mov", "ftp://host/clip.mp4",
             "clip.mp4", "file:///videos/", "file:///videos/holiday.mp4" })
    {
        SCOPED_TRACE (address);
        FakePackageLookup assets;
        auto data = validDocument();
        data["videoUrl"] = address;

        ProjectData project;
        project.unserialize (data, assets);

        EXPECT_EQ (project.videoUrl.toString (false), address);
        // Comparing the whole document shows that an address which can't be played neither stops
        // the reading nor alters other members.
        EXPECT_EQ (project.serialize(), data);
    }
}

TEST (ProjectDataJson, loudnessBlockFollowsKeyPrecedenceIncludingLegacyKeys)
{
    struct Case
    {
        const char* what;
        json keys;
        double minTarget, maxTarget;
        int32_t maxLoopCount, loopCount;
        bool useLufsTarget;
    };

    // The pair of targets comes first, then the single targetLoopLufs, which fills both (-14 and
    // -14), then loopCount alone. A target switches useLufsTarget on unless the file says
    // otherwise, while a plain count leaves it off with both targets 0. The 9 in the third row is
    // ignored because maxLoopCount is there as well.
    const Case cases[] = {
        { "current keys", { { "minTargetLoopLufs", -20 }, { "maxTargetLoopLufs", -14 }, { "maxLoopCount", 4 }, { "useLufsTarget", false } }, -20, -14, 4, 4, false },
        { "flag defaults to on", { { "minTargetLoopLufs", -20 }, { "maxTargetLoopLufs", -14 }, { "maxLoopCount", 4 } }, -20, -14, 4, 4, true },
        { "current keys win over loopCount", { { "minTargetLoopLufs", -20 }, { "maxTargetLoopLufs", -14 }, { "maxLoopCount", 4 }, { "loopCount", 9 } }, -20, -14, 4, 4, true },
        { "legacy single target", { { "targetLoopLufs", -14 }, { "maxLoopCount", 5 } }, -14, -14, 5, 5, true },
        { "legacy plain count", { { "loopCount", 3 } }, 0, 0, 3, 3, false },
        { "nothing", json::object(), 0, 0, 0, 0, false },
        { "a fraction is cut off", { { "loopCount", 3.9 } }, 0, 0, 3, 3, false },
    };

    FakePackageLookup assets;
    for (const auto& c : cases)
    {
        auto data = validDocument();
        // Built from nothing, because the part in validDocument has the current keys, and those
        // would win over the older ones under test. It also shows that a part may lack both sample
        // lists.
        auto part = json { { "theme", -1 }, { "currentPartName", "A" }, { "eventCount", 1 } };
        part.update (c.keys);
        // json::array makes it plain that a list with one part is meant; braces around a single
        // value can be taken as just that value.
        data["score"]["parts"] = json::array ({ part });

        ProjectData project;
        project.unserialize (data, assets);
        const auto& read = project.score.parts.at (0);
        EXPECT_EQ (read.minTargetLoopLufs, c.minTarget) << c.what;
        EXPECT_EQ (read.maxTargetLoopLufs, c.maxTarget) << c.what;
        EXPECT_EQ (read.maxLoopCount, c.maxLoopCount) << c.what;
        EXPECT_EQ (read.loopCount, c.loopCount) << c.what;
        EXPECT_EQ (read.useLufsTarget, c.useLufsTarget) << c.what;
        // No row has a key for this value, so it must be -1 after each reading.
        EXPECT_EQ (read.lufsRatioMin, -1.0) << c.what;
    }
}

TEST (ProjectDataJson, readingResolvesSamplesAndFillsDefaults)
{
    struct Case
    {
        const char* what;
        std::function<void (json&)> change;
        std::function<void (const ProjectData&, FakePackageLookup&)> check;
    };

    const Case cases[] = {
        { "an id the package lacks is dropped, never turned into the logo",
            [] (json& d) { d["score"]["events"][0]["audioFileId"] = 555; d["score"]["parts"][0]["eventList"] = { 555, 900 }; d["score"]["parts"][0]["loopList"] = { 555, 101 }; },
            [] (const ProjectData& p, FakePackageLookup& a)
            {
                // One missing sample costs only the entries that name it. The known ids 900 and
                // 101 stay in their lists, and no null pointer is left for later code to meet.
                EXPECT_TRUE (p.score.events.empty());
                EXPECT_EQ (p.score.parts[0].eventList.files, (std::vector<AudioFile*> { a.sample (900) }));
                EXPECT_EQ (p.score.parts[0].loopList.files, (std::vector<AudioFile*> { a.sample (101) }));
            } },
        { "the logo id with a package that has no logo is dropped",
            [] (json& d) { d["packageId"] = 8; d["score"]["events"][0]["audioFileId"] = -1; d["score"]["parts"][0]["eventList"] = { -1, 200 }; },
            [] (const ProjectData& p, FakePackageLookup& a)
            {
                // Package 8 has no logo, so -1 finds nothing here and is treated like any other
                // missing id. The sample 200 is kept.
                EXPECT_TRUE (p.score.events.empty());
                EXPECT_EQ (p.score.parts[0].eventList.files, (std::vector<AudioFile*> { a.sample (200) }));
            } },
        { "a theme of -1 is none",
            [] (json& d) { d["score"]["parts"][0]["theme"] = -1; },
            [] (const ProjectData& p, FakePackageLookup&) { EXPECT_EQ (p.score.parts[0].theme, nullptr); } },
        { "an unknown package resolves in the current one and keeps it current",
            [] (json& d) { d["packageId"] = 99; },
            [] (const ProjectData& p, FakePackageLookup& a)
            {
                // The document keeps the id 99, so saving it again doesn't lose which package it
                // was made with. Its samples are looked up in alpha, which was current before.
                EXPECT_EQ (p.packageId, 99);
                EXPECT_EQ (a.current, a.alpha());
                EXPECT_EQ (p.score.events[0].audioFile, a.sample (100));
            } },
        { "a type name that no row has is a Start section",
            [] (json& d) { d["sections"][0]["timeMarker"]["type"] = "climax"; d["sections"][0]["timeMarker"]["scoreTime"] = "3.2.1"; },
            [] (const ProjectData& p, FakePackageLookup&)
            {
                // Type names are compared with upper and lower case, so "climax" is not Climax. Of
                // "3.2.1" the first number is the bar and the last one the beat; the 2 in the
                // middle is passed over.
                EXPECT_EQ (p.sections.get (0)->timeMarker.type, ScorePartType::Start);
                EXPECT_EQ (p.sections.get (0)->timeMarker.scoreTime, ScoreTime (3, 1));
            } },
        { "missing track settings give 0 and -60 dB",
            [] (json& d) { d.erase ("scoreTrackSettings"); d.erase ("sourceTrackSettings"); },
            [] (const ProjectData& p, FakePackageLookup&)
            {
                // The two tracks have different defaults, but only when the whole settings object
                // is missing.
                EXPECT_EQ (p.scoreTrackSettings.gain.load(), 0.0f);
                EXPECT_EQ (p.sourceTrackSettings.gain.load(), -60.0f);
            } },
        { "a settings object without a numeric gain gives 0 dB",
            [] (json& d) { d["sourceTrackSettings"] = json::object(); d["scoreTrackSettings"] = { { "gain", "loud" } }; },
            [] (const ProjectData& p, FakePackageLookup&)
            {
                // Here the object exists, so the source track gets 0 and not its -60: the result
                // depends on whether the object or only its gain is missing.
                EXPECT_EQ (p.sourceTrackSettings.gain.load(), 0.0f);
                EXPECT_EQ (p.scoreTrackSettings.gain.load(), 0.0f);
            } },
        { "gains beyond what playback takes are brought inside",
            [] (json& d) { d["scoreTrackSettings"]["gain"] = 1e30; d["sourceTrackSettings"]["gain"] = -1e30; d["score"]["events"][0]["gainRectifier"] = 500; },
            [] (const ProjectData& p, FakePackageLookup&)
            {
                EXPECT_EQ (p.scoreTrackSettings.gain.load(), 0.0f);
                EXPECT_EQ (p.sourceTrackSettings.gain.load(), -60.0f);
                EXPECT_EQ (p.score.events[0].gainRectifier, 24.0f);
            } },
        { "track gains stay within the volume control's range, which never lifts the music above full scale",
            [] (json& d) { d["scoreTrackSettings"]["gain"] = 24; d["sourceTrackSettings"]["gain"] = -100; d["score"]["events"][0]["gainRectifier"] = -100; },
            [] (const ProjectData& p, FakePackageLookup&)
            {
                // The limits differ by kind. Both track gains are held between -60 and 0, while an
                // event's gainRectifier may go up to 24 and keeps -100 unchanged.
                EXPECT_EQ (p.scoreTrackSettings.gain.load(), 0.0f);
                EXPECT_EQ (p.sourceTrackSettings.gain.load(), -60.0f);
                EXPECT_EQ (p.score.events[0].gainRectifier, -100.0f);
            } },
        { "gains inside the range are kept",
            [] (json& d) { d["scoreTrackSettings"]["gain"] = -0.5; d["sourceTrackSettings"]["gain"] = -59.5; d["score"]["events"][0]["gainRectifier"] = 6; },
            [] (const ProjectData& p, FakePackageLookup&)
            {
                // Values close to either end must come through exactly, with no rounding by the
                // limits.
                EXPECT_EQ (p.scoreTrackSettings.gain.load(), -0.5f);
                EXPECT_EQ (p.sourceTrackSettings.gain.load(), -59.5f);
                EXPECT_EQ (p.score.events[0].gainRectifier, 6.0f);
            } },
        { "sections come in the order of their starts, equal starts in the file's order",
            [] (json& d)
            {
                const auto section = [] (const char* type, const char* time) { return json { { "timeMarker", { { "type", type }, { "scoreTime", time }, { "usesTheme", false } } } }; };
                // In beats the starts are 8, 0, 8 and 7, so the order becomes Start, Build Down,
                // Climax, Build Up. Climax stays ahead of Build Up only if the sort is stable.
                d["sections"] = { section ("Climax", "2.0"), section ("Start", ""), section ("Build Up", "2.0"), section ("Build Down", "1.3") };
            },
            [] (const ProjectData& p, FakePackageLookup&)
            {
                std::vector<ScorePartType> types;
                for (const auto& section : p.sections.list)
                    types.push_back (section->timeMarker.type);

                EXPECT_EQ (types, (std::vector { ScorePartType::Start, ScorePartType::BuildDown, ScorePartType::Climax, ScorePartType::BuildUp }));
                // Parts are matched with the sections after sorting. With the file's order the
                // first part would have got the Climax marker.
                EXPECT_EQ (p.score.parts[0].timeMarker.type, ScorePartType::Start);
            } },
        { "no sections, no score",
            [] (json& d) { d.erase ("sections"); d.erase ("score"); },
            [] (const ProjectData& p, FakePackageLookup&)
            {
                EXPECT_TRUE (p.sections.list.empty());
                EXPECT_TRUE (p.score.parts.empty());
            } },
        { "an absent gainRectifier is 0 and numbers may be booleans",
            [] (json& d) { d["score"]["events"][0].erase ("gainRectifier"); d["score"]["parts"][0]["eventCount"] = true; },
            [] (const ProjectData& p, FakePackageLookup&)
            {
                // true counts as 1 where a number is expected. The reverse doesn't hold: a number
                // in place of a boolean is an error.
                EXPECT_EQ (p.score.events[0].gainRectifier, 0.0f);
                EXPECT_EQ (p.score.parts[0].eventCount, 1);
            } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FakePackageLookup assets;
        auto data = validDocument();
        c.change (data);

        ProjectData project;
        project.unserialize (data, assets);
        c.check (project, assets);
    }
}

TEST (ProjectDataJson, wrongTypesThrowTheLibrarysTypeErrorWithItsMessage)
{
    struct Case
    {
        std::function<void (json&)> change;
        const char* message;
    };

    // A missing member reads as null, so leaving out videoUrl fails on its type and not on its
    // absence. A null section fails the same way once its type name is read, whereas the number 5
    // already fails when a member is looked up in it.
    const Case cases[] = {
        { [] (json& d) { d["score"]["parts"][0]["useLufsTarget"] = 1; }, "type must be boolean, but is number" },
        { [] (json& d) { d.erase ("videoUrl"); }, "type must be string, but is null" },
        { [] (json& d) { d["packageId"] = "7"; }, "type must be number, but is string" },
        { [] (json& d) { d["sections"][0] = 5; }, "cannot use operator[] with a string argument with number" },
        { [] (json& d) { d["sections"][0] = nullptr; }, "type must be string, but is null" },
    };

    for (const auto& c : cases)
    {
        FakePackageLookup assets;
        auto data = validDocument();
        c.change (data);

        ProjectData project;
        try
        {
            project.unserialize (data, assets);
            // Reached only if reading didn't throw. An exception of another type leaves the test
            // body and is reported by the test framework.
            ADD_FAILURE() << c.message;
        }
        catch (const json::type_error& e)
        {
            // Only part of the text is compared, because the library puts its own prefix with an
            // error number in front.
            EXPECT_NE (std::string (e.what()).find (c.message), std::string::npos) << e.what();
        }
    }
}

TEST (ProjectDataJson, aDamagedDocumentChangesNeitherTheDocumentNorTheCurrentPackage)
{
    // The rows fail at different stages. "99999999999" is too large for an int, while "536870912"
    // fits but gives 2147483648 beats, one too many. "-1.3" is beat -1, and 4294967296.0 is 2 to
    // the power of 32. The last row fails only after packageId has been read, so it catches a
    // package that is selected too early.
    const std::pair<const char*, std::function<void (json&)>> cases[] = {
        { "more parts than sections", [] (json& d) { d["score"]["parts"].push_back (d["score"]["parts"][0]); } },
        { "a position beyond the int range", [] (json& d) { d["sections"][0]["timeMarker"]["scoreTime"] = "99999999999"; } },
        { "a position beyond 32-bit beats", [] (json& d) { d["score"]["events"][0]["start"] = "536870912"; } },
        { "a section before 0", [] (json& d) { d["sections"][0]["timeMarker"]["scoreTime"] = "-1.3"; } },
        { "a position that is not a number", [] (json& d) { d["score"]["events"][0]["length"] = "a.b"; } },
        { "a count beyond its bound", [] (json& d) { d["score"]["parts"][0]["maxLoopCount"] = 1e9; } },
        { "a negative count", [] (json& d) { d["score"]["parts"][0]["eventCount"] = -1; } },
        { "an id beyond int", [] (json& d) { d["score"]["events"][0]["audioFileId"] = 4294967296.0; } },
        { "a sections member that is not a list", [] (json& d) { d["sections"] = "Start"; } },
        { "a top level that is not an object", [] (json& d) { d = json::array(); } },
        { "a wrong type after the package", [] (json& d) { d["score"]["parts"][0]["currentPartName"] = 3; } },
    };

    for (const auto& [what, change] : cases)
    {
        FakePackageLookup assets;
        // The document names package 7, so beta must be current for a wrong switch to show.
        assets.current = assets.beta();
        auto data = validDocument();
        change (data);

        ProjectData project;
        project.packageId = 8;
        const auto before = project.serialize();

        // The rows throw different types, and it matters only that reading fails and leaves
        // everything as it was. For that, the result has to be built completely before anything is
        // taken over.
        EXPECT_ANY_THROW (project.unserialize (data, assets)) << what;
        EXPECT_EQ (project.serialize(), before) << what;
        EXPECT_EQ (assets.current, assets.beta()) << what;
        // Counting selections also catches a switch to package 7 that is undone after the error,
        // which comparing the current package alone would miss.
        EXPECT_EQ (assets.selections, 0) << what;
    }
}
