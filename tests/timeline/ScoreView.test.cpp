/*
 * Drives the strip of section blocks as its child views would, by calling its drag handlers
 * directly, and checks three results: the reports to the delegate, the starts written into the
 * project, and the pixels of the blocks. While a drag lasts, the project stays untouched; the
 * release writes whole beats and reports the change. Boundary drags pass the pointer's place as a
 * ratio of the strip's width, block drags pass a distance from the block's own start. The fixture
 * builds project, strip and views by hand, and a test may rebuild them for each case.
 */
#include "timeline/ScoreView.h"

#include "timeline/SectionStyle.h"

#include "EditorTestSupport.h"

#include <cmath>

using namespace EditorTestSupport;

namespace
{
using Calls = std::vector<std::string>;
using Type = ScorePartType;

/** The strip of a timeline at 120 bpm over a 10-second video, 1000 pixels wide: a beat is 50 pixels. */
class ScoreViewTest : public TimelineTest
{
protected:
    // Replaces the project and the strip, so references from view() and to the old project's data
    // end here. The recorder stays, which is why each case empties it with take().
    void show (const std::vector<Section>& sections)
    {
        project = std::make_unique<Project> (sections, 120.0, 10.0);
        strip = std::make_unique<ScoreView> (&recorder, &project->controller);
        strip->setSize (1000, 84);

        auto& list = project->controller.projectData.sections;
        // One view for each section, in list order. The views must exist and the strip must have
        // its size before the placing below can give them bounds.
        for (size_t i = 0; i < list.list.size(); ++i)
            strip->sectionViewManager.views.push_back (std::make_unique<SectionView> (strip.get(), i, list.get (i)));

        placeSections (*strip, 120.0, 10.0);
    }

    SectionView& view (size_t index) { return *strip->sectionViewManager.views[index]; }

    std::vector<int> blockEdges()
    {
        std::vector<int> edges;
        for (auto& v : strip->sectionViewManager.views)
            edges.push_back (v->getX());
        return edges;
    }

    // Declared before the strip, as is the project, so that the strip, which holds pointers to
    // both, is destroyed first.
    Recorder recorder;
    std::unique_ptr<Project> project;
    std::unique_ptr<ScoreView> strip;
};

// Starts at beats 0, 8 and 16 of 20, with four beats to a bar: pixels 0, 400 and 800.
const std::vector<Section> threeSections{ { Type::Start, { 0, 0 } }, { Type::Climax, { 2, 0 } }, { Type::BuildDown, { 4, 0 } } };
} // namespace

TEST_F (ScoreViewTest, BlocksReachFromTheirStartToTheNextAndKnowTheirPlace)
{
    // Bar 1, beat 3.5 is 7.5 beats, or pixel 375, so placing keeps fractions of a beat. Bar 4 is
    // 16 beats, or pixel 800, and the last block runs on to the edge at 1000.
    show ({ { Type::Start, { 0, 0 } }, { Type::Climax, { 1, 3, 0.5 } }, { Type::Silence, { 4, 0 } } });

    EXPECT_EQ (view (0).getBounds(), juce::Rectangle<int> (0, 0, 375, 84));
    EXPECT_EQ (view (1).getBounds(), juce::Rectangle<int> (375, 0, 425, 84));
    EXPECT_EQ (view (2).getBounds(), juce::Rectangle<int> (800, 0, 200, 84));
    EXPECT_TRUE (view (0).isFirst && !view (0).isLast);
    EXPECT_TRUE (!view (1).isFirst && !view (1).isLast);
    EXPECT_TRUE (view (2).isLast && !view (2).isFirst);
    EXPECT_EQ (strip->sampleWaveform->getBounds(), juce::Rectangle<int> (0, 24, 1000, 60));
    EXPECT_EQ (strip->getIndexOfChildComponent (strip->sampleWaveform.get()), 0) << "behind the blocks while it is empty";
}

