#include "EditedPageTest.h"

#include "project/ProjectFile.h"
#include "project/UniqueIdCounter.h"
#include "timeline/ScoreView.h"

#include <iterator>
#include <random>

namespace
{
/** The editing page's own edits over the 30-second project, each project saved as Save writes it
    and read back as Open reads it: what the program writes, it must open, and hold what it wrote. */
class PlayerPageRoundTripTest : public EditedPageTest
{
protected:
    PlayerPageRoundTripTest()
    {
        surface.lengths = { { "clip.mp4", 30.0 }, { "tiny.mp4", 0.5 }, { "short.mp4", 3.0 }, { "long.mp4", 95.0 } };
    }

    ProjectDataController& controller() { return project.controller; }

    /** A video dropped on the page: the sections stretch onto its length. */
    void importVideo (const juce::String& name)
    {
        area().videoPlaceholder->onFileDropped (juce::File ("/videos").getChildFile (name));
    }

    /** As the page takes a project restored from the history or a snapshot, or opened. */
    void reload (bool recordHistory)
    {
        area().onStop();
        area().setCurrentAudioTrack (controller().assetManager->getCurrentPackage());
        page.loadVideo (true, recordHistory);
    }

    /** Saves the project with its snapshots and reads the file back; false when either fails or
        the file does not hold what was saved. */
    ::testing::AssertionResult savesAndOpensAsSaved (ProjectFile::Contents* opened = nullptr)
    {
        const auto saved = ProjectFile::toJson (controller().projectData, controller().snapshots);

        if (const auto result = controller().saveProject (file); result.failed())
            return ::testing::AssertionFailure() << "not saved: " << result.getErrorMessage();

        ProjectFile::Contents contents;

        if (const auto result = ProjectFile::load (file, *controller().assetManager, contents); result.failed())
            return ::testing::AssertionFailure() << "not opened: " << result.getErrorMessage();

        if (ProjectFile::toJson (contents.projectData, contents.snapshots) != saved)
            return ::testing::AssertionFailure() << "opened otherwise than saved";

        if (opened != nullptr)
            *opened = std::move (contents);

        return ::testing::AssertionSuccess();
    }

    /** As Open does with the file just saved. */
    void reopen()
    {
        ProjectFile::Contents contents;
        ASSERT_TRUE (savesAndOpensAsSaved (&contents));
        controller().adoptProject (std::move (contents));
        reload (true);
    }

    bool hasNegativeLength()
    {
        const auto& events = controller().projectData.score.events;
        return std::any_of (events.begin(), events.end(), [] (const ScoreEvent& event)
            { return event.length.inBeats() < 0.0; });
    }

    TemporaryFolder folder;
    const juce::File file = folder.getChildFile ("project.mdrz");

    /** A random user of the page: every edit it knows, anywhere on the project. */
    class CarelessUser
    {
    public:
        CarelessUser (PlayerPageRoundTripTest& testToDrive, unsigned seed)
            : test (testToDrive), random (seed)
        {
        }

        juce::String editOnce()
        {
            const std::pair<const char*, std::function<void()>> edits[] = {
                { "add", [this] { add(); } },
                { "remove", [this] { remove(); } },
                { "move", [this] { move(); } },
                { "resize", [this] { resize(); } },
                { "retype", [this] { test.page.onScorePartTypeChanged ((ScorePartType) pick (6), anySection()); } },
                { "reshuffle", [this] { test.page.onReshuffle (anySection()); } },
                { "brand melody", [this] { auto* section = anySection(); test.page.onUseTheme (! section->timeMarker.usesTheme, section); } },
                { "import", [this] { test.importVideo (juce::StringArray { "tiny.mp4", "short.mp4", "clip.mp4", "long.mp4" }[pick (4)]); } },
                { "snapshot", [this] { test.controller().takeSnapshot ("Snapshot " + juce::String (pick (100)), juce::Colour (0xffc644a3)); } },
                { "restore", [this] { restore(); } },
                { "undo", [this] { if (test.controller().undo()) test.reload (false); } },
                { "redo", [this] { if (test.controller().redo()) test.reload (false); } },
            };

            const auto& [name, edit] = edits[pick (std::size (edits))];
            edit();
            return name;
        }

