/*
 * Drives section blocks with made-up mouse events and checks what they report, show, lay out and
 * paint. The fixture's strip is 1000 pixels wide, so one pixel is 0.001 of it and the fractions in
 * the expected calls can be read straight from the pointer positions. The blocks report to a
 * recorder, whose take() hands over the calls since the last take() for comparison as text. They
 * read the time from the fixture, so a test sets the gap between clicks instead of waiting.
 */
#include "timeline/SectionView.h"

#include "timeline/SectionStyle.h"
#include "ui/DesignProperties.h"

#include "EditorTestSupport.h"

using namespace EditorTestSupport;

namespace
{
/** Three blocks of 200 pixels at 100, 300 and 500 in a strip of 1000, reporting to a recorder. */
class SectionViewTest : public TimelineTest
{
protected:
    SectionViewTest()
    {
        strip.setSize (1000, 84);
        const ScorePartType types[] = { ScorePartType::Start, ScorePartType::Climax, ScorePartType::SonicLogo };

        for (size_t i = 0; i < 3; ++i)
        {
            sections[i].timeMarker.type = types[i];
            views[i] = std::make_unique<SectionView> (&recorder, i, &sections[i]);
            // The lambda reads the member at the time of the call, so a test moves the clock on by
            // adding to now.
            views[i]->clock = [this]
            { return now; };
            strip.addAndMakeVisible (*views[i]);
            views[i]->setBounds (100 + 200 * (int) i, 0, 200, 84);
        }

        // An outer edge has no neighbour to share a boundary with, so these flags take the start
        // handle from the first block and the end handle from the last. The middle block keeps
        // both.
        views[0]->isFirst = true;
        views[2]->isLast = true;
    }

    // With no drag event between press and release, the block reports a selection, followed by a
    // double click if the previous click was recent enough.
    void click (SectionView& view, float x)
    {
        view.mouseDown (pressAt (view, x));
        view.mouseUp (pressAt (view, x));
    }

    /** A press, drags through the positions, and a release at the last one. */
    void drag (SectionView& view, float from, std::initializer_list<float> through)
    {
        // At least one position is needed in through, because the release reads its last element.
        view.mouseDown (pressAt (view, from));

        for (auto x : through)
            view.mouseDrag (pressAt (view, x));

        view.mouseUp (pressAt (view, *(through.end() - 1)));
    }

    Recorder recorder;
    juce::Component strip;
    SectionSettings sections[3];
    // Declared after the recorder, the strip and the sections, so the blocks that point to them
    // are destroyed first.
    std::unique_ptr<SectionView> views[3];
    juce::int64 now = 100000;
};

using Calls = std::vector<std::string>;
} // namespace

TEST_F (SectionViewTest, TheFirstDragEventDecidesWhatTheGestureMoves)
{
    struct Case
    {
        const char* what;
        size_t view;
        float press;
        std::vector<float> moves;
        Calls calls;
    };

    // A move reports the distance from the press: 100 to 130 is 30 / 1000 = 0.030. A handle drag
    // reports where the pointer stands in the strip, whatever the press position: the middle block
    // starts at 300, so x 185 gives 485 / 1000 = 0.485. The outer edges of the first and last
    // block have no handle, so a drag there moves the block. The release repeats the last value,
    // marked as released.
    const Case cases[] = {
        { "body", 1, 100.0f, { 110.0f, 130.0f }, { "move #1 0.010", "move #1 0.030", "move #1 0.030 released" } },
        { "end handle of a middle block", 1, 190.0f, { 185.0f, 240.0f }, { "handle #1 end 0.485", "handle #1 end 0.540", "handle #1 end 0.540 released" } },
        { "start handle of a middle block", 1, 10.0f, { 5.0f, -40.0f }, { "handle #1 start 0.305", "handle #1 start 0.260", "handle #1 start 0.260 released" } },
        { "pressed in the body, first drag event over a handle", 1, 100.0f, { 195.0f }, { "handle #1 end 0.495", "handle #1 end 0.495 released" } },
        { "pressed over a handle, first drag event in the body", 1, 190.0f, { 150.0f, 195.0f }, { "move #1 -0.040", "move #1 0.005", "move #1 0.005 released" } },
        { "left edge of the first block", 0, 10.0f, { 5.0f }, { "move #0 -0.005", "move #0 -0.005 released" } },
        { "right edge of the last block", 2, 190.0f, { 195.0f }, { "move #2 0.005", "move #2 0.005 released" } },
        { "right edge of the first block", 0, 190.0f, { 195.0f }, { "handle #0 end 0.295", "handle #0 end 0.295 released" } },
    };

    for (const auto& c : cases)
    {
        auto& view = *views[c.view];
        view.mouseDown (pressAt (view, c.press));

        for (auto x : c.moves)
            view.mouseDrag (pressAt (view, x));

        view.mouseUp (pressAt (view, c.moves.back()));
        EXPECT_EQ (recorder.take(), c.calls) << c.what;
        // The cases share the three blocks, so a flag left set could carry one gesture's kind into
        // the next.
        EXPECT_FALSE (view.isResizing || view.isMoving) << c.what;
    }
}