TEST_F (ScoreViewTest, ReleasedBoundaryIsSnappedAndWrittenIntoTheSection)
{
    // view and endHandle say which handle is dragged, section says whose start it moves: an end
    // handle moves the next section's start. changed is false when the snapped start equals the
    // old one.
    struct Case
    {
        const char* what;
        std::vector<Section> sections;
        size_t view;
        bool endHandle;
        float ratio;
        ScoreTime start;
        size_t section;
        bool changed;
    };

    // A boundary snaps to a whole beat and stays 2 beats from its neighbours: 0.337 of 20 beats is
    // 6.74, so 7, which is bar 1, beat 3. In the fifth case the neighbours are at 8 and 11; 2
    // after the previous is 10, 2 before the next is 9, and 9 wins. In the last they are at 8 and
    // 9, so 7 would pass the previous start and the boundary stays at 8.
    const Case cases[] = {
        { "x 337 of 1000", threeSections, 1, false, 0.337f, { 1, 3 }, 1, true },
        { "onto the previous start", threeSections, 1, false, 0.0f, { 0, 2 }, 1, true },
        { "end handle: the next section's start", threeSections, 0, true, 0.61f, { 3, 0 }, 1, true },
        { "last boundary to the end of the video", threeSections, 2, false, 1.0f, { 4, 2 }, 2, true },
        { "neighbours 3 beats apart: 2 before the next", { { Type::Start, { 0, 0 } }, { Type::Climax, { 2, 0 } }, { Type::BuildUp, { 2, 2 } }, { Type::Silence, { 2, 3 } } }, 2, false, 0.1f, { 2, 1 }, 2, true },
        { "neighbours 1 beat apart: never past the previous", { { Type::Start, { 0, 0 } }, { Type::Climax, { 2, 0 } }, { Type::BuildUp, { 2, 0 } }, { Type::Silence, { 2, 1 } } }, 2, false, 0.9f, { 2, 0 }, 2, false },
    };

    for (const auto& c : cases)
    {
        show (c.sections);
        const auto before = project->startsInBeats();
        strip->onSectionHandleDrag (&view (c.view), c.endHandle, c.ratio, false);
        EXPECT_EQ (project->startsInBeats(), before) << c.what << ": nothing is written during the drag";

        strip->onSectionHandleDrag (&view (c.view), c.endHandle, c.ratio, true);
        const auto& written = project->controller.projectData.sections.get (c.section)->timeMarker.scoreTime;
        EXPECT_EQ (written, c.start) << c.what << ": " << written.bar << "." << written.beat;

        const auto marker = "marker " + std::to_string (c.start.bar) + "." + std::to_string (c.start.beat);
        // The drag shows the marker at the snapped time and the release hides it at the same time.
        // The report that makes the page rebuild follows only if the start really moved.
        Calls expected{ marker + " shown", marker + " hidden" };

        if (c.changed)
            expected.push_back ("changed resized");

        EXPECT_EQ (recorder.take(), expected) << c.what;
        // A block's left edge is rounded up to a whole pixel. For an end handle this is the
        // neighbour's block, not the one that was dragged.
        const auto x = (int) std::ceil (1000.0f * (float) (c.start.inBeats() / 20.0));
        EXPECT_EQ (view (c.section).getX(), x) << c.what << ": the block shows the snapped start";
    }
}

TEST_F (ScoreViewTest, BoundaryDragsThatCannotMoveDoNothing)
{
    show (threeSections);
    strip->onSectionHandleDrag (&view (2), true, 0.5f, true);
    strip->onSectionHandleDrag (nullptr, false, 0.5f, true);
    EXPECT_TRUE (recorder.take().empty()) << "the last block's end handle, no block";

    // 0.41 of 20 beats is 8.2, which snaps back to the section's own start at 8.
    strip->onSectionHandleDrag (&view (1), false, 0.41f, true);
    EXPECT_EQ (recorder.take(), (Calls{ "marker 2.0 hidden" })) << "released on its own start: nothing to rebuild";

    strip->delegate = nullptr;
    // With a delegate this release would move the section to beat 4. Without one the project must
    // stay as it is.
    strip->onSectionHandleDrag (&view (1), false, 0.2f, true);
    EXPECT_EQ (project->startsInBeats(), (std::vector<double>{ 0, 8, 16 })) << "without a delegate";
}

