/*
 * Checks a small panel with two rows, one for the video and one for the Sound Universe: the name
 * derived from the video's URL, the row geometry, the click reports and the painted pixels. The
 * fixture builds the selector over a real project controller and a delegate that logs clicks as
 * strings. Tests change the project's URL through the controller, then read the selector's name
 * directly or after painting it.
 */
#include "editor/MediaSelector.h"

#include "EditorTestSupport.h"

#include <utility>
#include <vector>

using namespace EditorTestSupport;

namespace
{
struct RecordingSelectorDelegate : MediaSelectorDelegate
{
    void onOpenVideoFileButtonClick() override { calls.add ("video"); }
    void onAudioTrackSelectorButtonClick() override { calls.add ("soundUniverse"); }
    juce::StringArray calls;
};

class MediaSelectorTest : public TimelineTest
{
protected:
    MediaSelectorTest() { selector.setSize (324, 128); }

    // The selector receives the addresses of the delegate and the controller, so both are declared
    // before it: members are destroyed in reverse order, and the selector goes first.
    RecordingSelectorDelegate delegate;
    Project project{ { { ScorePartType::Start, { 0, 0 } } }, 120.0, 10.0 };
    MediaSelector selector{ &delegate, &project.controller };
};
} // namespace

TEST_F (MediaSelectorTest, VideoNameIsTheUnescapedLastPartOfTheVideoAddress)
{
    struct Case
    {
        juce::URL url;
        juce::String name;
    };

    // An empty URL and one ending in a slash both have no last part, so the placeholder stands in
    // for the name. The last case shows that %20 becomes a space even without a scheme.
    const Case cases[] = {
        { {}, "[video_file]" },
        { juce::URL (juce::File ("/home/ana/Holiday Trip.mp4")), "Holiday Trip.mp4" },
        { juce::URL ("file:///home/ana/videos/"), "[video_file]" },
        { juce::URL ("clip%20one.mov"), "clip one.mov" },
    };

    for (const auto& c : cases)
    {
        project.controller.setVideoUrl (c.url);
        EXPECT_EQ (selector.getVideoName(), c.name) << c.url.toString (true);
    }
}

TEST_F (MediaSelectorTest, RowsSplitTheInnerWidthSixtyFiveToThirtyFive)
{
    struct Case
    {
        int width;
        int left, right;
    };

    // With 16 px margins, a width of 324 leaves 292: 65 percent is 189.8, cut to 189 for the
    // button, and the label takes the remaining 103. A width of 132 leaves 100 and splits evenly
    // into 65 and 35.
    for (const auto& c : { Case{ 324, 103, 189 }, Case{ 132, 35, 65 } })
    {
        selector.setSize (c.width, 128);
        const auto buttonX = c.width - c.right - 16;
        EXPECT_EQ (selector.importVideoLabel->getBounds(), juce::Rectangle<int> (16, 16, c.left, 40)) << c.width;
        EXPECT_EQ (selector.videoButton->getBounds(), juce::Rectangle<int> (buttonX, 16, c.right, 40)) << c.width;
        EXPECT_EQ (selector.soundUniverseLabel->getBounds(), juce::Rectangle<int> (16, 72, c.left, 40)) << c.width;
        EXPECT_EQ (selector.soundUniverseButton->getBounds(), juce::Rectangle<int> (buttonX, 72, c.right, 40)) << c.width;
    }
}

TEST_F (MediaSelectorTest, ButtonsReportTheirClicksAndNeverTakeTheKeyboard)
{
    GuiTestSupport::click (*selector.videoButton);
    GuiTestSupport::click (*selector.soundUniverseButton);

    EXPECT_EQ (delegate.calls, juce::StringArray ({ "video", "soundUniverse" }));
    EXPECT_FALSE (selector.videoButton->getWantsKeyboardFocus());
    EXPECT_FALSE (selector.soundUniverseButton->getWantsKeyboardFocus());
    EXPECT_EQ (&selector.videoButton->getLookAndFeel(), &selector.mediaButtonLookAndFeel);
}

TEST_F (MediaSelectorTest, PaintingShowsTheProjectsCurrentVideoName)
{
    EXPECT_EQ (selector.videoButton->getButtonText(), "[video_file]");
    EXPECT_EQ (selector.soundUniverseButton->getButtonText(), "Change");

    // The shot comes between the new URL and the text check, because the name is expected on the
    // button once the selector has been painted.
    project.controller.setVideoUrl (juce::URL (juce::File ("/videos/Beach Day.mp4")));
    const auto image = galleryShot (selector, "media-selector");

    EXPECT_EQ (selector.videoButton->getButtonText(), "Beach Day.mp4");
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 162, 0, ColorProperties::highlightedItemColor)) << "the frame";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 40, 64, ColorProperties::elementColor)) << "the card";
}

TEST_F (MediaSelectorTest, PaintingShowsEveryCharacterOfTheVideoName)
{
    // The typeface lacks both ideographs; a stand-in box would draw them alike, while 日 is
    // drawn narrower than 本 in every font that has them.
    project.controller.setVideoUrl (juce::URL (juce::File ("/videos").getChildFile (juce::CharPointer_UTF8 (u8"\u65E5\u672C #1 (100%) \u00E9t\u00E9.mov"))));
    // The whole selector is painted first, so the button already carries the new name when it is
    // captured alone.
    galleryShot (selector, "media-selector-cjk");
    const auto image = GuiTestSupport::snapshot (*selector.videoButton);

    /** The widths of the runs of inked columns from the text's left edge. */
    std::vector<int> runs;
    int run = 0;

    // A column counts as inked when its brightest channel exceeds 120; a dark column closes the
    // run. The scan leaves out the button's edges so that they aren't taken for glyphs.
    for (int x = 17; x < image.getWidth() - 32; ++x)
    {
        if (GuiTestSupport::brightestChannelIn (image, { x, 8, 1, image.getHeight() - 16 }) > 120)
            ++run;
        else if (run > 0)
            runs.push_back (std::exchange (run, 0));
    }

    ASSERT_GE (runs.size(), 2u);
    // The first run must be under three quarters of the second, compared without division: 9 and
    // 13 px pass (36 < 39), 10 and 13 fail (40 < 39).
    EXPECT_LT (runs[0] * 4, runs[1] * 3) << "the two ideographs, each drawn as itself: " << runs[0] << " and " << runs[1] << " px";
}