TEST_F (SectionViewTest, ClicksWithin400MillisecondsAreDoubleClicks)
{
    auto& view = *views[1];
    // The number is the time since the previous click. 399 ms still makes a pair and 400 ms does
    // not, so the limit itself is excluded. The third row shows that a double click does not start
    // the count afresh: its second click pairs again with the next one.
    const std::pair<juce::int64, Calls> clicks[] = {
        { 0, { "select #1" } },
        { 399, { "select #1", "double #1" } },
        { 399, { "select #1", "double #1" } }, // a third click within 400 ms of the second
        { 400, { "select #1" } },
        { 1000, { "select #1" } },
    };

    for (const auto& [after, calls] : clicks)
    {
        now += after;
        click (view, 100.0f);
        EXPECT_EQ (recorder.take(), calls) << "after " << after << " ms";
    }

    drag (view, 100.0f, { 120.0f });
    // Drops the calls of the drag itself, so that the comparison below sees the click alone.
    recorder.take();
    now += 100;
    click (view, 100.0f);
    EXPECT_EQ (recorder.take(), (Calls{ "select #1", "double #1" })) << "a drag between clicks keeps the last click's time";
}

TEST_F (SectionViewTest, HoverShowsTheHandlesAndEraseButtonAllowedForItsPlace)
{
    // This block is first and last at once: it has no boundary to drag, and erasing it would leave
    // no section at all.
    SectionSettings only;
    SectionView single (&recorder, 0, &only);
    single.isFirst = single.isLast = true;

    struct Case
    {
        const char* what;
        SectionView& view;
        bool start, end, erase;
    };

    const Case cases[] = {
        { "first", *views[0], false, true, true },
        { "middle", *views[1], true, true, true },
        { "last", *views[2], true, false, true },
        { "the only section", single, false, false, false },
    };

    for (const auto& c : cases)
    {
        c.view.mouseEnter (pressAt (c.view, 50.0f));
        EXPECT_EQ (c.view.startHandle->isVisible(), c.start) << c.what;
        EXPECT_EQ (c.view.endHandle->isVisible(), c.end) << c.what;
        EXPECT_EQ (c.view.eraseButton->isVisible(), c.erase) << c.what;

        c.view.mouseExit (pressAt (c.view, 300.0f));
        EXPECT_FALSE (c.view.startHandle->isVisible() || c.view.endHandle->isVisible() || c.view.eraseButton->isVisible()) << c.what;
    }
}

TEST_F (SectionViewTest, TheEraseButtonAsksToEraseItsSection)
{
    views[1]->mouseEnter (pressAt (*views[1], 50.0f));
    // JUCE delivers triggerClick() through the message queue, so the call is not recorded yet when
    // this returns. The loop below runs messages until it arrives.
    views[1]->eraseButton->triggerClick();
    ASSERT_TRUE (GuiTestSupport::runUntil ([this]
        { return !recorder.calls.empty(); }));
    EXPECT_EQ (recorder.take(), (Calls{ "erase #1 ask" }));
    EXPECT_FALSE (views[1]->eraseButton->getWantsKeyboardFocus()) << "the page keeps its keys";
}

TEST_F (SectionViewTest, ABlockBeyondItsStripLaysItsPartsOutWhenItComesIntoView)
{
    // Past the video's end a block lies beyond the strip's right edge, and may come into view
    // later at the same size, only moved.
    auto& view = *views[1];
    sections[1].timeMarker.type = ScorePartType::BuildUp;
    view.setBounds (1200, 0, 150, 84);
    view.resized();
    EXPECT_EQ (view.nameLabel->getText(), "Build Up") << "the name follows the section at once";
    EXPECT_FALSE (view.isAccessible()) << "nothing to present while it does not show";

    // A move at unchanged size makes JUCE call moved() but not resized(), so the postponed layout
    // has to happen on the move. The parts are then placed from the width of 150: the erase button
    // at 150 - 6 - 24 = 120, the end handle at 150 - 24 = 126.
    view.setTopLeftPosition (300, 0);
    EXPECT_TRUE (view.isAccessible());
    EXPECT_EQ (view.nameLabel->getBounds(), juce::Rectangle<int> (6, 6, 150, 24));
    EXPECT_EQ (view.eraseButton->getBounds(), juce::Rectangle<int> (120, 6, 24, 24));
    EXPECT_EQ (view.endHandle->getBounds(), juce::Rectangle<int> (126, 0, 24, 84));
}

