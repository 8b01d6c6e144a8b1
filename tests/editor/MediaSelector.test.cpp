#include "editor/MediaSelector.h"

#include "EditorTestSupport.h"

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

    project.controller.setVideoUrl (juce::URL (juce::File ("/videos/Beach Day.mp4")));
    const auto image = galleryShot (selector, "media-selector");

    EXPECT_EQ (selector.videoButton->getButtonText(), "Beach Day.mp4");
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 162, 0, ColorProperties::highlightedItemColor)) << "the frame";
    EXPECT_TRUE (GuiTestSupport::pixelIs (image, 40, 64, ColorProperties::elementColor)) << "the card";
}

TEST_F (MediaSelectorTest, PaintingShowsEveryCharacterOfTheVideoName)
{
    // Characters the typeface lacks are each drawn as themselves, not as the same empty box.
    const auto shot = [this] (const char* name, const char* galleryName)
    {
        project.controller.setVideoUrl (juce::URL (juce::File ("/videos").getChildFile (juce::CharPointer_UTF8 (name))));
        return galleryName != nullptr ? galleryShot (selector, galleryName) : GuiTestSupport::snapshot (selector);
    };

    const auto japanese = shot (u8"\u65E5\u672C #1 (100%) \u00E9t\u00E9.mov", "media-selector-cjk");
    const auto chinese = shot (u8"\u4E00\u4E8C #1 (100%) \u00E9t\u00E9.mov", nullptr);

    bool differs = false;
    for (int y = 0; y < japanese.getHeight() && !differs; ++y)
        for (int x = 0; x < japanese.getWidth() && !differs; ++x)
            differs = japanese.getPixelAt (x, y) != chinese.getPixelAt (x, y);

    EXPECT_TRUE (differs);
}