TEST_F (ScoreViewTest, DraggedBlockSwapsWithTheNeighbourItPasses)
{
    struct Case
    {
        const char* what;
        size_t view;
        std::vector<float> drags;
        /** Where the pointer is at the release, measured from the block as it then stands. */
        float release;
        std::vector<Type> types;
        std::vector<double> starts;
    };

    // Start 4 beats, Climax 12, Build Down 4 (of 20); each keeps its length.
    const std::vector<Section> sections{ { Type::Start, { 0, 0 } }, { Type::Climax, { 1, 0 } }, { Type::BuildDown, { 4, 0 } } };
    // In the second case the block is 4 beats long and passes the next start at 0.2, so the
    // 12-beat block moves to 0 and the dragged one to 0.6. The pointer is still at 0.25, which
    // from the new place is -0.35; measured from the old start it would look like a further move.
    // The third case swaps at the release itself, with no drag before it.
    const Case cases[] = {
        { "short of the next start", 0, { 0.1f, 0.19f }, 0.19f, { Type::Start, Type::Climax, Type::BuildDown }, { 0, 4, 16 } },
        { "past the next start", 0, { 0.1f, 0.25f }, -0.35f, { Type::Climax, Type::Start, Type::BuildDown }, { 0, 12, 16 } },
        { "past the next start at the release", 0, {}, 0.25f, { Type::Climax, Type::Start, Type::BuildDown }, { 0, 12, 16 } },
        { "past the previous start", 1, { -0.25f }, -0.05f, { Type::Climax, Type::Start, Type::BuildDown }, { 0, 12, 16 } },
        { "last block past the previous start", 2, { -0.7f }, -0.1f, { Type::Start, Type::BuildDown, Type::Climax }, { 0, 4, 8 } },
        { "first block backwards", 0, { -0.3f }, -0.3f, { Type::Start, Type::Climax, Type::BuildDown }, { 0, 4, 16 } },
        { "last block forwards", 2, { 0.3f }, 0.3f, { Type::Start, Type::Climax, Type::BuildDown }, { 0, 4, 16 } },
    };

    for (const auto& c : cases)
    {
        show (sections);
        // Taken once, before the drags, so that all reports of a case concern the same view object
        // even after a swap.
        auto* dragged = &view (c.view);

        for (auto delta : c.drags)
            strip->onSectionDrag (dragged, delta, false);

        EXPECT_TRUE (recorder.calls.empty()) << c.what << ": nothing is written during the drag";
        strip->onSectionDrag (dragged, c.release, true);
        EXPECT_EQ (recorder.take(), (Calls{ "changed moved" })) << c.what;

        // The page sorts the sections by start after the report.
        project->controller.projectData.sections.sort();
        // The release writes new starts but leaves the list in its old order, so types and starts
        // can be compared by position only after the sort above.
        EXPECT_EQ (project->types(), c.types) << c.what;
        EXPECT_EQ (project->startsInBeats(), c.starts) << c.what;
        EXPECT_TRUE (view (0).isFirst && view (2).isLast) << c.what;
        EXPECT_EQ (view (1).getX(), (int) std::ceil (1000.0 * c.starts[1] / 20.0)) << c.what;
    }
}

TEST_F (ScoreViewTest, ReleaseWithoutASwapStillWritesWholeBeats)
{
    show ({ { Type::Start, { 0, 0 } }, { Type::Climax, { 1, 0, 0.75 } }, { Type::BuildDown, { 2, 2, 0.25 } } });
    // The move is 0.2 beats, too little for a swap. The third block was not dragged, yet its 10.25
    // becomes 10 as well: a release rounds the other starts too.
    strip->onSectionDrag (&view (1), 0.01f, true);

    EXPECT_EQ (recorder.take(), (Calls{ "changed moved" }));
    EXPECT_EQ (project->startsInBeats(), (std::vector<double>{ 0, 5, 10 })) << "to the nearest beat: 4.75 up, 10.25 down";
}

TEST_F (ScoreViewTest, Gallery)
{
    show ({ { Type::Start, { 0, 0 } }, { Type::BuildUp, { 1, 0 } }, { Type::Climax, { 2, 0 }, true }, { Type::BuildDown, { 3, 0 } }, { Type::SonicLogo, { 4, 0 } } });
    strip->setSize (1222, 84);

    std::vector<float> music (48000 * 10);
    for (size_t i = 0; i < music.size(); ++i)
        music[i] = 0.7f * std::sin ((float) i * 0.05f) * (0.4f + 0.6f * std::abs (std::sin ((float) i * 0.00004f)));

    strip->sampleWaveform->loadSamples (music.data(), music.size());
    // Placed again because both the width and the waveform's content have changed since show()
    // placed the blocks.
    placeSections (*strip, 120.0, 10.0);

    // The five blocks take child indices 0 to 4, so 5 is the front.
    EXPECT_EQ (strip->getIndexOfChildComponent (strip->sampleWaveform.get()), 5) << "over the blocks once it holds music";

    const auto image = galleryShot (*strip, "strip");
    // Both points are at y 12, above the waveform that starts at y 24 and would cover the block's
    // colour. A beat is now 61.1 pixels, so Start ends near 244 and Sonic Logo begins near 978.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 120, 12, SectionStyle::colourOf (Type::Start), 8));
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 1000, 12, SectionStyle::colourOf (Type::SonicLogo), 8));
}