    private:
        size_t pick (size_t count) { return std::uniform_int_distribution<size_t> (0, count - 1) (random); }
        float anyRatio (float lowest, float highest) { return std::uniform_real_distribution<float> (lowest, highest) (random); }
        SectionView& anyView() { return test.view (pick (test.sectionCount())); }
        SectionSettings* anySection() { return anyView().settings; }
        ScoreView& strip() { return *test.timeline().scoreView; }

        void add()
        {
            test.seek (anyRatio (0.0f, 1.0f) * test.area().transport->videoDuration);
            test.page.onAddSectionMenuAction();
        }

        void remove()
        {
            if (test.sectionCount() > 1)
                test.page.wantsToEraseSection (&anyView(), false);
        }

        void move()
        {
            auto& view = anyView();
            const auto delta = anyRatio (-0.5f, 0.5f);
            strip().onSectionDrag (&view, delta, false);
            strip().onSectionDrag (&view, delta, true);
        }

        void resize()
        {
            auto& view = anyView();
            const auto endHandle = pick (2) == 1;
            const auto ratio = anyRatio (-0.1f, 1.1f);
            strip().onSectionHandleDrag (&view, endHandle, ratio, false);
            strip().onSectionHandleDrag (&view, endHandle, ratio, true);
        }

        void restore()
        {
            auto& snapshots = test.controller().snapshots;

            if (snapshots.empty())
                return;

            test.controller().restoreSnapshot (snapshots[pick (snapshots.size())]);
            test.reload (false);
        }

        PlayerPageRoundTripTest& test;
        std::mt19937 random;
    };
};

} // namespace

TEST_F (PlayerPageRoundTripTest, EveryProjectTheEditsMakeOpensAsSaved)
{
    for (const auto seed : { 1u, 2u, 3u, 4u })
    {
        CarelessUser careless (*this, seed);
        juce::StringArray done;

        for (int step = 0; step < 40; ++step)
        {
            done.add (careless.editOnce());
            ASSERT_TRUE (savesAndOpensAsSaved()) << "seed " << seed << " after " << done.joinIntoString (", ");

            if (step % 10 == 9)
                reopen();
        }
    }
}

TEST_F (PlayerPageRoundTripTest, SectionsPastTheEndOfAShorterVideoAreSavedAndOpened)
{
    // A section every second of the 30-second video, then a video a tenth as long: the layout
    // snaps to whole bars, so some start after it ends and their events last less than nothing.
    for (int second = 1; second < 29; ++second)
    {
        seek (second);
        page.onAddSectionMenuAction();
    }

    importVideo ("short.mp4");
    ASSERT_TRUE (hasNegativeLength());

    EXPECT_TRUE (savesAndOpensAsSaved());
}

TEST_F (PlayerPageRoundTripTest, AProjectOfAsManySectionsAsAFileMayHoldIsComposedSavedAndOpened)
{
    // As a file holding only its sections, the page composing every one as it opens.
    auto& list = controller().projectData.sections.list;
    list.clear();

    for (size_t i = 0; i < ProjectData::maxSections; ++i)
    {
        auto section = std::make_unique<SectionSettings>();
        section->timeMarker.type = (ScorePartType) (i % 4);
        section->timeMarker.scoreTime = ScoreTime::fromWholeBeats ((int32_t) i * 2);
        section->timeMarker.usesTheme = i % 3 == 0;
        section->timeMarker.uniqueId = takeUniqueId();
        list.push_back (std::move (section));
    }

    controller().projectData.score = {};
    reopen();
    ASSERT_EQ (controller().projectData.score.parts.size(), ProjectData::maxSections);
    ASSERT_TRUE (hasNegativeLength());

    EXPECT_TRUE (savesAndOpensAsSaved());
}