TEST_F (SectionViewTest, NameAndBrandMelodyMarkFollowTheSection)
{
    auto& view = *views[1];
    sections[1].timeMarker.usesTheme = true;
    // The section was changed directly and the block's size stays the same, so resized() is called
    // by hand to make the block read it again.
    view.resized();

    const auto font = DesignProperties::getFont (DesignProperties::FontType::Control);
    EXPECT_EQ (view.nameLabel->getText(), "Climax");
    EXPECT_EQ (view.nameLabel->getBounds(), juce::Rectangle<int> (6, 6, 200, 24));
    // The mark stands 10 pixels after the text, not after the label, which is as wide as the block
    // whatever the name.
    EXPECT_EQ (view.brandMelodyMark->getBounds(), juce::Rectangle<int> ((int) (6.0f + font.getStringWidthFloat ("Climax") + 10.0f), 9, 19, 19));
    EXPECT_TRUE (view.brandMelodyMark->isVisible());
    EXPECT_EQ (view.eraseButton->getBounds(), juce::Rectangle<int> (170, 6, 24, 24));
    EXPECT_EQ (view.endHandle->getBounds(), juce::Rectangle<int> (176, 0, 24, 84));

    sections[1].timeMarker.type = ScorePartType::BuildDown;
    sections[1].timeMarker.usesTheme = false;
    view.resized();
    EXPECT_EQ (view.nameLabel->getText(), "Build Down");
    EXPECT_EQ (view.brandMelodyMark->getX(), (int) (6.0f + font.getStringWidthFloat ("Build Down") + 10.0f)) << "the mark follows the name";
    EXPECT_FALSE (view.brandMelodyMark->isVisible());

    sections[1].timeMarker.type = (ScorePartType) 17;
    view.resized();
    EXPECT_EQ (view.nameLabel->getText(), "");
}

TEST_F (SectionViewTest, ADraggedBlockIsDrawnSmallerWithoutItsHandles)
{
    auto& view = *views[1];
    view.mouseEnter (pressAt (view, 100.0f));
    const auto colour = SectionStyle::colourOf (ScorePartType::Climax);
    const auto outline = SectionStyle::outlineColourOf (ScorePartType::Climax);

    auto image = GuiTestSupport::snapshot (view);
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 100, 2, outline, 8)) << "outline along the top";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 100, 42, colour));

    view.mouseDown (pressAt (view, 190.0f));
    // This event settles that the gesture is a handle drag; the smaller look without handles comes
    // with the next one.
    view.mouseDrag (pressAt (view, 192.0f));
    EXPECT_TRUE (view.endHandle->isVisible()) << "the first event of a handle drag keeps the look";
    view.mouseDrag (pressAt (view, 194.0f));
    EXPECT_FALSE (view.startHandle->isVisible() || view.endHandle->isVisible());

    image = GuiTestSupport::snapshot (view);
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 100, 2, juce::Colours::transparentBlack)) << "4 pixels in on every side";
    // With the block drawn 4 pixels further in, the outline found at y 2 before is now at y 6.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 100, 6, outline, 8));

    view.mouseUp (pressAt (view, 194.0f));
    image = GuiTestSupport::snapshot (view);
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 100, 2, outline, 8)) << "full size again after the release";
}

TEST_F (SectionViewTest, Gallery)
{
    sections[1].timeMarker.usesTheme = true;
    views[1]->resized();
    galleryShot (strip, "blocks");

    views[1]->mouseEnter (pressAt (*views[1], 100.0f));
    const auto image = galleryShot (*views[1], "block_hovered");
    // The button covers x 170 to 194 and y 6 to 30. Its centre, (182, 18), is where the cross is
    // looked for, while y 9 is near the top of the disc, clear of the cross.
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 182, 9, SectionStyle::colourOf (ScorePartType::Climax), 8)) << "erase disc";
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 180, 16, 4, 4 }), 200) << "its white cross";
    EXPECT_GT (GuiTestSupport::brightestChannelIn (image, { 8, 30, 8, 24 }), 200) << "the white grip";

    views[1]->mouseDown (pressAt (*views[1], 100.0f));
    // No release follows, so the picture shows the block in mid-drag.
    views[1]->mouseDrag (pressAt (*views[1], 104.0f));
    galleryShot (*views[1], "block_dragged");
}
